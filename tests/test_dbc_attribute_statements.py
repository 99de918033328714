"""Comments and attributes: CM_, BA_DEF_, BA_DEF_REL_, BA_DEF_DEF_,
BA_DEF_DEF_REL_, BA_ and BA_REL_."""

import pytest

import canbus_native as cn
from dbc_text import NONE_DEF, NONE_VAL, DefKind, ValKind, database, parse


def test_database_comments():
    assert [(c.type, c.id, c.name, c.comment) for c in database().comments] == [
        (cn.Comment.Type.Generic, 0, "", "Powertrain network"),
        (cn.Comment.Type.Node, 0, "Engine", "Engine control unit"),
        (cn.Comment.Type.Message, 100, "", "Engine status"),
        (cn.Comment.Type.Signal, 100, "EngineSpeed", "Crank speed"),
        (cn.Comment.Type.EnvVar, 0, "EnvLevel", "Test level"),
    ]


def test_database_attribute_definitions():
    rows = [(d.object_type, d.name, d.value_type, d.enum_values, d.min, d.max, d.default_value)
            for d in database().attribute_definitions]
    assert rows == [
        (DefKind.Message, "GenMsgCycleTime", "INT", [], 0.0, 10000.0, "100"),
        (DefKind.Signal, "GenSigStartValue", "FLOAT", [], -3.4e38, 3.4e38, "0.0"),
        (DefKind.Node, "NodeLayer", "HEX", [], 0.0, 255.0, ""),
        (NONE_DEF, "BusType", "STRING", [], 0.0, 0.0, "CAN"),
        (DefKind.EnvVar, "EnvMode", "ENUM", ["Off", "On"], 0.0, 0.0, "Off"),
        (DefKind.NodeSignalRel, "GenSigTimeout", "INT", [], 0.0, 65535.0, "500"),
    ]


def test_database_attribute_values():
    rows = [(v.name, v.object_type, v.object_name, v.message_id, v.second_object_name, v.value)
            for v in database().attribute_values]
    assert rows == [
        ("BusType", NONE_VAL, "", 0, "", "CAN FD"),
        ("NodeLayer", ValKind.Node, "Engine", 0, "", "3"),
        ("GenMsgCycleTime", ValKind.Message, "", 100, "", "20"),
        ("GenSigStartValue", ValKind.Signal, "", 100, "CoolantTemp", "-40.5"),
        ("EnvMode", ValKind.EnvVar, "EnvLevel", 0, "", "On"),
        ("GenSigTimeout", ValKind.NodeSignalRel, "Dash", 100, "EngineSpeed", "250"),
    ]


C = cn.Comment.Type


@pytest.mark.parametrize("text, comment, diagnostics", [
    ('CM_ "plain";', (C.Generic, 0, "", "plain"), []),
    ('CM_ SG_ 4294967397 Speed "s";', (C.Signal, 101, "Speed", "s"), []),
    ('CM_ SG_ Speed "s";', (C.Signal, 0, "Speed", "s"), []),
    ('CM_ BU_ "n";', (C.Node, 0, "", "n"), []),
    ("CM_ BU_ Engine;", (C.Node, 0, "Engine", ""), []),
    ('CM_ BO_ "m";', (C.Message, 0, "", "m"), []),
    ('CM_ EV_ Level "e";', (C.EnvVar, 0, "Level", "e"), []),
    ('CM_ "a\\"b";', (C.Generic, 0, "", 'a\\"b'), []),
    ('CM_ "one" "two";', (C.Generic, 0, "", "one"),
     [(1, 11, "Expected ';' after comment (got 'two')"), (1, 11, "Unexpected token at top-level: two")]),
    ('CM_ BO_ 5 "cut', (C.Message, 5, "", "cut"),
     [(1, 15, "Expected ';' after comment (got '<EOF>')"), (1, 11, "Unterminated string literal")]),
])
def test_comments(text, comment, diagnostics):
    f, d = parse(text)
    [c] = f.comments
    assert (c.type, c.id, c.name, c.comment) == comment
    assert d == diagnostics


@pytest.mark.parametrize("text, definition, diagnostics", [
    ('BA_DEF_ BO_ "A" INT 0 100;', (DefKind.Message, "A", "INT", [], 0.0, 100.0), []),
    ('BA_DEF_ SG_ "A" FLOAT 2.5;', (DefKind.Signal, "A", "FLOAT", [], 2.5, 0.0), []),
    ('BA_DEF_ BU_ "A" HEX;', (DefKind.Node, "A", "HEX", [], 0.0, 0.0), []),
    ('BA_DEF_ EV_ "A" STRING;', (DefKind.EnvVar, "A", "STRING", [], 0.0, 0.0), []),
    ('BA_DEF_ "A" ENUM "x","y";', (NONE_DEF, "A", "ENUM", ["x", "y"], 0.0, 0.0), []),
    ('BA_DEF_ "A" ENUM "x",,"y",;', (NONE_DEF, "A", "ENUM", ["x", "y"], 0.0, 0.0), []),
    ('BA_DEF_ "A" ENUM ,"x";', (NONE_DEF, "A", "ENUM", ["x"], 0.0, 0.0), []),
    ('BA_DEF_ "A" ENUM;', (NONE_DEF, "A", "ENUM", [], 0.0, 0.0), []),
    ('BA_DEF_ "A" ENUM "x" "y";', (NONE_DEF, "A", "ENUM", ["x"], 0.0, 0.0),
     [(1, 22, "Expected ';' after BA_DEF_ (got 'y')"), (1, 22, "Unexpected token at top-level: y")]),
    ('BA_DEF_ BO_ Cycle INT 0 1;', (DefKind.Message, "", "", [], 0.0, 0.0),
     [(1, 13, "Expected ';' after BA_DEF_ (got 'Cycle')"), (1, 13, "Unexpected token at top-level: Cycle")]),
    ('BA_DEF_ BU_SG_REL_ "A" INT 0 1;', (NONE_DEF, "", "", [], 0.0, 0.0),
     [(1, 9, "Expected ';' after BA_DEF_ (got 'BU_SG_REL_')"),
      (1, 9, "Unexpected token at top-level: BU_SG_REL_")]),
    ('BA_DEF_ "A" INT 1e400 2;', (NONE_DEF, "A", "INT", [], 0.0, 2.0),
     [(1, 17, "Numeric value out of range or invalid: 1e400")]),
    ('BA_DEF_REL_ BU_EV_REL_ "R" INT -1 1;', (DefKind.NodeEvRel, "R", "INT", [], -1.0, 1.0), []),
    ('BA_DEF_REL_ BU_BO_REL_ "R" STRING;', (DefKind.NodeBoRel, "R", "STRING", [], 0.0, 0.0), []),
    # BU_ is no selector here: it ends the statement and starts its own.
    ('BA_DEF_REL_ BU_ "R" STRING;', (NONE_DEF, "", "", [], 0.0, 0.0),
     [(1, 13, "Expected ';' after BA_DEF_REL_ (got 'BU_')"), (1, 17, "Expected ':' after BU_ (got 'R')"),
      (1, 17, "Unexpected token at top-level: R")]),
])
def test_attribute_definitions(text, definition, diagnostics):
    f, d = parse(text)
    [a] = f.attribute_definitions
    assert (a.object_type, a.name, a.value_type, a.enum_values, a.min, a.max) == definition
    assert a.default_value == ""
    assert d == diagnostics


@pytest.mark.parametrize("text, defaults, diagnostics", [
    pytest.param('BA_DEF_ "A" INT 0 9; BA_DEF_DEF_ "A" 1.50;', ["1.50"], [], id="number text as written"),
    pytest.param('BA_DEF_ "A" STRING; BA_DEF_DEF_REL_ "A" "x";', ["x"], [], id="REL default for plain definition"),
    pytest.param('BA_DEF_DEF_ "A" 5; BA_DEF_ "A" INT 0 9;', [""], [], id="default before its definition"),
    pytest.param('BA_DEF_ "A" INT; BA_DEF_DEF_ "B" 5;', [""], [], id="no such definition"),
    pytest.param('BA_DEF_ BU_ "A" INT; BA_DEF_REL_ BU_SG_REL_ "A" INT; BA_DEF_DEF_REL_ "A" 7;', ["7", ""], [],
                 id="first definition of the name only"),
    pytest.param('BA_DEF_ "A" INT; BA_DEF_DEF_ "A" 1; BA_DEF_DEF_ "A" 2;', ["2"], [], id="later default wins"),
    pytest.param('BA_DEF_ "A" INT; BA_DEF_DEF_ "A" 1; BA_DEF_DEF_ "A";', [""], [], id="no value empties"),
    pytest.param('BA_DEF_ "a" INT; BA_DEF_DEF_ "A" 1;', [""], [], id="case-sensitive"),
    pytest.param('BA_DEF_ INT 0 1; BA_DEF_DEF_ 3;', ["3"], [], id="empty name matches empty name"),
    pytest.param('BA_DEF_ "A" INT; BA_DEF_DEF_ "A" 1; BA_DEF_DEF_ "A" x;', [""],
                 [(1, 53, "Expected ';' after attribute default (got 'x')"),
                  (1, 53, "Unexpected token at top-level: x")], id="identifier value"),
])
def test_attribute_defaults(text, defaults, diagnostics):
    f, d = parse(text)
    assert [a.default_value for a in f.attribute_definitions] == defaults
    assert d == diagnostics


@pytest.mark.parametrize("text, value, diagnostics", [
    ('BA_ "A" BO_ 100 50;', ("A", ValKind.Message, "", 100, "", "50"), []),
    ('BA_ "A" "text";', ("A", NONE_VAL, "", 0, "", "text"), []),
    ('BA_ "A" BU_ Node -3;', ("A", ValKind.Node, "Node", 0, "", "-3"), []),
    ('BA_ "A" SG_ 7 Sig 1e3;', ("A", ValKind.Signal, "", 7, "Sig", "1e3"), []),
    ('BA_ "A" SG_ Sig -0;', ("A", ValKind.Signal, "", 0, "Sig", "-0"), []),
    ('BA_ "A" EV_ Var 1.50;', ("A", ValKind.EnvVar, "Var", 0, "", "1.50"), []),
    ('BA_ "A" BO_ 1 Name;', ("A", ValKind.Message, "", 1, "", ""),
     [(1, 15, "Expected ';' after BA_ (got 'Name')"), (1, 15, "Unexpected token at top-level: Name")]),
    ('BA_REL_ "A" BU_SG_REL_ Node SG_ 100 Sig 5;', ("A", ValKind.NodeSignalRel, "Node", 100, "Sig", "5"), []),
    ('BA_REL_ "A" BU_SG_REL_ Node SG_ Sig 5;', ("A", ValKind.NodeSignalRel, "Node", 0, "Sig", "5"), []),
    ('BA_REL_ "A" BU_EV_REL_ Node EV_ Var "v";', ("A", ValKind.NodeEvRel, "Node", 0, "Var", "v"), []),
    ('BA_REL_ "A" BU_BO_REL_ Node BO_ 4294967297 2.5;', ("A", ValKind.NodeBoRel, "Node", 1, "", "2.5"), []),
    ('BA_REL_ "A" BU_BO_REL_ Node 100 7;', ("A", ValKind.NodeBoRel, "Node", 0, "", "100"),
     [(1, 33, "Expected ';' after BA_REL_ (got '7')"), (1, 33, "Unexpected token at top-level: 7")]),
    ('BA_REL_ "A" BU_EV_REL_ SG_ 1 S 5;', ("A", ValKind.NodeEvRel, "", 0, "", ""),
     [(1, 24, "Expected ';' after BA_REL_ (got 'SG_')"), (1, 24, "Unexpected token at top-level: SG_")]),
])
def test_attribute_values(text, value, diagnostics):
    f, d = parse(text)
    [v] = f.attribute_values
    assert (v.name, v.object_type, v.object_name, v.message_id, v.second_object_name, v.value) == value
    assert d == diagnostics


def test_relation_statements_are_skipped_whole_by_recovery():
    f, d = parse('x BA_REL_ "A" BU_SG_REL_ N SG_ 5 S 1;\nBU_: M')
    # The SG_ keyword inside the skipped statement does not stop the skip.
    assert d == [(1, 1, "Unexpected token at top-level: x")]
    assert (f.attribute_values, f.nodes) == ([], ["M"])

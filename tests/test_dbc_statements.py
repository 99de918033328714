import textwrap

import pytest

import canbus_native as cn
from tracing import trace_lines

DefKind = cn.AttributeDefinition.ObjectType
ValKind = cn.AttributeValue.ObjectType
NONE_DEF = DefKind.__members__["None"]
NONE_VAL = ValKind.__members__["None"]


def parse(text):
    p = cn.DbcParser("", text)
    f = p.parse()
    return f, [(d.line, d.column, d.message) for d in p.get_diagnostics()]


def messages(text):
    return [m for _, _, m in parse(text)[1]]


DATABASE = textwrap.dedent('''\
    VERSION "1.2"

    NS_ :
        NS_DESC_
        CM_
        BA_DEF_
        BA_
        VAL_
        BA_DEF_DEF_
        SIG_GROUP_
        SIG_VALTYPE_
        BO_TX_BU_
        BA_DEF_REL_
        BA_REL_
        BA_DEF_DEF_REL_
        SG_MUL_VAL_

    BS_:

    BU_: Gateway Engine Dash

    VAL_TABLE_ GearTable 0 "Park" 1 "Reverse" 2 "Neutral" 3 "Drive" ;

    BO_ 100 EngineData: 8 Engine
     SG_ EngineSpeed : 0|16@1+ (0.125,0) [0|8031.875] "rpm" Gateway,Dash
     SG_ CoolantTemp : 16|8@1- (1,-40) [-40|215] "degC" Dash

    BO_ 2147484672 MuxFrame: 8 Gateway
     SG_ Selector M : 0|8@1+ (1,0) [0|255] "" Engine
     SG_ PageA m0 : 8|16@0+ (0.5,0) [0|100] "%" Engine
     SG_ PageB m1 : 8|16@0+ (1e-3,0) [0|65.535] "V" Engine

    BO_TX_BU_ 100 : Engine,Gateway;

    CM_ "Powertrain network";
    CM_ BU_ Engine "Engine control unit";
    CM_ BO_ 100 "Engine status";
    CM_ SG_ 100 EngineSpeed "Crank speed";
    CM_ EV_ EnvLevel "Test level";

    BA_DEF_ BO_ "GenMsgCycleTime" INT 0 10000;
    BA_DEF_ SG_ "GenSigStartValue" FLOAT -3.4E+038 3.4E+038;
    BA_DEF_ BU_ "NodeLayer" HEX 0 255;
    BA_DEF_ "BusType" STRING ;
    BA_DEF_ EV_ "EnvMode" ENUM "Off","On";
    BA_DEF_REL_ BU_SG_REL_ "GenSigTimeout" INT 0 65535;
    BA_DEF_DEF_ "GenMsgCycleTime" 100;
    BA_DEF_DEF_ "GenSigStartValue" 0.0;
    BA_DEF_DEF_ "BusType" "CAN";
    BA_DEF_DEF_ "EnvMode" "Off";
    BA_DEF_DEF_REL_ "GenSigTimeout" 500;

    BA_ "BusType" "CAN FD";
    BA_ "NodeLayer" BU_ Engine 3;
    BA_ "GenMsgCycleTime" BO_ 100 20;
    BA_ "GenSigStartValue" SG_ 100 CoolantTemp -40.5;
    BA_ "EnvMode" EV_ EnvLevel "On";
    BA_REL_ "GenSigTimeout" BU_SG_REL_ Dash SG_ 100 EngineSpeed 250;

    VAL_ 2147484672 Selector 0 "Page A" 1 "Page B" ;
    VAL_ EnvLevel 0 "Low" 1.5 "High" ;

    EV_ EnvLevel: 0 [0|100] "%" 5 12 DUMMY_NODE_VECTOR8000 Gateway,Dash;

    SIG_VALTYPE_ 100 CoolantTemp : 1;

    SIG_GROUP_ 2147484672 Pages 1 : PageA PageB;

    SG_MUL_VAL_ 2147484672 PageA Selector 0-0;
''')


@pytest.fixture(scope="module")
def database():
    f, d = parse(DATABASE)
    assert d == []
    return f


def test_database_header(database):
    f = database
    assert f.version == "1.2"
    assert f.new_symbols[0] == "NS_DESC_" and f.new_symbols[-1] == "SG_MUL_VAL_" and len(f.new_symbols) == 13
    assert f.nodes == ["Gateway", "Engine", "Dash"]


def test_database_messages_and_signals(database):
    engine, mux = database.messages
    assert (engine.id, engine.name, engine.size, engine.transmitter) == (100, "EngineData", 8, "Engine")
    speed, coolant = engine.signals
    assert speed.name == "EngineSpeed"
    assert speed.multiplexer_indicator == ""
    assert (speed.start_bit, speed.size, speed.byte_order, speed.sign) == (0, 16, 1, "+")
    assert (speed.factor, speed.offset, speed.minimum, speed.maximum) == (0.125, 0.0, 0.0, 8031.875)
    assert speed.unit == "rpm"
    assert speed.receivers == ["Gateway", "Dash"]
    assert (coolant.start_bit, coolant.size, coolant.sign, coolant.offset) == (16, 8, "-", -40.0)
    assert (coolant.minimum, coolant.maximum, coolant.unit, coolant.receivers) == (-40.0, 215.0, "degC", ["Dash"])

    assert (mux.id, mux.name, mux.transmitter) == (2147484672, "MuxFrame", "Gateway")
    assert [s.name for s in mux.signals] == ["Selector", "PageA", "PageB"]
    assert [s.multiplexer_indicator for s in mux.signals] == ["M", "m0", "m1"]
    assert [s.byte_order for s in mux.signals] == [1, 0, 0]
    assert mux.signals[0].unit == ""
    assert mux.signals[2].factor == 1e-3 and mux.signals[2].maximum == 65.535


def test_database_value_tables(database):
    gear, selector, env = database.value_tables
    assert gear.name == "GearTable"
    assert [(d.value, d.description) for d in gear.descriptions] == [
        (0.0, "Park"), (1.0, "Reverse"), (2.0, "Neutral"), (3.0, "Drive")]
    assert selector.name == "2147484672 Selector"
    assert [(d.value, d.description) for d in selector.descriptions] == [(0.0, "Page A"), (1.0, "Page B")]
    assert env.name == "EnvLevel"
    assert [(d.value, d.description) for d in env.descriptions] == [(0.0, "Low"), (1.5, "High")]


def test_database_comments(database):
    assert [(c.type, c.id, c.name, c.comment) for c in database.comments] == [
        (cn.Comment.Type.Generic, 0, "", "Powertrain network"),
        (cn.Comment.Type.Node, 0, "Engine", "Engine control unit"),
        (cn.Comment.Type.Message, 100, "", "Engine status"),
        (cn.Comment.Type.Signal, 100, "EngineSpeed", "Crank speed"),
        (cn.Comment.Type.EnvVar, 0, "EnvLevel", "Test level"),
    ]


def test_database_attribute_definitions(database):
    rows = [(d.object_type, d.name, d.value_type, d.enum_values, d.min, d.max, d.default_value)
            for d in database.attribute_definitions]
    assert rows == [
        (DefKind.Message, "GenMsgCycleTime", "INT", [], 0.0, 10000.0, "100"),
        (DefKind.Signal, "GenSigStartValue", "FLOAT", [], -3.4e38, 3.4e38, "0.0"),
        (DefKind.Node, "NodeLayer", "HEX", [], 0.0, 255.0, ""),
        (NONE_DEF, "BusType", "STRING", [], 0.0, 0.0, "CAN"),
        (DefKind.EnvVar, "EnvMode", "ENUM", ["Off", "On"], 0.0, 0.0, "Off"),
        (DefKind.NodeSignalRel, "GenSigTimeout", "INT", [], 0.0, 65535.0, "500"),
    ]


def test_database_attribute_values(database):
    rows = [(v.name, v.object_type, v.object_name, v.message_id, v.second_object_name, v.value)
            for v in database.attribute_values]
    assert rows == [
        ("BusType", NONE_VAL, "", 0, "", "CAN FD"),
        ("NodeLayer", ValKind.Node, "Engine", 0, "", "3"),
        ("GenMsgCycleTime", ValKind.Message, "", 100, "", "20"),
        ("GenSigStartValue", ValKind.Signal, "", 100, "CoolantTemp", "-40.5"),
        ("EnvMode", ValKind.EnvVar, "EnvLevel", 0, "", "On"),
        ("GenSigTimeout", ValKind.NodeSignalRel, "Dash", 100, "EngineSpeed", "250"),
    ]


def test_database_message_level_statements(database):
    [ev] = database.environment_variables
    assert (ev.name, ev.type, ev.min, ev.max, ev.unit) == ("EnvLevel", 0, 0.0, 100.0, "%")
    assert (ev.initial_value, ev.id, ev.access_nodes) == (5.0, 12, ["Gateway", "Dash"])
    [vt] = database.signal_extended_value_types
    assert (vt.message_id, vt.signal_name, vt.value_type) == (100, "CoolantTemp", 1)
    [tx] = database.message_transmitters
    assert (tx.message_id, tx.transmitters) == (100, ["Engine", "Gateway"])
    [group] = database.signal_groups
    assert (group.message_id, group.name, group.value, group.signals) == (2147484672, "Pages", 1, ["PageA", "PageB"])


SIGNAL = 'BO_ 1 Frame: 8 Node\n SG_ Sig {} : 0|8@1+ (1,0) [0|1] "" Rx\n'


@pytest.mark.parametrize("written, stored", [
    ("M", "M"), ("m0", "m0"), ("m12", "m12"), ("m3M", "m3M"), ("m 7", "m7"), ("m", "m"), ("", ""),
])
def test_multiplexer_indicator(written, stored):
    f, d = parse(SIGNAL.format(written))
    assert d == []
    [s] = f.messages[0].signals
    assert (s.name, s.multiplexer_indicator, s.receivers) == ("Sig", stored, ["Rx"])


@pytest.mark.parametrize("word", ["mM", "m1MM", "m1x", "Mux"])
def test_word_that_is_no_multiplexer_indicator(word):
    f, d = parse(SIGNAL.format(word))
    at_word = [(2, 10, m + f" (got '{word}')") for m in [
        "Expected ':' after signal name", "Expected '|'", "Expected '@'", "Expected '('", "Expected ','",
        "Expected ')'", "Expected '['", "Expected '|'", "Expected ']'"]]
    colon = 11 + len(word)
    assert d == at_word + [(2, colon, "Unexpected token at top-level: :")]
    [s] = f.messages[0].signals
    # The word ends up as the only receiver; the rest of the line is skipped.
    assert (s.multiplexer_indicator, s.receivers, s.factor, s.maximum) == ("", [word], 1.0, 0.0)


@pytest.mark.parametrize("written, receivers, diagnostics", [
    ("A,,B,", ["A", "B"], []),
    ("A, B", ["A", "B"], []),
    ("", [], []),
    ("A B", ["A"], ["Unexpected token at top-level: B"]),
    (",A", [], ["Unexpected token at top-level: ,"]),
])
def test_signal_receivers(written, receivers, diagnostics):
    f, d = parse(f'BO_ 1 F: 8 N\n SG_ S : 0|8@1+ (1,0) [0|1] "u" {written}\nBU_: Z\n')
    assert [m for _, _, m in d] == diagnostics
    assert f.messages[0].signals[0].receivers == receivers
    assert f.nodes == ["Z"]


def test_signal_sign_and_missing_factor_offset():
    f, d = parse('BO_ 1 F: 8 N\n SG_ A : 3|4@0- (2,1) [0|9] "" N\n SG_ B : 3|4@1 [0|9] "" N\n')
    a, b = f.messages[0].signals
    assert (a.byte_order, a.sign, a.factor, a.offset) == (0, "-", 2.0, 1.0)
    assert (b.byte_order, b.sign, b.factor, b.offset, b.minimum, b.maximum) == (1, "+", 1.0, 0.0, 0.0, 9.0)
    assert d == [(3, 16, "Expected '(' (got '[')"), (3, 16, "Expected ',' (got '[')"),
                 (3, 16, "Expected ')' (got '[')")]


def test_signal_is_stored_as_far_as_read():
    f, d = parse('BO_ 1 F: 8 N\n SG_ S : 7|8@1+ (2,0) CM_ "c";')
    [s] = f.messages[0].signals
    assert (s.name, s.start_bit, s.size, s.factor, s.receivers) == ("S", 7, 8, 2.0, [])
    assert [m for _, _, m in d] == ["Expected '[' (got 'CM_')", "Expected '|' (got 'CM_')",
                                    "Expected ']' (got 'CM_')"]
    assert f.comments[0].comment == "c"


def test_signal_outside_a_message_is_unexpected():
    f, d = parse('SG_ S : 0|8@1+ (1,0) [0|1] "" N\nBU_: A')
    assert d == [(1, 1, "Unexpected token at top-level: SG_")]
    assert (f.messages, f.nodes) == ([], ["A"])


@pytest.mark.parametrize("text, fields, diagnostics", [
    ("BO_ 100 EngineData: 8 Gateway", (100, "EngineData", 8, "Gateway"), []),
    ("BO_ Name: 8 Tx", (0, "Name", 8, "Tx"), []),
    ("BO_ 5 Name 8 Tx", (5, "Name", 8, "Tx"), [(1, 12, "Expected ':' after message name (got '8')")]),
    ("BO_ 5 Name: -8", (5, "Name", -8, ""), []),
    ("BO_", (0, "", 0, ""), [(1, 4, "Expected ':' after message name (got '<EOF>')")]),
])
def test_message_fields(text, fields, diagnostics):
    f, d = parse(text)
    [m] = f.messages
    assert (m.id, m.name, m.size, m.transmitter) == fields
    assert d == diagnostics


ID_STATEMENTS = [
    pytest.param("BO_ {} M: 8 N", lambda f: f.messages[0].id, id="BO_"),
    pytest.param('CM_ SG_ {} S "c";', lambda f: f.comments[0].id, id="CM_"),
    pytest.param('BA_ "A" BO_ {} 1;', lambda f: f.attribute_values[0].message_id, id="BA_"),
    pytest.param('BA_REL_ "A" BU_BO_REL_ N BO_ {} 1;', lambda f: f.attribute_values[0].message_id, id="BA_REL_"),
    pytest.param("SIG_VALTYPE_ {} S : 1;", lambda f: f.signal_extended_value_types[0].message_id, id="SIG_VALTYPE_"),
    pytest.param("BO_TX_BU_ {} : N;", lambda f: f.message_transmitters[0].message_id, id="BO_TX_BU_"),
    pytest.param("SIG_GROUP_ {} G 1 : S;", lambda f: f.signal_groups[0].message_id, id="SIG_GROUP_"),
    pytest.param("VAL_ {} S 0 \"z\";", lambda f: int(f.value_tables[0].name.removesuffix(" S")), id="VAL_"),
]


@pytest.mark.parametrize("statement, read", ID_STATEMENTS)
@pytest.mark.parametrize("written, stored", [
    ("2147483648", 2147483648),
    ("4294967295", 4294967295),
    ("4294967396", 100),
    ("18446744073709551615", 4294967295),
    ("-1", 4294967295),
    ("18446744073709551616", 0),
])
def test_message_ids_keep_their_low_32_bits(statement, read, written, stored):
    f, d = parse(statement.format(written))
    assert read(f) == stored
    expected = [] if written != "18446744073709551616" else ["Numeric value out of range or invalid: " + written]
    assert [m for _, _, m in d] == expected


@pytest.mark.parametrize("text, read, stored", [
    pytest.param("BO_ 1 M: 4294967288 N", lambda f: f.messages[0].size, -8, id="message size"),
    pytest.param('BO_ 1 M: 8 N SG_ S : 4294967295|8@1+ (1,0) [0|1] "" N',
                 lambda f: f.messages[0].signals[0].start_bit, -1, id="start bit"),
    pytest.param('BO_ 1 M: 8 N SG_ S : 0|-4@1+ (1,0) [0|1] "" N',
                 lambda f: f.messages[0].signals[0].size, -4, id="signal size"),
    pytest.param('BO_ 1 M: 8 N SG_ S : 0|8@4294967298+ (1,0) [0|1] "" N',
                 lambda f: f.messages[0].signals[0].byte_order, 2, id="byte order"),
    pytest.param("SIG_GROUP_ 1 G 4294967295 : S;", lambda f: f.signal_groups[0].value, -1, id="group value"),
    pytest.param("SIG_VALTYPE_ 1 S : -2;", lambda f: f.signal_extended_value_types[0].value_type, -2,
                 id="value type"),
    pytest.param('EV_ E : 4294967298 [0|1] "" 0 -2147483649 A;', lambda f: (f.environment_variables[0].type,
                 f.environment_variables[0].id), (2, 2147483647), id="EV_ type and id"),
])
def test_signed_fields_keep_their_low_32_bits(text, read, stored):
    f, d = parse(text)
    assert d == []
    assert read(f) == stored


def test_signed_field_beyond_64_bits():
    f, d = parse("SIG_GROUP_ 1 G 9223372036854775808 : S;")
    assert f.signal_groups[0].value == 0
    assert d == [(1, 16, "Numeric value out of range or invalid: 9223372036854775808")]


@pytest.mark.parametrize("text, tables", [
    ('VAL_TABLE_ Gear 0 "P" 1 "R" 2 ;', [("Gear", [(0.0, "P"), (1.0, "R"), (2.0, "")])]),
    ("VAL_TABLE_ ;", [("", [])]),
    ('VAL_TABLE_ T 1.5 "x" -2 "y";', [("T", [(1.5, "x"), (-2.0, "y")])]),
    ('VAL_TABLE_ T 1 "a" 1 "a";', [("T", [(1.0, "a"), (1.0, "a")])]),
    ('VAL_ 100 Speed 0 "Off";', [("100 Speed", [(0.0, "Off")])]),
    ('VAL_ 4294967396 Speed 0 "Off";', [("100 Speed", [(0.0, "Off")])]),
    ('VAL_ 2147483748 Speed 0 "Off";', [("2147483748 Speed", [(0.0, "Off")])]),
    ('VAL_ 007 Speed ;', [("7 Speed", [])]),
    ('VAL_ EnvLevel 0 "Low";', [("EnvLevel", [(0.0, "Low")])]),
    ('VAL_ 100 0 "Off";', [("", [(0.0, "Off")])]),
    ('VAL_TABLE_ A 0 "a"; VAL_ 1 S 1 "b"; VAL_TABLE_ A 2 "c";',
     [("A", [(0.0, "a")]), ("1 S", [(1.0, "b")]), ("A", [(2.0, "c")])]),
])
def test_value_tables(text, tables):
    f, d = parse(text)
    assert d == []
    assert [(t.name, [(x.value, x.description) for x in t.descriptions]) for t in f.value_tables] == tables


@pytest.mark.parametrize("text, expected", [
    ('VAL_TABLE_ T 0 "a"\nBU_: N', (2, 1, "Expected ';' after VAL_TABLE_ (got 'BU_')")),
    ('VAL_ 1 S 0 "a"', (1, 15, "Expected ';' after VAL_ (got '<EOF>')")),
])
def test_value_table_without_semicolon_is_stored(text, expected):
    f, d = parse(text)
    assert d == [expected]
    assert [(x.value, x.description) for x in f.value_tables[0].descriptions] == [(0.0, "a")]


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


EV = 'EV_ Level : 0 [0|100] "V" {};'


@pytest.mark.parametrize("tail, initial, id_, nodes", [
    ("5 12 DUMMY_NODE_VECTOR0 A,B", 5.0, 12, ["A", "B"]),
    ("5 12 Access", 5.0, 12, []),
    ("5 12 Access 8000 A,,B", 5.0, 12, ["A", "B"]),
    ("1.5 3 A B", 1.5, 3, ["B"]),
    ("5", 5.0, 0, []),
    ("5 A B", 5.0, 0, ["B"]),
    ("", 0.0, 0, []),
])
def test_environment_variable_tail(tail, initial, id_, nodes):
    f, d = parse(EV.format(tail))
    assert d == []
    [ev] = f.environment_variables
    assert (ev.name, ev.type, ev.min, ev.max, ev.unit) == ("Level", 0, 0.0, 100.0, "V")
    assert (ev.initial_value, ev.id, ev.access_nodes) == (initial, id_, nodes)


def test_environment_variable_with_float_type():
    f, d = parse('EV_ E : 1.5 [0|1] "u" 0 0 X A;\nBU_: N')
    assert d == [
        (1, 9, "Expected '[' (got '1.5')"),
        (1, 13, "Expected '|' (got '[')"),
        (1, 13, "Expected ']' (got '[')"),
        (1, 13, "Expected ';' after EV_ (got '[')"),
        (1, 13, "Unexpected token at top-level: ["),
    ]
    [ev] = f.environment_variables
    assert (ev.name, ev.type, ev.min, ev.max, ev.unit, ev.access_nodes) == ("E", 0, 1.5, 0.0, "", [])
    assert f.nodes == ["N"]


@pytest.mark.parametrize("text, diagnostics", [
    ('EV_ E 0 [0|1] "u" 0 0 X A;', [(1, 7, "Expected ':' after EV_ name (got '0')")]),
    ('EV_ E : 0 [0|1] "u" 0 0 X , A;', [(1, 27, "Expected ';' after EV_ (got ',')"),
                                        (1, 27, "Unexpected token at top-level: ,")]),
    ('EV_ E : 0 [0|1] "u" 0 0 X A', [(1, 28, "Expected ';' after EV_ (got '<EOF>')")]),
])
def test_broken_environment_variable_is_stored(text, diagnostics):
    f, d = parse(text)
    assert d == diagnostics
    [ev] = f.environment_variables
    assert (ev.name, ev.type, ev.max, ev.unit) == ("E", 0, 1.0, "u")


@pytest.mark.parametrize("text, fields, diagnostics", [
    ("SIG_VALTYPE_ 7 S : 2;", (7, "S", 2), []),
    ("SIG_VALTYPE_ 7 S : 1.0;", (7, "S", 0), [(1, 20, "Expected ';' after SIG_VALTYPE_ (got '1.0')"),
                                              (1, 20, "Unexpected token at top-level: 1.0")]),
    ("SIG_VALTYPE_ 7 S 2;", (7, "S", 2), [(1, 18, "Expected ':' after signal name (got '2')")]),
    ("SIG_VALTYPE_", (0, "", 0), [(1, 13, "Expected ':' after signal name (got '<EOF>')"),
                                  (1, 13, "Expected ';' after SIG_VALTYPE_ (got '<EOF>')")]),
])
def test_signal_extended_value_types(text, fields, diagnostics):
    f, d = parse(text)
    [v] = f.signal_extended_value_types
    assert (v.message_id, v.signal_name, v.value_type) == fields
    assert d == diagnostics


@pytest.mark.parametrize("text, transmitters, diagnostics", [
    ("BO_TX_BU_ 1 : A,B;", ["A", "B"], []),
    ("BO_TX_BU_ 1 : A,,B;", ["A", "B"], []),
    ("BO_TX_BU_ 1 : ;", [], []),
    ("BO_TX_BU_ 1 : A B;", ["A"], [(1, 17, "Expected ';' after BO_TX_BU_ (got 'B')"),
                                   (1, 17, "Unexpected token at top-level: B")]),
    ("BO_TX_BU_ 1 : ,A;", [], [(1, 15, "Expected ';' after BO_TX_BU_ (got ',')"),
                               (1, 15, "Unexpected token at top-level: ,")]),
    ("BO_TX_BU_ 1 A;", ["A"], [(1, 13, "Expected ':' after message id (got 'A')")]),
    ("BO_TX_BU_ 1 : A", ["A"], [(1, 16, "Expected ';' after BO_TX_BU_ (got '<EOF>')")]),
])
def test_message_transmitters(text, transmitters, diagnostics):
    f, d = parse(text)
    [t] = f.message_transmitters
    assert (t.message_id, t.transmitters) == (1, transmitters)
    assert d == diagnostics


@pytest.mark.parametrize("text, fields, diagnostics", [
    ("SIG_GROUP_ 5 G 1 : A B;", (5, "G", 1, ["A", "B"]), []),
    ("SIG_GROUP_ 5 G 1 : A, B;", (5, "G", 1, ["A"]), [(1, 21, "Expected ';' after SIG_GROUP_ (got ',')"),
                                                       (1, 21, "Unexpected token at top-level: ,")]),
    ("SIG_GROUP_ 5 1 : A;", (5, "", 1, ["A"]), []),
    ("SIG_GROUP_ 5 G : ;", (5, "G", 0, []), []),
    ("SIG_GROUP_ 5 G 1 A;", (5, "G", 1, ["A"]), [(1, 18, "Expected ':' after signal group value (got 'A')")]),
    ("SIG_GROUP_ 5 G 1 : A", (5, "G", 1, ["A"]), [(1, 21, "Expected ';' after SIG_GROUP_ (got '<EOF>')")]),
])
def test_signal_groups(text, fields, diagnostics):
    f, d = parse(text)
    [g] = f.signal_groups
    assert (g.message_id, g.name, g.value, g.signals) == fields
    assert d == diagnostics


@pytest.mark.parametrize("text, diagnostics", [
    ("SG_MUL_VAL_ 100 Page Selector 3-3;", []),
    ("SG_MUL_VAL_ 100 Page Selector 3 - 3;", []),
    ("SG_MUL_VAL_ 100 Page Selector 3 -3;", []),
    ("SG_MUL_VAL_ 100 Page Selector 18446744073709551616-99999999999999999999;", []),
    ("SG_MUL_VAL_ ;", []),
    ("SG_MUL_VAL_ 100 Page Selector 3-3, 5-7;\nSG_MUL_VAL_ 100 Page Selector 1-1;\nBU_: N",
     [(1, 34, "Expected ';' after SG_MUL_VAL_ (got ',')"), (1, 34, "Unexpected token at top-level: ,")]),
    ("SG_MUL_VAL_ 100 Page Selector 3-3", [(1, 34, "Expected ';' after SG_MUL_VAL_ (got '<EOF>')")]),
])
def test_signal_multiplex_values_are_read_and_dropped(text, diagnostics):
    f, d = parse(text)
    assert d == diagnostics
    lists = [f.value_tables, f.messages, f.comments, f.attribute_definitions, f.attribute_values,
             f.environment_variables, f.signal_groups, f.signal_extended_value_types, f.message_transmitters]
    assert all(x == [] for x in lists)
    assert f.nodes == (["N"] if "BU_" in text else [])


def trace_of(text):
    return trace_lines("canbus_native", "DbcParser", text)


def test_trace_nests_signals_inside_their_message():
    text = 'BO_ 1 M: 8 N\n SG_ A : 0|8@1+ (1,0) [0|1] "" N\n SG_ B : 8|8@1+ (1,0) [0|1] "" N\nCM_ "c";'
    assert trace_of(text) == [
        "[TRACE] Top-level: BO_ at 1:1 ('BO_')",
        "[TRACE] ENTER parseMessage at 1:1 ('BO_')",
        "  [TRACE] ENTER parseSignal at 2:2 ('SG_')",
        "  [TRACE] EXIT at 3:2 ('SG_')",
        "  [TRACE] ENTER parseSignal at 3:2 ('SG_')",
        "  [TRACE] EXIT at 4:1 ('CM_')",
        "[TRACE] EXIT at 4:1 ('CM_')",
        "[TRACE] Top-level: CM_ at 4:1 ('CM_')",
        "[TRACE] ENTER parseComment at 4:1 ('CM_')",
        "[TRACE] EXIT at 4:9 ('<EOF>')",
    ]


def test_trace_names_of_every_routine():
    lines = trace_of(DATABASE)
    entered = [line.split()[2] for line in lines if "ENTER" in line]
    assert entered == (
        ["parseVersion", "parseNewSymbols", "parseBitTiming", "parseNodes", "parseValueTable"]
        + ["parseMessage"] + ["parseSignal"] * 2 + ["parseMessage"] + ["parseSignal"] * 3
        + ["parseMessageTransmitter"] + ["parseComment"] * 5
        + ["parseAttributeDefinition"] * 5 + ["parseRelationAttributeDefinition"] + ["parseAttributeDefault"] * 5
        + ["parseAttributeValue"] * 5 + ["parseRelationAttributeValue"]
        + ["parseObjectValueTable"] * 2 + ["parseEnvironmentVariable", "parseSignalExtendedValueType",
                                           "parseSignalGroup", "parseSignalMultiplexValue"]
    )
    assert sum(1 for line in lines if "EXIT" in line) == len(entered)
    assert not any(line.lstrip().startswith("[TRACE] Top-level: SG_ ") for line in lines)
    # Every statement ends back at depth 0.
    assert all(line.startswith("[TRACE]") for line in lines if "Top-level" in line)

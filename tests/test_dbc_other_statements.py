"""Environment variables and message-level statements: EV_, SIG_VALTYPE_,
BO_TX_BU_, SIG_GROUP_ and SG_MUL_VAL_."""

import pytest

from dbc_text import database, parse


def test_database_message_level_statements():
    [ev] = database().environment_variables
    assert (ev.name, ev.type, ev.min, ev.max, ev.unit) == ("EnvLevel", 0, 0.0, 100.0, "%")
    assert (ev.initial_value, ev.id, ev.access_nodes) == (5.0, 12, ["Gateway", "Dash"])
    [vt] = database().signal_extended_value_types
    assert (vt.message_id, vt.signal_name, vt.value_type) == (100, "CoolantTemp", 1)
    [tx] = database().message_transmitters
    assert (tx.message_id, tx.transmitters) == (100, ["Engine", "Gateway"])
    [group] = database().signal_groups
    assert (group.message_id, group.name, group.value, group.signals) == (2147484672, "Pages", 1, ["PageA", "PageB"])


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

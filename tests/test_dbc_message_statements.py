"""Messages, signals and value tables: BO_, SG_, VAL_TABLE_ and VAL_, and the
message ids and signed fields that every statement stores in 32 bits."""

import pytest

from dbc_text import database, parse, trace_of


def test_database_messages_and_signals():
    engine, mux = database().messages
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


def test_database_value_tables():
    gear, selector, env = database().value_tables
    assert gear.name == "GearTable"
    assert [(d.value, d.description) for d in gear.descriptions] == [
        (0.0, "Park"), (1.0, "Reverse"), (2.0, "Neutral"), (3.0, "Drive")]
    assert selector.name == "2147484672 Selector"
    assert [(d.value, d.description) for d in selector.descriptions] == [(0.0, "Page A"), (1.0, "Page B")]
    assert env.name == "EnvLevel"
    assert [(d.value, d.description) for d in env.descriptions] == [(0.0, "Low"), (1.5, "High")]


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

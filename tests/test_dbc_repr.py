import pytest

import canbus_native as cn

def parse(text, filename="cars.dbc"):
    p = cn.DbcParser(filename, text)
    return p, p.parse()


DEFAULT_TEXTS = [
    (cn.DbcFile, "DbcFile(filename='', version='', nodes=[], messages_count=0)"),
    (cn.ValueDescription, "ValueDescription(value=0, description='')"),
    (cn.ValueTable, "ValueTable(name='', descriptions=[])"),
    (cn.Signal, "Signal(name='', multiplexer_indicator='', start_bit=0, size=0, byte_order=0, sign='+', factor=1, "
                "offset=0, minimum=0, maximum=0, unit='', receivers=[])"),
    (cn.Message, "Message(id=0, name='', size=0, transmitter='', signals=[])"),
    (cn.Comment, "Comment(type=<Type.Generic: 4>, id=0, name='', comment='')"),
    (cn.AttributeDefinition, "AttributeDefinition(object_type=<ObjectType.None: 7>, name='', value_type='', "
                             "enum_values=[], min=0, max=0, default_value='')"),
    (cn.AttributeValue, "AttributeValue(name='', object_type=<ObjectType.None: 7>, object_name='', message_id=0, "
                        "second_object_name='', value='')"),
    (cn.EnvironmentVariable, "EnvironmentVariable(name='', type=0, min=0, max=0, unit='', initial_value=0, id=0, "
                             "access_nodes=[])"),
    (cn.SignalGroup, "SignalGroup(message_id=0, name='', value=0, signals=[])"),
    (cn.SignalExtendedValueType, "SignalExtendedValueType(message_id=0, signal_name='', value_type=0)"),
    (cn.MessageTransmitter, "MessageTransmitter(message_id=0, transmitters=[])"),
]


@pytest.mark.parametrize("cls, text", DEFAULT_TEXTS, ids=[c.__name__ for c, _ in DEFAULT_TEXTS])
def test_default_made_objects(cls, text):
    obj = cls()
    assert repr(obj) == text
    assert str(obj) == text


@pytest.mark.parametrize("cls, text", DEFAULT_TEXTS, ids=[c.__name__ for c, _ in DEFAULT_TEXTS])
def test_subclass_str_keeps_the_registered_text(cls, text):
    sub = type("Sub", (cls,), {"__repr__": lambda self: "own text"})()
    assert repr(sub) == "own text"
    assert str(sub) == text


@pytest.mark.parametrize(
    "source, text",
    [
        (";", "DbcFile(filename='cars.dbc', version='', nodes=[], messages_count=0)"),
        ('VERSION "1.0"\nNS_ : NS_DESC_ CM_\nBU_: Gateway\n',
         "DbcFile(filename='cars.dbc', version='1.0', nodes=['Gateway'], messages_count=0)"),
        ("BU_: Gateway Dash Brake",
         "DbcFile(filename='cars.dbc', version='', nodes=['Gateway', 'Dash', 'Brake'], messages_count=0)"),
        # Quotes and backslashes stand raw between the template's quotes.
        ('VERSION "it\'s \\"v1\\" \\\\"',
         "DbcFile(filename='cars.dbc', version='it's \\\"v1\\\" \\\\', nodes=[], messages_count=0)"),
    ],
)
def test_dbc_file_through_header_statements(source, text):
    p, f = parse(source)
    assert p.get_diagnostics() == []
    assert repr(f) == text
    assert str(f) == text


@pytest.mark.parametrize(
    "filename, source, text",
    [
        ("f.dbc", "\n\n   x", "Diagnostic(severity=<Severity.Error: 0>, file='f.dbc', line=3, column=4, "
                               "message='Unexpected token at top-level: x')"),
        ("", "'", "Diagnostic(severity=<Severity.Error: 0>, file='', line=1, column=1, "
                  "message='Unexpected token at top-level: '')"),
        ("f.dbc", 'VERSION "abc', "Diagnostic(severity=<Severity.Error: 0>, file='f.dbc', line=1, column=9, "
                                  "message='Unterminated string literal')"),
        # Invalid UTF-8 is shown escaped: a diagnostic is always readable.
        (b"\xff.dbc", b"\xc2", "Diagnostic(severity=<Severity.Error: 0>, file='\\xff.dbc', line=1, column=1, "
                               "message='Unexpected token at top-level: \\xc2')"),
        ("", "ä", "Diagnostic(severity=<Severity.Error: 0>, file='', line=1, column=1, "
                  "message='Unexpected token at top-level: \\xc3')"),
    ],
)
def test_diagnostic(filename, source, text):
    p, _ = parse(source, filename)
    d = p.get_diagnostics()[0]
    assert repr(d) == text
    assert str(d) == text


def test_invalid_utf8_in_a_model_text_raises():
    p, f = parse(b'VERSION "\xb0C"\nBU_: A')
    with pytest.raises(UnicodeDecodeError):
        repr(f)
    with pytest.raises(UnicodeDecodeError):
        str(f)
    assert f.nodes == ["A"]


# A file that uses every statement that a text shows; ids carry the top bit.
CARS = b"""VERSION "it's 1"
NS_ :
BU_: Gateway Dash Brake
BO_ 2147483748 Engine: 8 Gateway
 SG_ Speed : 0|16@1+ (0.1,-40) [0|1250000] "km/h" Dash,Brake
 SG_ Tiny m3 : 16|8@0- (1e-05,-0) [-0|100000] "" Dash
BO_ 4294967295 Empty: 0 Dash
VAL_TABLE_ Gear 0 "P" 1.5 "it's" 2 ;
VAL_ 2147483748 Speed 0 "stop" ;
CM_ SG_ 2147483748 Speed "a 'quoted' \\ text";
BA_DEF_ BO_ "Cycle" INT 0 1e+06;
BA_DEF_ "Kind" ENUM "A","B";
BA_DEF_DEF_ "Cycle" 100;
BA_ "Cycle" BO_ 2147483748 50;
BA_REL_ "Rel" BU_SG_REL_ Dash SG_ 2147483748 Speed 7;
EV_ Level: 0 [-0.5|1e-05] "V" 0.1 12 DUMMY_NODE_VECTOR0 Dash,Brake;
SIG_GROUP_ 2147483748 Grp 1 : Speed Tiny;
SIG_VALTYPE_ 2147483748 Speed : 1;
BO_TX_BU_ 2147483748 : Gateway,Dash;
"""

SPEED = ("Signal(name='Speed', multiplexer_indicator='', start_bit=0, size=16, byte_order=1, sign='+', "
         "factor=0.1, offset=-40, minimum=0, maximum=1.25e+06, unit='km/h', receivers=['Dash', 'Brake'])")
TINY = ("Signal(name='Tiny', multiplexer_indicator='m3', start_bit=16, size=8, byte_order=0, sign='-', "
        "factor=1e-05, offset=-0, minimum=-0, maximum=100000, unit='', receivers=['Dash'])")

CARS_TEXTS = [
    (lambda f: f, "DbcFile(filename='cars.dbc', version='it's 1', nodes=['Gateway', 'Dash', 'Brake'], "
                  "messages_count=2)"),
    (lambda f: f.messages[0].signals[0], SPEED),
    (lambda f: f.messages[0].signals[1], TINY),
    (lambda f: f.messages[0], "Message(id=2147483748, name='Engine', size=8, transmitter='Gateway', "
                              "signals=[" + SPEED + ", " + TINY + "])"),
    (lambda f: f.messages[1], "Message(id=4294967295, name='Empty', size=0, transmitter='Dash', signals=[])"),
    (lambda f: f.value_tables[0].descriptions[1], "ValueDescription(value=1.5, description='it's')"),
    (lambda f: f.value_tables[0], "ValueTable(name='Gear', descriptions=[ValueDescription(value=0, description='P'), "
                                  "ValueDescription(value=1.5, description='it's'), "
                                  "ValueDescription(value=2, description='')])"),
    (lambda f: f.value_tables[1], "ValueTable(name='2147483748 Speed', "
                                  "descriptions=[ValueDescription(value=0, description='stop')])"),
    (lambda f: f.comments[0], "Comment(type=<Type.Signal: 2>, id=2147483748, name='Speed', "
                              "comment='a 'quoted' \\ text')"),
    (lambda f: f.attribute_definitions[0], "AttributeDefinition(object_type=<ObjectType.Message: 1>, name='Cycle', "
                                           "value_type='INT', enum_values=[], min=0, max=1e+06, default_value='100')"),
    (lambda f: f.attribute_definitions[1], "AttributeDefinition(object_type=<ObjectType.None: 7>, name='Kind', "
                                           "value_type='ENUM', enum_values=['A', 'B'], min=0, max=0, "
                                           "default_value='')"),
    (lambda f: f.attribute_values[0], "AttributeValue(name='Cycle', object_type=<ObjectType.Message: 1>, "
                                      "object_name='', message_id=2147483748, second_object_name='', value='50')"),
    (lambda f: f.attribute_values[1], "AttributeValue(name='Rel', object_type=<ObjectType.NodeSignalRel: 4>, "
                                      "object_name='Dash', message_id=2147483748, second_object_name='Speed', "
                                      "value='7')"),
    (lambda f: f.environment_variables[0], "EnvironmentVariable(name='Level', type=0, min=-0.5, max=1e-05, "
                                           "unit='V', initial_value=0.1, id=12, access_nodes=['Dash', 'Brake'])"),
    (lambda f: f.signal_groups[0], "SignalGroup(message_id=2147483748, name='Grp', value=1, "
                                   "signals=['Speed', 'Tiny'])"),
    (lambda f: f.signal_extended_value_types[0], "SignalExtendedValueType(message_id=2147483748, "
                                                 "signal_name='Speed', value_type=1)"),
    (lambda f: f.message_transmitters[0], "MessageTransmitter(message_id=2147483748, "
                                          "transmitters=['Gateway', 'Dash'])"),
]


@pytest.fixture(scope="module")
def cars():
    p, f = parse(CARS)
    assert p.get_diagnostics() == []
    return f


@pytest.mark.parametrize("pick, text", CARS_TEXTS, ids=[t[: t.index("(")] for _, t in CARS_TEXTS])
def test_through_a_parsed_file(cars, pick, text):
    obj = pick(cars)
    assert repr(obj) == text
    assert str(obj) == text


def test_file_text_counts_messages_and_shows_none_of_them():
    lines = []
    for m, signals in enumerate([range(0, 4), range(4, 7), range(7, 10)]):
        lines.append("BO_ %d Msg%d: 8 Gw" % (m, m))
        lines += [' SG_ Sig%d : %d|1@1+ (1,0) [0|1] "" Gw' % (s, s) for s in signals]
    _, f = parse("\n".join(lines))
    assert sum(len(m.signals) for m in f.messages) == 10
    text = repr(f)
    assert text.endswith(", messages_count=3)")
    assert "Msg" not in text and "Sig" not in text


def test_replaced_signal_repr_shows_in_the_message(cars, monkeypatch):
    monkeypatch.setattr(cn.Signal, "__repr__", lambda s: "<" + s.name + ">")
    assert repr(cars.messages[0]).endswith("signals=[<Speed>, <Tiny>])")
    assert str(cars.messages[0]) == repr(cars.messages[0])


@pytest.mark.parametrize(
    "replacement, error",
    [
        (lambda s: 1 / 0, ZeroDivisionError),
        (lambda s: 42, TypeError),
        (lambda s: "\udc80", UnicodeEncodeError),
    ],
    ids=["raises", "not-a-str", "lone-surrogate"],
)
def test_error_in_an_element_repr_propagates(cars, monkeypatch, replacement, error):
    monkeypatch.setattr(cn.Signal, "__repr__", replacement)
    with pytest.raises(error):
        repr(cars.messages[0])
    monkeypatch.undo()
    assert repr(cars.messages[0]).startswith("Message(id=2147483748, ")


def test_invalid_utf8_in_an_element_raises_from_the_parent():
    _, f = parse(b'BO_ 1 M: 8 Gw\n SG_ T : 0|8@1+ (1,0) [0|1] "\xb0C" Gw\n')
    [m] = f.messages
    with pytest.raises(UnicodeDecodeError):
        repr(m)
    with pytest.raises(UnicodeDecodeError):
        str(m.signals[0])
    assert (m.id, m.name) == (1, "M")

import pytest

from ncf_text import ENTRIES, HEADER, SECTIONS, general, node, parse


def parse_general(line6):
    f, messages = parse(HEADER + node(body=general(line6)))
    return f.nodes[0].general, messages


@pytest.mark.parametrize(
    "name_text, name",
    [("42", "42"), ('"Motor 1"', "Motor 1"), ("general", "general"), ("N_1", "N_1"), ('"caf\xe9"', "caf\xe9")],
)
def test_node_name_is_any_token(name_text, name):
    f, messages = parse((HEADER + node(name=name_text)).encode("latin-1"))
    assert messages == []
    assert f.nodes[0].name == name


def test_missing_node_name_takes_the_brace():
    f, messages = parse(HEADER + "node {\n" + general() + SECTIONS + "}\n")
    assert messages == [(4, 1, "Expected {, found 'general'")]
    [n] = f.nodes
    assert (n.name, n.general.supplier_id, n.general.bitrate.fixed_rate) == ("{", 30, 19.2)


def test_minimal_node():
    f, messages = parse(HEADER + node())
    assert messages == []
    [n] = f.nodes
    g = n.general
    assert (g.protocol_version, g.supplier_id, g.function_id, g.variant_id) == ("2.1", 30, 1, 0)
    assert (g.bitrate.type, g.bitrate.fixed_rate, g.bitrate.rates) == ("fixed", 19.2, [])
    assert (g.bitrate.min_br, g.bitrate.max_br) == (None, None)
    optional = (g.sends_wake_up_signal, g.volt_from, g.volt_to, g.temp_from, g.temp_to, g.conformance)
    assert optional == (None,) * 6
    assert (n.encodings, n.free_text) == ([], None)


@pytest.mark.parametrize(
    "line6, bitrate, messages",
    [
        ("bitrate = 19.2 kbps;", ("fixed", None, None, [], 19.2), []),
        ("bitrate = 0x14 kbps;", ("fixed", None, None, [], 20.0), []),
        ("bitrate = select { 9.6 kbps, 19.2 kbps };", ("select", None, None, [9.6, 19.2], None), []),
        ("bitrate = automatic;", ("automatic", None, None, [], None), []),
        ("bitrate = automatic max 20 kbps;", ("automatic", None, 20.0, [], None), []),
        ("bitrate = automatic min 1 kbps max 20 kbps;", ("automatic", 1.0, 20.0, [], None), []),
        ("bitrate = 19.2;", ("fixed", None, None, [], 19.2), [(6, 15, "Expected kbps, found ';'")]),
        ("bitrate = select { };", ("select", None, None, [0.0], None), [
            (6, 20, "Expected number, found '}'"),
            (6, 21, "Expected kbps, found ';'"),
            (6, 21, "Expected }, found ';'"),
        ]),
        ("bitrate = fast kbps;", ("fixed", None, None, [], 0.0), [(6, 11, "Expected number, found 'fast'")]),
    ],
)
def test_bitrate(line6, bitrate, messages):
    g, got = parse_general(line6)
    b = g.bitrate
    assert (b.type, b.min_br, b.max_br, b.rates, b.fixed_rate) == bitrate
    assert got == messages


@pytest.mark.parametrize(
    "value, wake_up",
    [("yes", True), ('"yes"', True), ("no", False), ('"no"', False), ('"Yes"', False), ('"YES"', False),
     ('""', False)],
)
def test_sends_wake_up_signal(value, wake_up):
    g, messages = parse_general(f"bitrate = 19.2 kbps; sends_wake_up_signal = {value};")
    assert messages == []
    assert g.sends_wake_up_signal is wake_up


@pytest.mark.parametrize(
    "line6, members, messages",
    [
        ("bitrate = 1 kbps; volt_range = 7, 18;", {"volt_from": 7.0, "volt_to": 18.0}, []),
        ("bitrate = 1 kbps; temp_range = -40, 1.25e2;", {"temp_from": -40.0, "temp_to": 125.0}, []),
        ('bitrate = 1 kbps; conformance = "LIN2.1";', {"conformance": "LIN2.1"}, []),
        ('bitrate = 1 kbps; conformance = LIN21;', {"conformance": "LIN21"}, [(6, 33, "Expected string literal")]),
        # The number reader consumes the ";", the brace then closes the section.
        ("bitrate = 1 kbps; volt_range = 7;", {"volt_from": 7.0, "volt_to": 0.0}, [
            (6, 33, "Expected ,, found ';'"),
            (6, 33, "Expected number, found ';'"),
            (7, 1, "Expected ;, found '}'"),
        ]),
        ("bitrate = 1 kbps; sends_wake_up_signal = yes; volt_range = 7, 18; temp_range = 0, 1; "
         'conformance = "c";',
         {"sends_wake_up_signal": True, "volt_to": 18.0, "temp_to": 1.0, "conformance": "c"}, []),
    ],
)
def test_optional_entries(line6, members, messages):
    g, got = parse_general(line6)
    assert got == messages
    for name, value in members.items():
        assert getattr(g, name) == value, name


def test_missing_semicolon_costs_one_message():
    entries = ENTRIES.replace("supplier = 0x1E;", "supplier = 0x1E ")
    f, messages = parse(HEADER + node(body="general {\n" + entries + "bitrate = 19.2 kbps;\n}\n"))
    assert messages == [(5, 50, "Expected ;, found 'function'")]
    g = f.nodes[0].general
    assert (g.supplier_id, g.function_id, g.variant_id) == (30, 1, 0)


@pytest.mark.parametrize(
    "number, value",
    [("0x7fffffff", 2147483647), ("0x80000000", 0), ("2147483648", 0), ("-2147483648", -2147483648),
     ("+7", 7), ("010", 10), ("0x", 0)],
)
def test_integer_values(number, value):
    f, messages = parse(HEADER + node(body=general().replace("supplier = 0x1E", "supplier = " + number)))
    assert messages == []
    assert f.nodes[0].general.supplier_id == value


def test_integer_entry_rejects_a_float():
    f, messages = parse(HEADER + node(body=general().replace("supplier = 0x1E", "supplier = 1.5")))
    assert messages == [(5, 44, "Expected integer, found '1.5'")]
    assert f.nodes[0].general.supplier_id == 0

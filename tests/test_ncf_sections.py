"""The section rules of a node block. Each section stands on its own line:
8 diagnostic, 9 frames, 10 encoding, 11 status management, 12 free text,
13 the node's closing brace (see ncf_text for lines 1 to 7)."""

import textwrap

import pytest

from ncf_text import HEADER, SECTIONS, general, node, parse
from tracing import trace_lines

DIAGNOSTIC = "diagnostic { NAD = 1; }"
FRAMES = "frames { }"
STATUS = "status_management { response_error = E; }"
SECOND_NODE = node("N2")


def text(diagnostic=DIAGNOSTIC, frames=FRAMES, encoding="", status=STATUS, free_text="",
         line6="bitrate = 19.2 kbps;", after=""):
    body = general(line6) + "\n".join([diagnostic, frames, encoding, status, free_text]) + "\n"
    return HEADER + node(body=body, sections="") + after


def first_node(**sections):
    f, messages = parse(text(**sections))
    return f.nodes[0], messages


def frame(properties, signals=""):
    return "frames { publish F { " + properties + " " + signals + " } }"


def signals(entries):
    return frame("length = 1;", "signals { " + entries + " }")


def read_diagnostic(n):
    d = n.diagnostic
    return (d.nad_lhs, d.nad_rhs, d.nad_list, d.diagnostic_class, d.p2_min, d.st_min, d.n_as_timeout,
            d.n_cr_timeout, d.support_sids, d.max_message_length)


def read_frames(n):
    return [(f.kind, f.name, f.properties.length, f.properties.min_period, f.properties.max_period,
             f.properties.event_triggered_frame, len(f.signals)) for f in n.frames]


def read_signals(n):
    out = []
    for s in n.frames[0].signals:
        p, v = s.properties, s.properties.init_value
        out.append((s.name, p.size, p.offset, p.encoding_name, v.is_array, v.scalar, v.array_values))
    return out


def read_encodings(n):
    out = []
    for e in n.encodings:
        values = []
        for v in e.values:
            lv, pr = v.logical_value, v.physical_range
            values.append((v.type,
                           None if lv is None else (lv.signal_value, lv.text_info),
                           None if pr is None else (pr.min_value, pr.max_value, pr.scale, pr.offset_val,
                                                    pr.text_info)))
        out.append((e.name, values))
    return out


def read_status(n):
    return (n.status.response_error, n.status.fault_state_signals)


NONE_AFTER_NAD = (None, None, None, None, None, [], None)


@pytest.mark.parametrize(
    "sections, read, value, messages",
    [
        # diagnostic
        ({"diagnostic": "diagnostic { NAD = 0x0A; }"}, read_diagnostic, (10, None, []) + NONE_AFTER_NAD, []),
        ({"diagnostic": "diagnostic { NAD = 1 to 5; }"}, read_diagnostic, (1, 5, []) + NONE_AFTER_NAD, []),
        ({"diagnostic": "diagnostic { NAD = 1, 2, 3; }"}, read_diagnostic, (1, None, [2, 3]) + NONE_AFTER_NAD, []),
        ({"diagnostic": "diagnostic { NAD = 0x80000000; }"}, read_diagnostic, (0, None, []) + NONE_AFTER_NAD, []),
        ({"diagnostic": "{ NAD = 7; }"}, read_diagnostic, (7, None, []) + NONE_AFTER_NAD,
         [(8, 1, "Expected diagnostic, found '{'")]),
        ({"diagnostic": "diagnostic { NAD = 1; P2_min = 50 ms; }"}, lambda n: n.diagnostic.p2_min, 50.0, []),
        ({"diagnostic": "diagnostic { NAD = 1; P2_min = 50; }"}, lambda n: n.diagnostic.p2_min, 50.0,
         [(8, 34, "Expected ms, found ';'")]),
        ({"diagnostic": "diagnostic { NAD = 1; support_sid { 0xB0, 0xB2, 0xB7 }; }"},
         lambda n: n.diagnostic.support_sids, [176, 178, 183], []),
        ({"diagnostic": "diagnostic { NAD = 1; diagnostic_class = 2; max_message_length = 4095; }"},
         lambda n: (n.diagnostic.diagnostic_class, n.diagnostic.max_message_length), (2, 4095), []),
        ({"diagnostic": "diagnostic { NAD = 1; N_As_timeout = 1000 ms; N_Cr_timeout = 1e3 ms; }"},
         lambda n: (n.diagnostic.n_as_timeout, n.diagnostic.n_cr_timeout), (1000.0, 1000.0), []),
        # frames
        ({}, read_frames, [], []),
        ({"frames": "frames { publish F1 { length = 2; } }"}, read_frames,
         [("publish", "F1", 2, None, None, None, 0)], []),
        ({"frames": "frames { subscribe 0x10 { length = 8; } publish F2 { length = 1; } }"}, read_frames,
         [("subscribe", "0x10", 8, None, None, None, 0), ("publish", "F2", 1, None, None, None, 0)], []),
        ({"frames": frame("length = 8; min_period = 10 ms; max_period = 100 ms; event_triggered_frame = ETF1;")},
         read_frames, [("publish", "F", 8, 10, 100, "ETF1", 0)], []),
        ({"frames": frame("length = 8; event_triggered_frame = ETF1")}, read_frames,
         [("publish", "F", 8, None, None, "ETF1", 0)], [(9, 64, "Expected ;, found '}'")]),
        ({"frames": frame("length = 8; min_period = 10;")}, read_frames,
         [("publish", "F", 8, 10, None, None, 0)], [(9, 49, "Expected ms, found ';'")]),
        ({"frames": frame("length = x;")}, read_frames, [("publish", "F", 0, None, None, None, 0)],
         [(9, 31, "Expected integer, found 'x'")]),
        ({"frames": signals("S1 { init_value = 0; size = 8; offset = 0; } "
                            "S2 { offset = 8; size = 4; init_value = { 1, 2 }; Enc2; }")}, read_signals,
         [("S1", 8, 0, None, False, 0, []), ("S2", 4, 8, "Enc2", True, 0, [1, 2])], []),
        ({"frames": signals("S1 { }")}, read_signals, [("S1", 0, 0, None, False, 0, [])], []),
        ({"frames": signals("S1 { init_value = 5; }")}, read_signals, [("S1", 0, 0, None, False, 5, [])], []),
        ({"frames": signals("S1 { init_value = { }; }")}, read_signals, [("S1", 0, 0, None, True, 0, [0])],
         [(9, 64, "Expected integer, found '}'"), (9, 65, "Expected }, found ';'")]),
        # encoding
        ({"encoding": "encoding { }"}, read_encodings, [], []),
        ({"encoding": 'encoding { E1 { logical_value, 0, "off"; logical_value, 1, "on"; } }'}, read_encodings,
         [("E1", [("logical", (0, "off"), None), ("logical", (1, "on"), None)])], []),
        ({"encoding": "encoding { E1 { logical_value, 3; } }"}, read_encodings,
         [("E1", [("logical", (3, None), None)])], []),
        ({"encoding": 'encoding { T { physical_value, 0, 254, 0.5, 40, "degC"; physical_value, 1, 2, 1, -1; } }'},
         read_encodings, [("T", [("physical", None, (0, 254, 0.5, 40.0, "degC")),
                                 ("physical", None, (1, 2, 1.0, -1.0, None))])], []),
        ({"encoding": "encoding { B { bcd_value; ascii_value; bcd_value; } A { } }"}, read_encodings,
         [("B", [("bcd", None, None), ("ascii", None, None), ("bcd", None, None)]), ("A", [])], []),
        ({"encoding": 'encoding { E1 { logical_value 0, "off"; } }'}, read_encodings,
         [("E1", [("logical", (0, "off"), None)])], [(10, 31, "Expected ,, found '0'")]),
        ({"encoding": "encoding { E1 { logical_value, 0, off; } }"}, read_encodings,
         [("E1", [("logical", (0, "off"), None)])], [(10, 35, "Expected string literal")]),
        # status management and free text
        ({"status": "status_management { response_error = RespErr; fault_state_signals = S1, S2; }"},
         read_status, ("RespErr", ["S1", "S2"]), []),
        ({"status": 'status_management { response_error = "RespErr"; }'}, read_status, ("RespErr", []), []),
        ({"status": "status_management { response_error = E; fault_state_signals = ; }"}, read_status,
         ("E", [";"]), [(11, 65, "Expected ;, found '}'")]),
        ({"free_text": 'free_text { "Some text" }'}, lambda n: n.free_text, "Some text", []),
        ({"free_text": 'free_text { "two\nlines" }'}, lambda n: n.free_text, "two\nlines", []),
    ],
)
def test_section_values(sections, read, value, messages):
    n, got = first_node(**sections)
    assert read(n) == value
    assert got == messages


def chain(*parts):
    """Expands (line, column, [messages]) groups into one message list."""
    return [(line, column, m) for line, column, group in parts for m in group]


def found(*pairs):
    return [f"Expected {what}, found '{token}'" for what, token in pairs]


def rest_of_node_at(token):
    """The messages of frames and status management when a stray token stands
    before them, up to the point where the status rule takes it as a name."""
    return found(("frames", token), ("{", token), ("}", token), ("status_management", token), ("{", token),
                 ("response_error", token), ("=", token))


@pytest.mark.parametrize(
    "sections, messages, names",
    [
        pytest.param(
            {"diagnostic": "", "frames": "frames { publish F1 { length = 2; } }"},
            chain((9, 1, found(("diagnostic", "frames"), ("{", "frames"), ("NAD", "frames"), ("=", "frames"))
                   + ["Expected integer, found 'frames'"]),
                  (9, 8, found((";", "{"), ("}", "{"), ("frames", "{")))),
            ["N1"], id="diagnostic section missing"),
        pytest.param(
            {"diagnostic": "diagnostic { NAD = 1; ST_min = 40 ms; P2_min = 50 ms; }", "after": SECOND_NODE},
            chain((8, 39, found(("}", "P2_min")) + rest_of_node_at("P2_min")),
                  (8, 46, found((";", "="), ("}", "="), ("}", "=")) + ["Unexpected token at top level: '='"])),
            ["N1"], id="diagnostic entry out of order"),
        pytest.param(
            {"diagnostic": "diagnostic { NAD = 1 to 5, 6; }"},
            chain((8, 26, found((";", ","), ("}", ",")) + rest_of_node_at(",")),
                  (8, 28, found((";", "6"), ("}", "6"), ("}", "6")) + ["Unexpected token at top level: '6'"])),
            ["N1"], id="NAD range followed by a list"),
        pytest.param(
            {"diagnostic": "diagnostic { NAD = 1; support_sid = { 0xB0 }; }"},
            chain((8, 35, found(("{", "=")) + ["Expected integer, found '='"]),
                  (8, 37, found(("}", "{"), (";", "{"), ("}", "{"), ("frames", "{"))),
                  (8, 39, found(("}", "0xB0"), ("status_management", "0xB0"), ("{", "0xB0"),
                                ("response_error", "0xB0"), ("=", "0xB0"))),
                  (8, 44, found((";", "}"))),
                  (8, 45, found(("}", ";")) + ["Unexpected token at top level: ';'"])),
            ["N1"], id="support_sid with an equals sign"),
        pytest.param(
            {"line6": "bitrate = 1 kbps; volt_range = 7, 18; sends_wake_up_signal = yes;"},
            chain((6, 39, found(("}", "sends_wake_up_signal"), ("diagnostic", "sends_wake_up_signal"),
                                ("{", "sends_wake_up_signal"), ("NAD", "sends_wake_up_signal"),
                                ("=", "sends_wake_up_signal"))
                   + ["Expected integer, found 'sends_wake_up_signal'"]),
                  (6, 60, found((";", "="), ("}", "=")) + rest_of_node_at("=")[:-1]),
                  (8, 1, found(("}", "diagnostic")) + ["Unexpected token at top level: 'diagnostic'"])),
            ["N1"], id="general entry out of order"),
        pytest.param(
            {"line6": "bitrate = 1 kbps; sends_wake_up_signal = 1;"},
            chain((6, 42, ["Expected 'yes' or 'no'"]
                   + found((";", "1"), ("}", "1"), ("diagnostic", "1"), ("{", "1"), ("NAD", "1"), ("=", "1"))),
                  (8, 1, rest_of_node_at("diagnostic")),
                  (8, 12, found((";", "{"), ("}", "{"), ("}", "{")) + ["Unexpected token at top level: '{'"])),
            ["N1"], id="wake-up signal neither yes nor no"),
        pytest.param(
            {"line6": "bitrate = automatic max 20 kbps min 1 kbps;"},
            chain((6, 33, found((";", "min"), ("}", "min"), ("diagnostic", "min"), ("{", "min"), ("NAD", "min"),
                                ("=", "min")) + ["Expected integer, found 'min'"]),
                  (6, 37, found((";", "1"), ("}", "1")) + rest_of_node_at("1")),
                  (6, 39, found((";", "kbps"), ("}", "kbps"), ("}", "kbps"))
                   + ["Unexpected token at top level: 'kbps'"])),
            ["N1"], id="bit rate max before min"),
        pytest.param(
            {"line6": "bitrate = select { 9.6 kbps 19.2 kbps };"},
            chain((6, 29, found(("}", "19.2"), (";", "19.2"), ("}", "19.2"), ("diagnostic", "19.2"),
                                ("{", "19.2"), ("NAD", "19.2"), ("=", "19.2")) + ["Expected integer, found '19.2'"]),
                  (6, 34, found((";", "kbps"), ("}", "kbps")) + rest_of_node_at("kbps")),
                  (6, 39, found((";", "}"))),
                  (6, 40, found(("}", ";")) + ["Unexpected token at top level: ';'"])),
            ["N1"], id="select list without comma"),
        pytest.param(
            {"frames": frame("length = 8; max_period = 100 ms; min_period = 10 ms;")},
            chain((9, 55, found(("}", "min_period"), ("}", "min_period"), ("status_management", "min_period"),
                                ("{", "min_period"), ("response_error", "min_period"), ("=", "min_period"))),
                  (9, 66, found((";", "="), ("}", "="), ("}", "=")) + ["Unexpected token at top level: '='"])),
            ["N1"], id="frame entry out of order"),
        pytest.param(
            {"frames": signals("S1 { size = 8; size = 4; }")},
            chain((9, 59, found(("}", "size"), ("}", "size"), ("}", "size"), ("}", "size"),
                                ("status_management", "size"), ("{", "size"), ("response_error", "size"),
                                ("=", "size"))),
                  (9, 64, found((";", "="), ("}", "="), ("}", "=")) + ["Unexpected token at top level: '='"])),
            ["N1"], id="signal property repeated"),
        pytest.param(
            {"frames": signals("S1 { Enc1; size = 8; }")},
            chain((9, 55, found(("}", "size"), ("}", "size"), ("}", "size"), ("}", "size"),
                                ("status_management", "size"), ("{", "size"), ("response_error", "size"),
                                ("=", "size"))),
                  (9, 60, found((";", "="), ("}", "="), ("}", "=")) + ["Unexpected token at top level: '='"])),
            ["N1"], id="encoding name before a property"),
        pytest.param(
            {"frames": signals("size { offset = 0; }")},
            chain((9, 44, found(("}", "size"), ("}", "size"), ("}", "size"), ("status_management", "size"),
                                ("{", "size"), ("response_error", "size"), ("=", "size"))),
                  (9, 49, found((";", "{"), ("}", "{"), ("}", "{")) + ["Unexpected token at top level: '{'"])),
            ["N1"], id="signal named like a keyword"),
        pytest.param(
            {"encoding": "encoding { E1 { foo; } }"},
            chain((10, 17, found(("}", "foo"))),
                  (10, 20, found(("{", ";"), ("}", ";"), ("}", ";"), ("status_management", ";"), ("{", ";"),
                                 ("response_error", ";"), ("=", ";"))),
                  (10, 22, found((";", "}"))),
                  (11, 1, ["Unexpected token at top level: 'status_management'"])),
            ["N1"], id="encoding entry with a stray name"),
        pytest.param(
            {"encoding": "encoding { bcd_value; }"},
            chain((10, 12, found(("}", "bcd_value"), ("status_management", "bcd_value"), ("{", "bcd_value"),
                                 ("response_error", "bcd_value"), ("=", "bcd_value"))),
                  (11, 1, found(("}", "status_management"))
                   + ["Unexpected token at top level: 'status_management'"])),
            ["N1"], id="encoding value outside an entry"),
        pytest.param(
            {"free_text": "encoding { }"},
            [(12, 1, "Expected }, found 'encoding'"), (12, 1, "Unexpected token at top level: 'encoding'")],
            ["N1"], id="encoding after status management"),
        pytest.param(
            {"status": "", "after": SECOND_NODE},
            chain((13, 1, found(("status_management", "}"), ("{", "}"), ("response_error", "}"), ("=", "}"))),
                  (14, 1, found((";", "node"), ("}", "node"), ("}", "node")))),
            ["N1", "N2"], id="status management missing"),
        pytest.param(
            {"free_text": "free_text { }", "after": SECOND_NODE},
            [(12, 13, "Expected string literal"), (14, 1, "Expected }, found 'node'")],
            ["N1", "N2"], id="empty free text"),
        pytest.param(
            {"free_text": 'free_text { "x" };'},
            [(12, 18, "Expected }, found ';'"), (12, 18, "Unexpected token at top level: ';'")],
            ["N1"], id="free text followed by a semicolon"),
    ],
)
def test_message_chain(sections, messages, names):
    f, got = parse(text(**sections))
    assert got == messages
    assert [n.name for n in f.nodes] == names


def test_chains_store_what_they_read():
    n, _ = first_node(diagnostic="", frames="frames { publish F1 { length = 2; } }")
    assert read_diagnostic(n) == (0, None, []) + NONE_AFTER_NAD
    assert read_frames(n) == [("publish", "F1", 2, None, None, None, 0)]
    n, _ = first_node(diagnostic="diagnostic { NAD = 1; ST_min = 40 ms; P2_min = 50 ms; }")
    assert (n.diagnostic.st_min, n.diagnostic.p2_min, n.frames, n.status.response_error) == (40.0, None, [], "P2_min")
    n, _ = first_node(status="", after=SECOND_NODE)
    assert n.status.response_error == "}"
    n, _ = first_node(free_text="free_text { }", after=SECOND_NODE)
    assert n.free_text == "}"
    n, _ = first_node(line6="bitrate = 1 kbps; sends_wake_up_signal = 1;")
    assert (n.general.sends_wake_up_signal, n.diagnostic.nad_lhs) == (None, 1)
    n, _ = first_node(diagnostic="diagnostic { NAD = 1; support_sid = { 0xB0 }; }")
    assert n.diagnostic.support_sids == [0]


@pytest.mark.parametrize(
    "tail, messages",
    [
        ("signals { S1 { size = 8;",
         chain((9, 58, found(("}", "<EOF>"), ("}", "<EOF>"), ("}", "<EOF>"), ("}", "<EOF>"),
                             ("status_management", "<EOF>"), ("{", "<EOF>"), ("response_error", "<EOF>"),
                             ("=", "<EOF>"), (";", "<EOF>"), ("}", "<EOF>"), ("}", "<EOF>"))))),
        ("signals { S1 { init_value = {",
         chain((9, 63, ["Expected integer, found '<EOF>'"]
                + found(("}", "<EOF>"), (";", "<EOF>"), ("}", "<EOF>"), ("}", "<EOF>"), ("}", "<EOF>"),
                        ("}", "<EOF>"), ("status_management", "<EOF>"), ("{", "<EOF>"),
                        ("response_error", "<EOF>"), ("=", "<EOF>"), (";", "<EOF>"), ("}", "<EOF>"),
                        ("}", "<EOF>"))))),
    ],
)
def test_end_of_input_inside_signal_properties(tail, messages):
    body = general() + DIAGNOSTIC + "\nframes { publish F { length = 1; " + tail
    f, got = parse(HEADER + "node N1 {\n" + body)
    assert got == messages
    assert f.nodes[0].frames[0].signals[0].name == "S1"


COMPLETE = HEADER + """node Complete {
general {
  LIN_protocol_version = "2.2"; supplier = 0x7FFF; function = 0x3F; variant = 255;
  bitrate = select { 9.6 kbps, 10.417 kbps, 19.2 kbps };
  sends_wake_up_signal = no; volt_range = 8.0, 18.0; temp_range = -40, 85; conformance = "LIN2.2";
}
diagnostic {
  NAD = 0x10, 0x11, 0x12;
  diagnostic_class = 3; P2_min = 50 ms; ST_min = 0 ms; N_As_timeout = 1000 ms; N_Cr_timeout = 1000 ms;
  support_sid { 0xB0, 0xB2 }; max_message_length = 4095;
}
frames {
  publish Status { length = 2; min_period = 5 ms; max_period = 50 ms; event_triggered_frame = Events;
    signals { Fault { init_value = { 1, 0x2 }; size = 16; offset = 0; FaultEnc; } } }
  subscribe Command { length = 8; }
}
encoding {
  FaultEnc { logical_value, 0, "ok"; logical_value, 1; physical_value, 2, 10, 0.5, -1, "level";
             bcd_value; ascii_value; }
}
status_management { response_error = Fault; fault_state_signals = Fault, Other; }
free_text { "complete \\"node\\"" }
}
"""


def test_complete_node_reads_back_every_section():
    f, messages = parse(COMPLETE)
    assert messages == []
    [n] = f.nodes
    g = n.general
    assert (n.name, g.protocol_version, g.supplier_id, g.function_id, g.variant_id) == ("Complete", "2.2", 0x7FFF,
                                                                                        0x3F, 255)
    b = g.bitrate
    assert (b.type, b.min_br, b.max_br, b.rates, b.fixed_rate) == ("select", None, None, [9.6, 10.417, 19.2], None)
    assert (g.sends_wake_up_signal, g.volt_from, g.volt_to, g.temp_from, g.temp_to, g.conformance) == (
        False, 8.0, 18.0, -40.0, 85.0, "LIN2.2")
    assert read_diagnostic(n) == (16, None, [17, 18], 3, 50.0, 0.0, 1000.0, 1000.0, [0xB0, 0xB2], 4095)
    assert read_frames(n) == [("publish", "Status", 2, 5, 50, "Events", 1),
                              ("subscribe", "Command", 8, None, None, None, 0)]
    assert read_signals(n) == [("Fault", 16, 0, "FaultEnc", True, 0, [1, 2])]
    assert read_encodings(n) == [("FaultEnc", [("logical", (0, "ok"), None), ("logical", (1, None), None),
                                               ("physical", None, (2, 10, 0.5, -1.0, "level")),
                                               ("bcd", None, None), ("ascii", None, None)])]
    assert read_status(n) == ("Fault", ["Fault", "Other"])
    assert n.free_text == 'complete \\"node\\"'


def test_trace_nests_the_section_rules():
    # Rule names with their indentation; EXIT lines stand where ENTER did.
    shape = []
    for line in trace_lines("linbus_native", "NcfParser", COMPLETE):
        indent = (len(line) - len(line.lstrip(" "))) // 2
        words = line.split()
        shape.append("  " * indent + (words[2] if words[1] == "ENTER" else "/"))
    assert shape == textwrap.dedent("""\
        ncf_file
          language_version
          /
          node_definition
            general_definition
              bitrate_definition
              /
            /
            diagnostic_definition
            /
            frame_definition
              single_frame
                frame_properties
                /
                signal_definition
                  signal_entry
                    signal_properties
                    /
                  /
                /
              /
              single_frame
                frame_properties
                /
              /
            /
            encoding_definition
              encoding_entry
                encoding_value
                /
                encoding_value
                /
                encoding_value
                /
                encoding_value
                /
                encoding_value
                /
              /
            /
            status_management
            /
            free_text
            /
          /
        /""").splitlines()


def test_minimal_sections_read_without_messages():
    f, messages = parse(HEADER + node(sections=SECTIONS))
    assert messages == []
    n = f.nodes[0]
    assert read_diagnostic(n) == (1, None, []) + NONE_AFTER_NAD
    assert (n.frames, n.encodings, read_status(n), n.free_text) == ([], [], ("E", []), None)

import pytest

import linbus_native as ln
from ncf_text import HEADER, SECTIONS, general, node, parse

# Two nodes that between them use every class; the texts below pick from it.
MOTORS = b"""node_capability_file;
LIN_language_version = "2.1";
node A {
  general {
    LIN_protocol_version = "it's 2.1"; supplier = 0x1E; function = -3; variant = 0;
    bitrate = 19.2 kbps; sends_wake_up_signal = yes; volt_range = 7, 18; conformance = "x";
  }
  diagnostic { NAD = 1; diagnostic_class = 2; P2_min = 50 ms; support_sid { 0xB0 }; }
  frames {
    publish Status {
      length = 4; min_period = 10 ms; event_triggered_frame = Evt;
      signals {
        S { size = 8; init_value = 5; offset = 0; }
        T { size = 16; init_value = { 1, 2 }; offset = 8; E1; }
      }
    }
    subscribe Control { length = 1; }
  }
  encoding {
    E1 {
      logical_value, 0, "off";
      logical_value, 1;
      physical_value, 0, 100, 0.5, -40, "deg";
      physical_value, 0, 1, 1.0, 0.3333333333;
      bcd_value;
    }
  }
  status_management { response_error = S; fault_state_signals = S, T; }
  free_text { "not shown" }
}
node B {
  general {
    LIN_protocol_version = "2.2"; supplier = 1; function = 2; variant = 3;
    bitrate = select { 9.6 kbps, 19.2 kbps, 20 kbps };
  }
  diagnostic { NAD = 1 to 5; }
  frames { }
  status_management { response_error = E; }
}
"""

PROPS_S = "NcfSignalProperties(size=8, offset=0, encoding_name=None)"
PROPS_T = "NcfSignalProperties(size=16, offset=8, encoding_name='E1')"

MOTORS_TEXTS = [
    (lambda f: f, "NcfFile(filename='motors.ncf', language_version='2.1', "
                  "nodes=[NcfNodeDef(name='A'), NcfNodeDef(name='B')])"),
    (lambda f: f.nodes[0], "NcfNodeDef(name='A')"),
    (lambda f: f.nodes[0].general, "NcfGeneralDef(protocol_version='it's 2.1', supplier_id=30, function_id=-3, "
                                   "variant_id=0)"),
    (lambda f: f.nodes[0].general.bitrate, "NcfBitrateDefinition(type='fixed', min_br=None, max_br=None, rates=[], "
                                           "fixed_rate=19.2)"),
    (lambda f: f.nodes[1].general.bitrate, "NcfBitrateDefinition(type='select', min_br=None, max_br=None, "
                                           "rates=[9.6, 19.2, 20.0], fixed_rate=None)"),
    (lambda f: f.nodes[0].diagnostic, "NcfDiagnosticDef(nad_lhs=1, nad_rhs=None)"),
    (lambda f: f.nodes[1].diagnostic, "NcfDiagnosticDef(nad_lhs=1, nad_rhs=5)"),
    (lambda f: f.nodes[0].frames[0], "NcfSingleFrame(kind='publish', name='Status')"),
    (lambda f: f.nodes[0].frames[1], "NcfSingleFrame(kind='subscribe', name='Control')"),
    (lambda f: f.nodes[0].frames[0].properties, "NcfFrameProperties(length=4)"),
    (lambda f: f.nodes[0].frames[0].signals[0], "NcfSignalDef(name='S', properties=" + PROPS_S + ")"),
    (lambda f: f.nodes[0].frames[0].signals[1], "NcfSignalDef(name='T', properties=" + PROPS_T + ")"),
    (lambda f: f.nodes[0].frames[0].signals[1].properties, PROPS_T),
    (lambda f: f.nodes[0].frames[0].signals[0].properties.init_value,
     "NcfInitValue(is_array=False, scalar=5, array_values=[])"),
    (lambda f: f.nodes[0].frames[0].signals[1].properties.init_value,
     "NcfInitValue(is_array=True, scalar=0, array_values=[1, 2])"),
    (lambda f: f.nodes[0].encodings[0], "NcfEncodingEntry(name='E1')"),
    (lambda f: f.nodes[0].encodings[0].values[0], "NcfEncodingValue(type='logical')"),
    (lambda f: f.nodes[0].encodings[0].values[4], "NcfEncodingValue(type='bcd')"),
    (lambda f: f.nodes[0].encodings[0].values[0].logical_value, "NcfLogicalValue(signal_value=0, text_info='off')"),
    (lambda f: f.nodes[0].encodings[0].values[1].logical_value, "NcfLogicalValue(signal_value=1, text_info=None)"),
    (lambda f: f.nodes[0].encodings[0].values[2].physical_range,
     "NcfPhysicalRange(min_value=0, max_value=100, scale=0.5, offset_val=-40)"),
    # Six digits here, where the bit rates keep every digit.
    (lambda f: f.nodes[0].encodings[0].values[3].physical_range,
     "NcfPhysicalRange(min_value=0, max_value=1, scale=1, offset_val=0.333333)"),
    (lambda f: f.nodes[0].status, "NcfStatusManagement(response_error='S')"),
]


@pytest.fixture(scope="module")
def motors():
    p = ln.NcfParser("motors.ncf", MOTORS)
    f = p.parse()
    assert p.get_diagnostics() == []
    return f


@pytest.mark.parametrize("pick, text", MOTORS_TEXTS, ids=[t[: t.index("(")] for _, t in MOTORS_TEXTS])
def test_through_a_parsed_file(motors, pick, text):
    obj = pick(motors)
    assert repr(obj) == text
    assert str(obj) == text


def test_file_without_nodes():
    f, _ = parse(HEADER)
    assert repr(f) == str(f) == "NcfFile(filename='', language_version='2.1', nodes=[])"


@pytest.mark.parametrize(
    "line6, text",
    [
        ("bitrate = 20 kbps;", "type='fixed', min_br=None, max_br=None, rates=[], fixed_rate=20.0"),
        ("bitrate = 10.417 kbps;", "type='fixed', min_br=None, max_br=None, rates=[], fixed_rate=10.417"),
        ("bitrate = 1e-05 kbps;", "type='fixed', min_br=None, max_br=None, rates=[], fixed_rate=1e-05"),
        ("bitrate = select { 19.2 kbps, 20.0 kbps, 0.3333333333 kbps };",
         "type='select', min_br=None, max_br=None, rates=[19.2, 20.0, 0.3333333333], fixed_rate=None"),
        ("bitrate = automatic min 1 kbps max 20 kbps;",
         "type='automatic', min_br=1.0, max_br=20.0, rates=[], fixed_rate=None"),
        ("bitrate = automatic;", "type='automatic', min_br=None, max_br=None, rates=[], fixed_rate=None"),
    ],
)
def test_bit_rates_are_python_floats(line6, text):
    f, messages = parse(HEADER + node(body=general(line6)))
    assert messages == []
    b = f.nodes[0].general.bitrate
    assert repr(b) == str(b) == "NcfBitrateDefinition(" + text + ")"


def encoded(literal):
    """A file whose language version and one logical value's text both hold
    the bytes of literal."""
    sections = ("diagnostic { NAD = 1; } frames { } encoding { E { logical_value, 0, \"" + literal + "\"; } }\n"
                "status_management { response_error = E; }\n")
    head = HEADER.replace('"2.1"', '"' + literal + '"')
    f, messages = parse((head + node(sections=sections)).encode("latin-1"))
    assert messages == []
    return f


@pytest.mark.parametrize(
    "literal, plain, optional",
    [
        ("it's", "it's", '"it\'s"'),
        ("say \\\"hi\\\"", 'say \\"hi\\"', "'say \\\\\"hi\\\\\"'"),
        ("it's \\\"x\\\"", 'it\'s \\"x\\"', "'it\\'s \\\\\"x\\\\\"'"),
        ("two\nlines\t", "two\nlines\t", "'two\\nlines\\t'"),
        ("Mot\xe9ur \x85", "Mot\xe9ur \x85", "'Mot\xe9ur \\x85'"),
    ],
    ids=["quote", "backslashes", "both-quotes", "control", "latin-1"],
)
def test_optional_string_is_quoted_by_python_a_plain_one_is_raw(literal, plain, optional):
    f = encoded(literal)
    assert f.language_version == f.nodes[0].encodings[0].values[0].logical_value.text_info == plain
    assert repr(f) == "NcfFile(filename='', language_version='" + plain + "', nodes=[NcfNodeDef(name='N1')])"
    logical = f.nodes[0].encodings[0].values[0].logical_value
    assert repr(logical) == str(logical) == "NcfLogicalValue(signal_value=0, text_info=" + optional + ")"


def test_replaced_nested_repr_shows_in_the_parent(motors, monkeypatch):
    monkeypatch.setattr(ln.NcfNodeDef, "__repr__", lambda n: "<" + n.name + ">")
    monkeypatch.setattr(ln.NcfSignalProperties, "__repr__", lambda p: "<%d bits>" % p.size)
    assert repr(motors).endswith("nodes=[<A>, <B>])")
    assert str(motors) == repr(motors)
    signal = motors.nodes[0].frames[0].signals[1]
    assert repr(signal) == str(signal) == "NcfSignalDef(name='T', properties=<16 bits>)"


def test_error_in_a_nested_repr_propagates(motors, monkeypatch):
    monkeypatch.setattr(ln.NcfNodeDef, "__repr__", lambda n: 1 / 0)
    with pytest.raises(ZeroDivisionError):
        repr(motors)
    monkeypatch.undo()
    assert repr(motors).startswith("NcfFile(filename='motors.ncf', ")


def test_invalid_utf8_in_a_name_raises_also_from_the_parent():
    f, _ = parse(HEADER.encode() + b"node \xe9 {\n" + (general() + SECTIONS).encode() + b"}\n")
    n = f.nodes[0]
    for obj in (n, f):
        with pytest.raises(UnicodeDecodeError):
            repr(obj)
        with pytest.raises(UnicodeDecodeError):
            str(obj)
    assert repr(n.general).startswith("NcfGeneralDef(protocol_version='2.1', ")


@pytest.mark.parametrize(
    "filename, source, text",
    [
        ("f.ncf", "\n\n   x", "Diagnostic(severity=<Severity.Error: 0>, file='f.ncf', line=3, column=4, "
                               "message='Expected node_capability_file, found 'x'')"),
        # Invalid UTF-8 is shown escaped: a diagnostic is always readable.
        (b"\xff.ncf", HEADER.encode() + b"\xe9", "Diagnostic(severity=<Severity.Error: 0>, file='\\xff.ncf', "
                                                 "line=3, column=1, message='Unexpected token at top level: "
                                                 "'\\xe9'')"),
    ],
)
def test_diagnostic(filename, source, text):
    p = ln.NcfParser(filename, source)
    p.parse()
    d = p.get_diagnostics()[0]
    assert repr(d) == str(d) == text

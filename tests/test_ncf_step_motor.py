import gc
import os

import pytest

import linbus_native as ln

PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "step_motor.ncf")


@pytest.fixture(scope="module")
def parsed():
    p = ln.NcfParser(PATH)
    return p.parse(), p.get_diagnostics()


@pytest.fixture
def motor(parsed):
    f, _ = parsed
    [node] = f.nodes
    return node


def test_reads_without_messages(parsed):
    f, diagnostics = parsed
    assert diagnostics == []
    assert (f.filename, f.language_version, [n.name for n in f.nodes]) == (PATH, "2.1", ["step_motor"])


def test_general(motor):
    g = motor.general
    assert (g.protocol_version, g.supplier_id, g.function_id, g.variant_id) == ("2.1", 5, 0x20, 1)
    b = g.bitrate
    assert (b.type, b.min_br, b.max_br, b.rates, b.fixed_rate) == ("automatic", 10.0, 20.0, [], None)
    assert g.sends_wake_up_signal is True
    assert (g.volt_from, g.volt_to, g.temp_from, g.temp_to, g.conformance) == (None,) * 5


def test_diagnostic(motor):
    d = motor.diagnostic
    assert (d.nad_lhs, d.nad_rhs, d.nad_list) == (1, 3, [])
    assert (d.diagnostic_class, d.p2_min, d.st_min) == (2, 100.0, 40.0)
    assert (d.n_as_timeout, d.n_cr_timeout, d.max_message_length) == (None, None, None)
    assert d.support_sids == [0xB0, 0xB2, 0xB7]


def signal_row(s):
    p = s.properties
    v = p.init_value
    return (s.name, p.size, p.offset, p.encoding_name, v.is_array, v.scalar, v.array_values)


def test_frames(motor):
    status, control = motor.frames
    assert (status.kind, status.name) == ("publish", "node_status")
    sp = status.properties
    assert (sp.length, sp.min_period, sp.max_period, sp.event_triggered_frame) == (4, 10, 100, None)
    assert [signal_row(s) for s in status.signals] == [
        ("state", 8, 0, None, False, 0, []),
        ("fault_state", 2, 9, "fault_enc", False, 0, []),
        ("error_bit", 1, 8, None, False, 0, []),
        ("angle", 16, 16, None, True, 0, [0x22, 0x11]),
    ]
    assert (control.kind, control.name) == ("subscribe", "control")
    cp = control.properties
    assert (cp.length, cp.min_period, cp.max_period, cp.event_triggered_frame) == (1, None, 100, None)
    assert [signal_row(s) for s in control.signals] == [("command", 8, 0, "position", False, 0, [])]


def test_encodings(motor):
    position, fault = motor.encodings
    assert position.name == "position"
    [physical] = position.values
    assert (physical.type, physical.logical_value) == ("physical", None)
    r = physical.physical_range
    assert (r.min_value, r.max_value, r.scale, r.offset_val, r.text_info) == (0, 199, 1.8, 0.0, "deg")
    assert fault.name == "fault_enc"
    assert [v.type for v in fault.values] == ["logical"] * 3
    assert [v.physical_range for v in fault.values] == [None] * 3
    logical = [(v.logical_value.signal_value, v.logical_value.text_info) for v in fault.values]
    assert logical == [(0, "no result"), (1, "failed"), (2, "passed")]


def test_status_and_free_text(motor):
    assert (motor.status.response_error, motor.status.fault_state_signals) == ("error_bit", ["fault_state"])
    assert motor.free_text == "step_motor signal values outside 0 - 199 are ignored"


def test_deep_view_keeps_the_whole_file_alive():
    f = ln.NcfParser(PATH).parse()
    text = f.nodes[0].encodings[1].values[2].logical_value
    init = f.nodes[0].frames[0].signals[3].properties.init_value
    del f
    gc.collect()
    assert (text.signal_value, text.text_info, init.array_values) == (2, "passed", [0x22, 0x11])

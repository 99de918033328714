import random

import linbus_native as ln
from ncf_text import HEADER, node

WORDS = [
    "node_capability_file", "LIN_language_version", "node", "general", "LIN_protocol_version", "supplier",
    "function", "variant", "bitrate", "automatic", "min", "max", "select", "kbps", "sends_wake_up_signal", "yes",
    "no", "volt_range", "temp_range", "conformance", "diagnostic", "NAD", "to", "diagnostic_class", "P2_min",
    "ST_min", "N_As_timeout", "N_Cr_timeout", "support_sid", "max_message_length", "ms", "frames", "publish",
    "subscribe", "length", "min_period", "max_period", "event_triggered_frame", "signals", "size", "init_value",
    "offset", "encoding", "logical_value", "physical_value", "bcd_value", "ascii_value", "status_management",
    "response_error", "fault_state_signals", "free_text", "{", "}", "=", ";", ",", "(", "[", "-", "+", "/*",
    "//", '"s"', '"\xe9', "\xe9", "name", "0x1F", "0x", "12", "-3", "1.5", "1e400", "2147483648", "\n",
]


def check(data):
    p = ln.NcfParser("", data)
    f = p.parse()
    for d in p.get_diagnostics():
        assert isinstance(d.message, str) and d.file == ""
        assert d.line >= 1 and d.column >= 1
    return f


def test_random_bytes_never_raise():
    rng = random.Random(20261216)
    for _ in range(20):
        check(bytes(rng.randrange(256) for _ in range(4096)))


def test_random_token_soup_never_raises():
    rng = random.Random(20261217)
    for _ in range(200):
        words = [rng.choice(WORDS) for _ in range(rng.randrange(1, 300))]
        check(" ".join(words).encode("latin-1"))


def test_every_prefix_of_a_node_parses():
    text = (HEADER + node() + node("N2")).encode()
    for end in range(len(text) + 1):
        check(text[:end])

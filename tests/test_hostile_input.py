"""Broken and mangled texts, parsed from Python: parse() never raises, and
every attribute, repr and diagnostic of the result can be read (a text that
is not valid UTF-8 may raise UnicodeDecodeError where it is read, nothing
else). The inputs are the fuzz seeds, cut at every byte and mutated, random
bytes and random token soups; and inputs whose parse time must grow linearly
with their size."""

import json
import pathlib
import random

import pytest

import canbus_native as cn
import linbus_native as ln
from child import output_of
from model_walk import read_everything
from ncf_text import HEADER, node

CORPUS = pathlib.Path(__file__).resolve().parent.parent / "fuzz" / "corpus"
DBC_SEEDS = sorted((CORPUS / "dbc").glob("*"))
NCF_SEEDS = sorted((CORPUS / "ncf").glob("*"))


def mutations(data, rng, count):
    """Byte flips, cut-outs, duplicated slices and spliced keywords."""
    pieces = [b'"', b"\\", b";", b":", b",", b"{", b"}", b"|", b"\n", b"/*", b"//", b"\xff", b"\xc3",
              b"BO_ ", b" SG_ ", b"BA_DEF_DEF_ ", b"node ", b"0x", b"-", b"1e400", b"99999999999999999999"]
    for _ in range(count):
        out = bytearray(data)
        for _ in range(rng.randint(1, 8)):
            at = rng.randrange(len(out) + 1)
            op = rng.randrange(4)
            if op == 0 and out:
                out[min(at, len(out) - 1)] = rng.randrange(256)
            elif op == 1:
                del out[at:at + rng.randint(1, 16)]
            elif op == 2:
                out[at:at] = out[at:at + rng.randint(1, 64)]
            else:
                out[at:at] = rng.choice(pieces)
        yield bytes(out)


def read_result(module_parser, data):
    # Without content the parser would open the named file.
    filename = "hostile.txt" if data else ""
    parser = module_parser(filename, data)
    doc = parser.parse()
    read_everything(doc)
    for d in parser.get_diagnostics():
        assert d.line >= 1 and d.column >= 1
        assert isinstance(d.message, str) and d.file == filename
        repr(d), d.severity
    return doc


def prefixes(data):
    return (data[:end] for end in range(len(data) + 1))


@pytest.mark.parametrize("seed", DBC_SEEDS, ids=lambda p: p.name)
def test_dbc_every_prefix(seed):
    data = seed.read_bytes()
    for end in range(len(data) + 1):
        read_result(cn.DbcParser, data[:end])


@pytest.mark.parametrize("seed", DBC_SEEDS, ids=lambda p: p.name)
def test_dbc_mutations(seed):
    rng = random.Random(seed.name)
    for data in mutations(seed.read_bytes(), rng, 300):
        read_result(cn.DbcParser, data)


NCF_WORDS = [
    "node_capability_file", "LIN_language_version", "node", "general", "LIN_protocol_version", "supplier",
    "function", "variant", "bitrate", "automatic", "min", "max", "select", "kbps", "sends_wake_up_signal", "yes",
    "no", "volt_range", "temp_range", "conformance", "diagnostic", "NAD", "to", "diagnostic_class", "P2_min",
    "ST_min", "N_As_timeout", "N_Cr_timeout", "support_sid", "max_message_length", "ms", "frames", "publish",
    "subscribe", "length", "min_period", "max_period", "event_triggered_frame", "signals", "size", "init_value",
    "offset", "encoding", "logical_value", "physical_value", "bcd_value", "ascii_value", "status_management",
    "response_error", "fault_state_signals", "free_text", "{", "}", "=", ";", ",", "(", "[", "-", "+", "/*",
    "//", '"s"', '"\xe9', "\xe9", "name", "0x1F", "0x", "12", "-3", "1.5", "1e400", "2147483648", "\n",
]


def random_bytes():
    rng = random.Random(20261216)
    return (bytes(rng.randrange(256) for _ in range(4096)) for _ in range(20))


def token_soups():
    rng = random.Random(20261217)
    for _ in range(200):
        words = [rng.choice(NCF_WORDS) for _ in range(rng.randrange(1, 300))]
        yield " ".join(words).encode("latin-1")


# Each row gives the inputs of one run.
NCF_INPUTS = [
    *[pytest.param(lambda seed=seed: prefixes(seed.read_bytes()), id=f"every prefix of {seed.name}")
      for seed in NCF_SEEDS],
    *[pytest.param(lambda seed=seed: mutations(seed.read_bytes(), random.Random(seed.name), 300),
                   id=f"mutations of {seed.name}") for seed in NCF_SEEDS],
    pytest.param(lambda: prefixes((HEADER + node() + node("N2")).encode()), id="every prefix of two nodes"),
    pytest.param(random_bytes, id="random bytes"),
    pytest.param(token_soups, id="random token soups"),
]


@pytest.mark.parametrize("inputs", NCF_INPUTS)
def test_ncf_hostile_inputs(inputs):
    for data in inputs():
        read_result(ln.NcfParser, data)


# The full seeds must stay valid texts, or the fuzzers start from noise.
def test_dbc_seed_is_valid():
    parser = cn.DbcParser("", (CORPUS / "dbc" / "full_database.dbc").read_bytes())
    doc = parser.parse()
    assert [d.message for d in parser.get_diagnostics()] == []
    assert [m.name for m in doc.messages] == ["EngineData", "ExtendedFrame", "Multiplexed"]


def test_ncf_seed_is_valid():
    parser = ln.NcfParser("", (CORPUS / "ncf" / "full_node.ncf").read_bytes())
    doc = parser.parse()
    assert [d.message for d in parser.get_diagnostics()] == []
    assert [n.name for n in doc.nodes] == ["window_lifter", "second_node"]


def many_attribute_defaults(n):
    # Each default finds the first definition of its name; a search through
    # every definition per default made this input take minutes.
    text = "".join(f'BA_DEF_ "a{i}" INT 0 1;\n' for i in range(n))
    text += "".join(f'BA_DEF_DEF_ "a{i}" {i};\n' for i in range(0, n, 2))
    text += 'BA_DEF_DEF_ "missing" 1;\n' * n

    def check(f, diagnostics):
        defs = f.attribute_definitions
        assert diagnostics == []
        assert [d.default_value for d in defs[:4]] == ["0", "", "2", ""]
        assert defs[-2].default_value == str(n - 2)
    return cn.DbcParser, text, check


def messages_inside_runs_of_signal_lines(n):
    # Lines that each hold a signal and a new message: no message may read
    # the text after it again to gather its signals.
    text = "BO_ 1 First: 8 Node\n" + "SG_ x BO_ 2 M: 8 N\n" * n

    def check(f, diagnostics):
        assert len(f.messages) == n + 1
        assert all(len(m.signals) == 1 for m in f.messages[:-1]) and f.messages[-1].signals == []
    return cn.DbcParser, text, check


def messages_on_one_line_without_newline(n):
    # Messages with a signal each, all on the last line: no newline follows
    # to end a look ahead.
    text = b'BO_ 1 M: 8 A SG_ S : 0|8@1+ (1,0) [0|0] "" B ' * n

    def check(f, diagnostics):
        assert len(f.messages) == n and all(len(m.signals) == 1 for m in f.messages)
    return cn.DbcParser, text, check


def unclosed_encoding_entries(n):
    # No encoding entry is closed: each ends at the next name, and none may
    # look ahead to a closing brace that only comes at the end.
    sections = ("diagnostic { NAD = 1; } frames { } encoding { " + "E{ bcd_value; X" * n
                + " } status_management { response_error = E; }\n")
    text = (HEADER + node(sections=sections)).encode()

    def check(f, diagnostics):
        encodings = f.nodes[0].encodings
        # The last X takes the section's closing brace as its own.
        assert [e.name for e in encodings[:3]] == ["E", "XE", "XE"] and len(encodings) == n + 1
        assert all(len(e.values) == 1 for e in encodings[:n]) and encodings[n].values == []
    return ln.NcfParser, text, check


# Name: (make, n). make(n) gives the parser class, the text and a check of the
# parsed document and its diagnostics (or None). n is large enough that the
# cost of a quadratic scan would dwarf the linear work.
LINEAR_TIME_INPUTS = {
    "many attribute defaults": (many_attribute_defaults, 25_000),
    "messages inside runs of signal lines": (messages_inside_runs_of_signal_lines, 50_000),
    "messages on one line without newline": (messages_on_one_line_without_newline, 25_000),
    "unclosed encoding entries": (unclosed_encoding_entries, 20_000),
}

# Linear growth gives about 4 from n to 4n, quadratic about 16.
GROWTH_LIMIT = 10

# Run in a subprocess, so that a quadratic parse is cut off by the timeout.
# The best of a few interleaved repeats takes out the noise of a loaded
# machine; the repeats stop once the growth is under the limit.
TIMING_SCRIPT = """
    import gc, json, sys, time
    import test_hostile_input as t
    make, n = t.LINEAR_TIME_INPUTS[sys.argv[1]]
    inputs = {size: make(size) for size in (n, 4 * n)}
    best = {n: float("inf"), 4 * n: float("inf")}
    for repeat in range(5):
        for size, (parser_class, text, check) in inputs.items():
            gc.collect()
            start = time.perf_counter()
            parser = parser_class("", text)
            doc = parser.parse()
            best[size] = min(best[size], time.perf_counter() - start)
            if repeat == 0 and size == 4 * n and check:
                check(doc, parser.get_diagnostics())
            del parser, doc
        if best[4 * n] < t.GROWTH_LIMIT * best[n]:
            break
    print(json.dumps([best[n], best[4 * n]]))
"""


@pytest.mark.parametrize("name", LINEAR_TIME_INPUTS)
def test_parse_time_grows_linearly(name):
    at_n, at_4n = json.loads(output_of(TIMING_SCRIPT, name, timeout=300))
    assert at_4n < GROWTH_LIMIT * at_n, f"{at_n:.4f} s at n, {at_4n:.4f} s at 4n"


def test_text_full_of_semicolons_parses_in_bounded_memory():
    # One logical value's text holds 20 M semicolons: nothing may be sized by
    # counting them. The result is the same with the trace on.
    output_of("""
        import resource, sys
        resource.setrlimit(resource.RLIMIT_AS, (3 << 30, 3 << 30))
        import linbus_native as ln
        from ncf_text import HEADER, node
        text_info = ";" * 20_000_000
        sections = ('diagnostic { NAD = 1; } frames { } encoding { E { logical_value, 0, "' + text_info
                    + '"; } } status_management { response_error = E; }\\n')
        text = (HEADER + node(sections=sections)).encode()
        results = []
        for traced in (False, True):
            p = ln.NcfParser("", text)
            p.set_trace(traced)
            f = p.parse()
            results.append((repr(f), [repr(d) for d in p.get_diagnostics()]))
        assert results[0] == results[1]
        assert results[0][1] == []
        assert f.nodes[0].encodings[0].values[0].logical_value.text_info == text_info
    """, timeout=60)

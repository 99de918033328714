"""Broken and mangled texts, parsed from Python: parse() never raises, and
every attribute, repr and diagnostic of the result can be read (a text that
is not valid UTF-8 may raise UnicodeDecodeError where it is read, nothing
else). The inputs are the fuzz seeds, cut at every byte and mutated."""

import pathlib
import random
import subprocess
import sys
import textwrap

import pytest

import canbus_native as cn
from model_walk import read_everything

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
    parser = module_parser("hostile.txt" if data else "", data)
    doc = parser.parse()
    read_everything(doc)
    for d in parser.get_diagnostics():
        assert d.line >= 1 and d.column >= 1
        repr(d), d.message, d.file, d.severity
    return doc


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


@pytest.fixture
def ln():
    import linbus_native
    return linbus_native


@pytest.mark.parametrize("seed", NCF_SEEDS, ids=lambda p: p.name)
def test_ncf_every_prefix(ln, seed):
    data = seed.read_bytes()
    for end in range(len(data) + 1):
        read_result(ln.NcfParser, data[:end])


@pytest.mark.parametrize("seed", NCF_SEEDS, ids=lambda p: p.name)
def test_ncf_mutations(ln, seed):
    rng = random.Random(seed.name)
    for data in mutations(seed.read_bytes(), rng, 300):
        read_result(ln.NcfParser, data)


# The full seeds must stay valid texts, or the fuzzers start from noise.
def test_dbc_seed_is_valid():
    parser = cn.DbcParser("", (CORPUS / "dbc" / "full_database.dbc").read_bytes())
    doc = parser.parse()
    assert [d.message for d in parser.get_diagnostics()] == []
    assert [m.name for m in doc.messages] == ["EngineData", "ExtendedFrame", "Multiplexed"]


def test_ncf_seed_is_valid(ln):
    parser = ln.NcfParser("", (CORPUS / "ncf" / "full_node.ncf").read_bytes())
    doc = parser.parse()
    assert [d.message for d in parser.get_diagnostics()] == []
    assert [n.name for n in doc.nodes] == ["window_lifter", "second_node"]


def test_many_attribute_defaults_take_linear_time():
    # Each default finds the first definition of its name; a search through
    # every definition per default made this input take minutes.
    code = textwrap.dedent("""
        import canbus_native as cn
        n = 100_000
        text = "".join(f'BA_DEF_ "a{i}" INT 0 1;\\n' for i in range(n))
        text += "".join(f'BA_DEF_DEF_ "a{i}" {i};\\n' for i in range(0, n, 2))
        text += 'BA_DEF_DEF_ "missing" 1;\\n' * n
        p = cn.DbcParser("", text)
        f = p.parse()
        defs = f.attribute_definitions
        assert p.get_diagnostics() == []
        assert [d.default_value for d in defs[:4]] == ["0", "", "2", ""]
        assert defs[-2].default_value == str(n - 2)
    """)
    subprocess.run([sys.executable, "-c", code], check=True, timeout=20)


LINEAR_SIGNAL_TEXTS = {
    # Lines that each hold a signal and a new message.
    "signal_and_message_lines": (
        'n = 200_000\n'
        'text = b"BO_ 1 First: 8 Node\\n" + b"SG_ x BO_ 2 M: 8 N\\n" * n\n'
        'messages, signals = n + 1, [1] * n + [0]\n', 20),
    # Messages with a signal each, all on the last line with no newline after it.
    "one_line_without_newline": (
        'n = 100_000\n'
        'text = b\'BO_ 1 M: 8 A SG_ S : 0|8@1+ (1,0) [0|0] "" B \' * n\n'
        'messages, signals = n, [1] * n\n', 3),
}


@pytest.mark.parametrize("case", LINEAR_SIGNAL_TEXTS)
def test_messages_inside_runs_of_signal_lines_take_linear_time(case):
    # No message may read the text after it again to gather its signals.
    setup, timeout = LINEAR_SIGNAL_TEXTS[case]
    code = setup + textwrap.dedent("""
        import canbus_native as cn
        p = cn.DbcParser("", text)
        f = p.parse()
        assert len(f.messages) == messages
        assert [len(m.signals) for m in f.messages] == signals
    """)
    subprocess.run([sys.executable, "-c", code], check=True, timeout=timeout)


def test_unclosed_encoding_entries_take_linear_time():
    # No encoding entry is closed: each ends at the next name, and none may
    # look ahead to a closing brace that only comes at the end.
    code = textwrap.dedent("""
        import linbus_native as ln
        from ncf_text import HEADER, node
        n = 80_000
        sections = ("diagnostic { NAD = 1; } frames { } encoding { " + "E{ bcd_value; X" * n
                    + " } status_management { response_error = E; }\\n")
        p = ln.NcfParser("", (HEADER + node(sections=sections)).encode())
        f = p.parse()
        encodings = f.nodes[0].encodings
        # The last X takes the section's closing brace as its own.
        assert [e.name for e in encodings[:3]] == ["E", "XE", "XE"] and len(encodings) == n + 1
        assert all(len(e.values) == 1 for e in encodings[:n]) and encodings[n].values == []
    """)
    subprocess.run([sys.executable, "-c", code], check=True, timeout=10, cwd=pathlib.Path(__file__).parent)


def test_text_full_of_semicolons_parses_in_bounded_memory():
    # One logical value's text holds 20 M semicolons: nothing may be sized by
    # counting them. The result is the same with the trace on.
    code = textwrap.dedent("""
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
    """)
    subprocess.run([sys.executable, "-c", code], check=True, timeout=60, cwd=pathlib.Path(__file__).parent,
                   stdout=subprocess.DEVNULL)

"""Bytes of 0x80 and above inside words follow the process's LC_CTYPE: letters
under a Latin-1 locale, Unknown tokens under C. Each locale runs in a
subprocess of its own, since setlocale is process-wide."""

import json

import pytest

from child import run_child
from ncf_text import HEADER, SECTIONS, general

# Word, and the offset of its first byte of 0x80 or above. UTF-8 for "ê" and
# "µ" is C3 AA and C2 B5: all four are letters in Latin-1, and the names read
# back as text. The longer words put the byte on either side of the lexer's
# 16-byte steps.
WORDS = [
    pytest.param(b"\xc3\xaa", 0, id="starts the word"),
    pytest.param(b"A\xc3\xaaB", 1, id="inside a short word"),
    pytest.param(b"_9\xc2\xb5", 2, id="after underscore and digit"),
    pytest.param(b"A" * 15 + b"\xc3\xaaZ", 15, id="last byte of the first 16"),
    pytest.param(b"A" * 16 + b"\xc3\xaaZ", 16, id="first byte after 16"),
    pytest.param(b"A" * 20 + b"\xc2\xb5" + b"Z" * 20, 20, id="inside a 42-byte word"),
]

LATIN1_LOCALES = ["de_DE.ISO-8859-1", "de_DE.iso88591", "de_DE", "en_US.ISO-8859-1", "en_US"]

SCRIPT = """
    import json, locale, sys
    for name in sys.argv[1:]:
        try:
            locale.setlocale(locale.LC_CTYPE, name)
        except locale.Error:
            continue
        if name == "C" or locale.nl_langinfo(locale.CODESET) == "ISO-8859-1":
            break
    else:
        sys.exit(3)
    import canbus_native, linbus_native
    results = []
    for kind, hex_text in json.load(sys.stdin):
        cls = canbus_native.DbcParser if kind == "dbc" else linbus_native.NcfParser
        p = cls("", bytes.fromhex(hex_text))
        f = p.parse()
        try:
            names = f.nodes if kind == "dbc" else [n.name for n in f.nodes]
        except UnicodeDecodeError:
            names = None
        results.append({"names": names, "diagnostics": [[d.line, d.column] for d in p.get_diagnostics()]})
    print(json.dumps(results))
"""


def dbc_line(word):
    return b"BU_: " + word + b"\n"


def ncf_node(word):
    # The node name stands at line 3, from column 6.
    return HEADER.encode() + b"node " + word + b" {\n" + general().encode() + SECTIONS.encode() + b"}\n"


def texts():
    return [(kind, make(p.values[0]).hex()) for p in WORDS for kind, make in (("dbc", dbc_line), ("ncf", ncf_node))]


@pytest.fixture(scope="module", params=["C", "Latin-1"])
def scanned(request):
    names = ["C"] if request.param == "C" else LATIN1_LOCALES
    r = run_child(SCRIPT, *names, input=json.dumps(texts()))
    if r.returncode == 3:
        pytest.skip("no Latin-1 locale installed")
    assert r.returncode == 0, r.stderr
    results = json.loads(r.stdout)
    by_text = {(kind, text): result for (kind, text), result in zip(texts(), results)}
    return request.param, by_text


@pytest.mark.parametrize("word, at", WORDS)
def test_high_bytes_in_words_follow_the_character_locale(scanned, word, at):
    locale_name, by_text = scanned
    dbc = by_text["dbc", dbc_line(word).hex()]
    ncf = by_text["ncf", ncf_node(word).hex()]
    if locale_name == "Latin-1":
        # One word, read whole.
        assert dbc == {"names": [word.decode()], "diagnostics": []}
        assert ncf == {"names": [word.decode()], "diagnostics": []}
    else:
        # The word ends before the byte, which is an Unknown token of its own.
        prefix = word[:at].decode()
        assert dbc["names"] == ([prefix] if prefix else [])
        assert dbc["diagnostics"][0] == [1, 6 + at]
        # A node takes any token as its name, so a lone Unknown byte too (not
        # readable as UTF-8); the complaint comes after the name.
        name = word[:at] or word[:1]
        assert ncf["names"] == ([prefix] if prefix else None)
        assert ncf["diagnostics"][0] == [3, 6 + len(name)]

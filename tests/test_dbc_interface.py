import gc
import random

import pytest

import canbus_native as cn
from child import run_child


def parse(text, filename=""):
    p = cn.DbcParser(filename, text)
    return p, p.parse()


def test_module_doc_and_registration_order():
    assert cn.__doc__ == "C++ DBC Parser extension for Python"
    names = [n for n in vars(cn) if not n.startswith("_")]
    assert names == [
        "Diagnostic", "ValueDescription", "ValueTable", "Signal", "Message", "Comment",
        "AttributeDefinition", "AttributeValue", "EnvironmentVariable", "SignalGroup",
        "SignalExtendedValueType", "MessageTransmitter", "DbcFile", "DbcParser",
    ]


def test_empty_parser():
    p = cn.DbcParser()
    assert p.get_diagnostics() == []
    f = p.parse()
    assert (f.filename, f.version, f.nodes, f.messages) == ("", "", [], [])
    assert p.get_diagnostics() == []


def test_content_wins_over_missing_file():
    p = cn.DbcParser(filename="/no/such/file.dbc", content="BU_ X")
    f = p.parse()
    assert f.filename == "/no/such/file.dbc"
    [d] = p.get_diagnostics()
    assert (d.file, d.line, d.column) == ("/no/such/file.dbc", 1, 5)
    assert d.message == "Expected ':' after BU_ (got 'X')"


def test_keyword_and_positional_arguments_agree():
    text = 'VERSION "7"'
    assert cn.DbcParser(content=text).parse().version == "7"
    assert cn.DbcParser("", text).parse().version == "7"
    assert cn.DbcParser(b"", b'VERSION "8"').parse().version == "8"
    assert cn.DbcParser("", bytearray(b'VERSION "9"')).parse().version == "9"
    with pytest.raises(TypeError):
        cn.DbcParser(None, text)


def test_reads_named_file(tmp_path):
    path = tmp_path / "a.dbc"
    path.write_bytes(b'VERSION "x"\r\nBU_: N1 N2\r\n')
    p = cn.DbcParser(str(path))
    f = p.parse()
    assert (f.filename, f.version, f.nodes) == (str(path), "x", ["N1", "N2"])


# A name holding a NUL names no file, though the part before the NUL names
# a readable one; the message writes the NUL as \x00. A name given as bytes
# need not be UTF-8: the message writes such bytes as \xNN.
@pytest.mark.parametrize("name, shown", [
    ("/no/such/file.dbc", "/no/such/file.dbc"),
    (".", "."),
    ("readable.dbc\0.txt", "readable.dbc\\x00.txt"),
    (b"/no/such/\xff-\xc3.dbc", "/no/such/\\xff-\\xc3.dbc"),
    (b"/no/such/\xc3\xa9.dbc", "/no/such/\u00e9.dbc"),
])
def test_unreadable_file_raises(name, shown, tmp_path, monkeypatch):
    (tmp_path / "readable.dbc").write_text('BU_: A')
    monkeypatch.chdir(tmp_path)
    with pytest.raises(RuntimeError) as err:
        cn.DbcParser(name)
    assert str(err.value) == "Cannot open file " + shown


def test_diagnostic_class():
    with pytest.raises(TypeError, match=r"canbus_native.Diagnostic: No constructor defined!"):
        cn.Diagnostic()
    p, _ = parse("x")
    [d] = p.get_diagnostics()
    assert d.severity == cn.Diagnostic.Severity.Error == cn.Diagnostic.Error
    assert repr(cn.Diagnostic.Error) == "<Severity.Error: 0>"
    assert [int(v) for v in cn.Diagnostic.Severity.__members__.values()] == [0, 1, 2]
    with pytest.raises(AttributeError):
        d.line = 3
    with pytest.raises(AttributeError):
        d.extra = 1


def test_get_diagnostics_returns_fresh_copies():
    p, _ = parse("x y")
    a, b = p.get_diagnostics(), p.get_diagnostics()
    assert a is not b and a[0] is not b[0]
    assert (a[0].message, a[0].line, a[0].column) == (b[0].message, b[0].line, b[0].column)
    del p
    gc.collect()
    assert a[0].message == "Unexpected token at top-level: x"


def test_invalid_utf8_in_diagnostic_is_escaped():
    p, _ = parse(b"\xc2")
    [d] = p.get_diagnostics()
    assert d.message == "Unexpected token at top-level: \\xc2"
    p, _ = parse("ä")
    assert [d.message for d in p.get_diagnostics()] == ["Unexpected token at top-level: \\xc3"]


def test_model_objects_are_read_only_and_default_constructed():
    s = cn.Signal()
    assert (s.sign, s.factor, s.receivers, s.multiplexer_indicator) == ("+", 1.0, [], "")
    with pytest.raises(AttributeError):
        s.name = "x"
    with pytest.raises(AttributeError):
        s.extra = 1
    assert cn.Comment().type == cn.Comment.Type.Generic
    none = getattr(cn.AttributeDefinition.ObjectType, "None")
    assert cn.AttributeDefinition().object_type == none == cn.AttributeDefinition.ObjectType(7)
    assert cn.AttributeValue().object_type == cn.AttributeValue.ObjectType.__members__["None"]
    assert cn.DbcFile().messages == []
    assert not hasattr(cn.DbcFile(), "baudrate")


def test_enumerations():
    c = cn.Comment()
    assert c.type == cn.Comment.Type.Generic
    assert c.type is not cn.Comment.Type.Generic
    assert c.type != 4 and int(c.type) == 4
    assert cn.Comment.Message == cn.Comment.Type.Message == cn.Comment.Type(1)
    assert cn.Message is not cn.Comment.Message
    assert cn.AttributeDefinition.ObjectType.Node != cn.AttributeValue.ObjectType.Node
    assert cn.AttributeValue.NodeBoRel == cn.AttributeValue.ObjectType(6)
    assert str(cn.Comment.Type.EnvVar) == "Type.EnvVar"


def test_set_trace_argument_conversion():
    p = cn.DbcParser()
    p.set_trace(1)
    p.set_trace(None)
    with pytest.raises(TypeError):
        p.set_trace("yes")
    with pytest.raises(TypeError):
        p.set_trace(enable=True)


def test_second_parse_returns_only_filename_and_lexer_diagnostics():
    p = cn.DbcParser("f.dbc", 'BU_: A;\n"open')
    first = p.parse()
    assert first.nodes == ["A"]
    second = p.parse()
    assert second is not first
    assert (second.filename, second.nodes) == ("f.dbc", [])
    assert [d.message for d in p.get_diagnostics()] == ["Unterminated string literal"]


def test_locale_does_not_change_numbers():
    r = run_child("""
        import locale, sys
        try:
            locale.setlocale(locale.LC_ALL, "de_DE.UTF-8")
        except locale.Error:
            sys.exit(3)
        import canbus_native as cn
        p = cn.DbcParser(content='BS_: 500 : 1,2\\nBA_DEF_ "a" FLOAT 1.5 2.5e3;')
        [d] = p.parse().attribute_definitions
        assert p.get_diagnostics() == []
        print(d.min, d.max, locale.localeconv()["decimal_point"])
    """)
    if r.returncode == 3:
        pytest.skip("no German locale installed")
    assert r.returncode == 0, r.stderr
    assert r.stdout.split() == ["1.5", "2500.0", ","]


def test_random_bytes_never_raise():
    rng = random.Random(20261215)
    for _ in range(20):
        data = bytes(rng.randrange(256) for _ in range(4096))
        p = cn.DbcParser("", data)
        p.parse()
        for d in p.get_diagnostics():
            assert isinstance(d.message, str) and isinstance(d.file, str)
            repr(d)

import gc

import pytest

import linbus_native as ln
from child import output_of, run_child
from ncf_text import HEADER, SECTIONS, general, node, parse

MODEL_CLASSES = [
    "NcfInitValue", "NcfBitrateDefinition", "NcfGeneralDef", "NcfDiagnosticDef", "NcfSignalProperties",
    "NcfSignalDef", "NcfFrameProperties", "NcfSingleFrame", "NcfLogicalValue", "NcfPhysicalRange",
    "NcfEncodingValue", "NcfEncodingEntry", "NcfStatusManagement", "NcfNodeDef", "NcfFile",
]


def test_module_doc_and_registration_order():
    assert ln.__doc__ == "C++ NCF Parser extension for Python"
    names = [n for n in vars(ln) if not n.startswith("_")]
    assert names == ["Diagnostic"] + MODEL_CLASSES + ["NcfParser"]


@pytest.mark.parametrize("name", ["Diagnostic"] + MODEL_CLASSES)
def test_no_class_but_the_parser_can_be_constructed(name):
    cls = getattr(ln, name)
    for args in ((), (1,), ("x", "y")):
        with pytest.raises(TypeError, match=f"^linbus_native.{name}: No constructor defined!$"):
            cls(*args)


def test_empty_parser():
    p = ln.NcfParser()
    assert p.get_diagnostics() == []
    f = p.parse()
    assert (f.filename, f.language_version, f.nodes) == ("", "<EOF>", [])
    assert len(p.get_diagnostics()) == 6


def test_content_wins_over_missing_file():
    p = ln.NcfParser(filename="/no/such/file.ncf", content=HEADER)
    f = p.parse()
    assert (f.filename, f.language_version) == ("/no/such/file.ncf", "2.1")
    p = ln.NcfParser("/no/such/file.ncf", "x")
    p.parse()
    assert {d.file for d in p.get_diagnostics()} == {"/no/such/file.ncf"}


def test_argument_forms():
    assert ln.NcfParser(content=HEADER).parse().language_version == "2.1"
    assert ln.NcfParser("", HEADER).parse().language_version == "2.1"
    assert ln.NcfParser(b"", HEADER.encode()).parse().language_version == "2.1"
    assert ln.NcfParser("", bytearray(HEADER.encode())).parse().language_version == "2.1"
    for bad in ((None, HEADER), ("", None), ("", 5)):
        with pytest.raises(TypeError):
            ln.NcfParser(*bad)


def test_reads_named_file_with_byte_order_mark_and_crlf(tmp_path):
    path = tmp_path / "node.ncf"
    path.write_bytes(b"\xef\xbb\xbf" + (HEADER + node()).replace("\n", "\r\n").encode())
    p = ln.NcfParser(str(path))
    f = p.parse()
    assert p.get_diagnostics() == []
    assert (f.filename, f.language_version, [n.name for n in f.nodes]) == (str(path), "2.1", ["N1"])


# A name holding a NUL names no file, though the part before the NUL names
# a readable one; the message writes the NUL as \x00. A name given as bytes
# need not be UTF-8: the message writes such bytes as \xNN.
@pytest.mark.parametrize("name, shown", [
    ("/no/such/file.ncf", "/no/such/file.ncf"),
    (".", "."),
    ("readable.ncf\0.txt", "readable.ncf\\x00.txt"),
    (b"/no/such/\xff-\xc3.ncf", "/no/such/\\xff-\\xc3.ncf"),
    (b"/no/such/\xc3\xa9.ncf", "/no/such/\u00e9.ncf"),
])
def test_unreadable_file_raises(name, shown, tmp_path, monkeypatch):
    (tmp_path / "readable.ncf").write_text(HEADER)
    monkeypatch.chdir(tmp_path)
    with pytest.raises(RuntimeError) as err:
        ln.NcfParser(name)
    assert str(err.value) == "Cannot open file " + shown


def sample():
    body = general("bitrate = select { 9.6 kbps, 19.2 kbps }; volt_range = 7, 18;")
    return ln.NcfParser("", HEADER + node("A", body) + node("B")).parse()


def test_member_objects_are_views_that_keep_their_parents_alive():
    f = sample()
    n = f.nodes[0]
    assert n.general is n.general
    assert n.general.bitrate is n.general.bitrate
    a, b = f.nodes, f.nodes
    assert a is not b and a[0] is b[0]
    g = f.nodes[0].general
    bitrate = g.bitrate
    del f, n, a, b, g
    gc.collect()
    assert (bitrate.type, bitrate.rates) == ("select", [9.6, 19.2])


def test_optionals_and_value_lists():
    f = sample()
    g = f.nodes[0].general
    assert (g.volt_from, g.volt_to, g.temp_from, g.conformance) == (7.0, 18.0, None, None)
    assert type(g.volt_from) is float and type(g.supplier_id) is int
    assert g.bitrate.fixed_rate is None and f.nodes[1].general.bitrate.fixed_rate == 19.2
    rates = g.bitrate.rates
    rates.append(1.0)
    assert g.bitrate.rates == [9.6, 19.2]
    assert f.nodes[0].free_text is None


def test_attributes_are_read_only():
    f = sample()
    g = f.nodes[0].general
    for obj, attr in ((f, "nodes"), (g, "supplier_id"), (g, "bitrate"), (g.bitrate, "rates"), (g, "volt_from")):
        with pytest.raises(AttributeError):
            setattr(obj, attr, None)
        with pytest.raises(AttributeError):
            delattr(obj, attr)
    with pytest.raises(AttributeError):
        g.extra = 1


def test_diagnostic_class():
    p = ln.NcfParser("f.ncf", "x")
    p.parse()
    d = p.get_diagnostics()[0]
    assert type(d) is ln.Diagnostic
    assert (d.severity, d.file, d.line, d.column) == (ln.Diagnostic.Error, "f.ncf", 1, 1)
    assert d.severity == ln.Diagnostic.Severity.Error == ln.Diagnostic.Severity(0)
    assert repr(ln.Diagnostic.Error) == "<Severity.Error: 0>"
    with pytest.raises(AttributeError):
        d.line = 3


def test_get_diagnostics_returns_fresh_copies():
    p = ln.NcfParser("", "x")
    p.parse()
    a, b = p.get_diagnostics(), p.get_diagnostics()
    assert a is not b and a[0] is not b[0]
    del p
    gc.collect()
    assert a[0].message == "Expected node_capability_file, found 'x'"


def test_set_trace_argument_conversion():
    p = ln.NcfParser()
    p.set_trace(1)
    p.set_trace(None)
    with pytest.raises(TypeError):
        p.set_trace("yes")
    with pytest.raises(TypeError):
        p.set_trace(enable=True)


def test_string_literals_are_read_as_latin1():
    latin1 = (HEADER + node('"Mot\xe9ur"')).encode("latin-1")
    assert parse(latin1)[0].nodes[0].name == "Mot\xe9ur"
    # A str reaches the lexer as UTF-8, so its literal is converted again.
    assert parse(HEADER + node('"\xe9"'))[0].nodes[0].name == "\xc3\xa9"


def test_raw_names_may_not_decode_but_diagnostics_always_do():
    f, messages = parse(HEADER.encode() + b"node \xe9 {\n" + (general() + SECTIONS).encode() + b"}\n\xff")
    n = f.nodes[0]
    with pytest.raises(UnicodeDecodeError):
        n.name
    assert n.general.supplier_id == 30
    assert messages == [(10, 1, "Unexpected token at top level: '\\xff'")]


def test_trace_lines_nest_by_rule():
    out = output_of("""
        import linbus_native as ln
        from ncf_text import HEADER, node
        ln.NcfParser("", HEADER + node()).parse()  # tracing off: silent
        p = ln.NcfParser("", HEADER + node())
        p.set_trace(True)
        p.parse()
    """)
    assert out.splitlines() == [
        "[TRACE] ENTER ncf_file at 1:1 ('node_capability_file')",
        "  [TRACE] ENTER language_version at 2:1 ('LIN_language_version')",
        "  [TRACE] EXIT at 3:1 ('node')",
        "  [TRACE] ENTER node_definition at 3:1 ('node')",
        "    [TRACE] ENTER general_definition at 4:1 ('general')",
        "      [TRACE] ENTER bitrate_definition at 6:11 ('19.2')",
        "      [TRACE] EXIT at 6:20 (';')",
        "    [TRACE] EXIT at 8:1 ('diagnostic')",
        "    [TRACE] ENTER diagnostic_definition at 8:1 ('diagnostic')",
        "    [TRACE] EXIT at 8:25 ('frames')",
        "    [TRACE] ENTER frame_definition at 8:25 ('frames')",
        "    [TRACE] EXIT at 8:36 ('status_management')",
        "    [TRACE] ENTER status_management at 8:36 ('status_management')",
        "    [TRACE] EXIT at 9:1 ('}')",
        "  [TRACE] EXIT at 10:1 ('<EOF>')",
        "[TRACE] EXIT at 10:1 ('<EOF>')",
    ]


def test_trace_shows_string_tokens_converted_without_quotes():
    lines = output_of("""
        import linbus_native as ln
        p = ln.NcfParser("", b'"caf\\xe9"')
        p.set_trace(True)
        p.parse()
    """).splitlines()
    assert lines[0] == "[TRACE] ENTER ncf_file at 1:1 ('caf\xe9')"
    assert lines[-1] == "[TRACE] EXIT at 1:7 ('<EOF>')"


@pytest.mark.parametrize("order", [("canbus_native", "linbus_native"), ("linbus_native", "canbus_native")])
def test_both_modules_import_into_one_interpreter(order):
    out = output_of(f"""
        import importlib
        first, second = (importlib.import_module(name) for name in {order!r})
        import canbus_native as cn, linbus_native as ln
        assert cn.Diagnostic is not ln.Diagnostic
        p = cn.DbcParser("", "x")
        p.parse()
        [d] = p.get_diagnostics()
        assert type(d) is cn.Diagnostic and d.severity == cn.Diagnostic.Error
        q = ln.NcfParser("", "")
        q.parse()
        e = q.get_diagnostics()[0]
        assert type(e) is ln.Diagnostic and e.severity == ln.Diagnostic.Severity.Error
        # Two Severity classes: a value equals only values of its own class.
        assert not cn.Diagnostic.Error == ln.Diagnostic.Error and cn.Diagnostic.Error != ln.Diagnostic.Error
        assert len({{cn.Diagnostic.Error, ln.Diagnostic.Error, cn.Diagnostic.Severity(0)}}) == 2
        print(d.message, "|", e.message)
    """)
    assert out.strip() == "Unexpected token at top-level: x | Expected node_capability_file, found '<EOF>'"


def test_numbers_do_not_depend_on_the_locale():
    r = run_child("""
        import locale, sys
        try:
            locale.setlocale(locale.LC_ALL, "de_DE.UTF-8")
        except locale.Error:
            sys.exit(3)
        from ncf_text import HEADER, SECTIONS, general, node, parse
        f, messages = parse(HEADER + node(body=general("bitrate = 19.2 kbps; volt_range = 0x1F, 1.5e1;")))
        assert messages == [], messages
        g = f.nodes[0].general
        print(g.bitrate.fixed_rate, g.volt_from, g.volt_to, locale.localeconv()["decimal_point"])
    """)
    if r.returncode == 3:
        pytest.skip("no German locale installed")
    assert r.returncode == 0, r.stderr
    assert r.stdout.split() == ["19.2", "31.0", "15.0", ","]

import pytest

import canbus_native as cn
from child import output_of
from tracing import trace_lines


def diags(text):
    p = cn.DbcParser("", text)
    f = p.parse()
    return f, [(d.line, d.column, d.message) for d in p.get_diagnostics()]


@pytest.mark.parametrize(
    "text, expected",
    [
        ("", []),
        ("// only a comment\n  /* and a block */ \n", []),
        (";;;", []),
        ("VERSION", [(1, 8, "Expected version string after VERSION")]),
        ("VERSION 12 BU_: A", [(1, 9, "Expected version string after VERSION"),
                               (1, 9, "Unexpected token at top-level: 12")]),
        ("NS_ BS_:", [(1, 5, "Expected ':' after NS_ (got 'BS_')")]),
        ("BS_: 500\nBU_: A", [(2, 1, "Expected ':' after baudrate (got 'BU_')"),
                             (2, 1, "Expected ',' after btr1 (got 'BU_')")]),
        ("BS_: 123456789012345678901 : 1,2",
         [(1, 6, "Numeric value out of range or invalid: 123456789012345678901")]),
        ("BU_: Gateway, Engine", [(1, 13, "Unexpected token at top-level: ,")]),
        ("SG_ CAT_DEF_ ENVVAR_DATA_ INT BU_SG_REL_", [(1, 1, "Unexpected token at top-level: SG_")]),
        ('x "abc', [(1, 1, "Unexpected token at top-level: x"), (1, 3, "Unterminated string literal")]),
        ('"abc\nx', [(1, 1, "Unexpected token at top-level: abc\nx"), (1, 1, "Unterminated string literal")]),
    ],
)
def test_diagnostics(text, expected):
    assert diags(text)[1] == expected


def test_lexer_diagnostics_come_last():
    _, d = diags('CM_ "never closed\nx')
    assert d[-1] == (1, 5, "Unterminated string literal")


def test_header_statements():
    f, d = diags('VERSION "1.0"\nVERSION ""\nNS_ : NS_DESC_ CM_ BA_DEF_ VAL_ SIG_GROUP_ BS_: 500 : 12,34\n'
                 "BU_: Gateway Engine Brake;\nBU_: More\n")
    assert d == []
    assert f.version == ""
    assert f.new_symbols == ["NS_DESC_", "CM_", "BA_DEF_", "VAL_", "SIG_GROUP_"]
    assert f.nodes == ["Gateway", "Engine", "Brake", "More"]


def test_recovery_skips_statements_outside_the_set():
    text = "junk BA_DEF_REL_ BU_SG_REL_ \"A\" INT 0 10;\nBU_: N\n"
    _, d = diags(text)
    assert d == [(1, 1, "Unexpected token at top-level: junk")]
    f, _ = diags(text)
    assert f.nodes == ["N"]


def trace_of(text):
    return trace_lines("canbus_native", "DbcParser", text)


def test_trace_lines():
    assert trace_of('VERSION "1"\nBU_: A') == [
        "[TRACE] Top-level: VERSION at 1:1 ('VERSION')",
        "[TRACE] ENTER parseVersion at 1:1 ('VERSION')",
        "[TRACE] EXIT at 2:1 ('BU_')",
        "[TRACE] Top-level: BU_ at 2:1 ('BU_')",
        "[TRACE] ENTER parseNodes at 2:1 ('BU_')",
        "[TRACE] EXIT at 2:7 ('<EOF>')",
    ]


def test_trace_of_stray_tokens_and_raw_string_text():
    assert trace_of('; x "s"') == [
        "[TRACE] Top-level: ; at 1:1 (';')",
        "[TRACE] Top-level: x at 1:3 ('x')",
    ]
    assert trace_of('VERSION "a b"')[-1] == "[TRACE] EXIT at 1:14 ('<EOF>')"
    assert trace_of('VERSION "a b" ;')[-2] == "[TRACE] EXIT at 1:15 (';')"


def test_no_trace_unless_enabled():
    code = "import canbus_native as cn; cn.DbcParser('', 'VERSION \"1\" BU_: A').parse()"
    assert output_of(code) == ""

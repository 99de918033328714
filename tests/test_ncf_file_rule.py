import pytest

import linbus_native as ln
from ncf_text import HEADER, node, parse


def messages(p):
    return [(d.line, d.column, d.message) for d in p.get_diagnostics()]


EMPTY_INPUT = [
    (1, 1, "Expected node_capability_file, found '<EOF>'"),
    (1, 1, "Expected ;, found '<EOF>'"),
    (1, 1, "Expected LIN_language_version, found '<EOF>'"),
    (1, 1, "Expected =, found '<EOF>'"),
    (1, 1, "Expected string literal"),
    (1, 1, "Expected ;, found '<EOF>'"),
]


@pytest.mark.parametrize(
    "text, version, node_names, messages",
    [
        ("", "<EOF>", [], EMPTY_INPUT),
        ("\ufeff", "<EOF>", [], EMPTY_INPUT),
        (HEADER, "2.1", [], []),
        ("\ufeff" + HEADER + node(), "2.1", ["N1"], []),
        # No header: the node keyword becomes the version and the block is lost.
        ("node N1 { }", "node", [], [
            (1, 1, "Expected node_capability_file, found 'node'"),
            (1, 1, "Expected ;, found 'node'"),
            (1, 1, "Expected LIN_language_version, found 'node'"),
            (1, 1, "Expected =, found 'node'"),
            (1, 1, "Expected string literal"),
            (1, 6, "Expected ;, found 'N1'"),
            (1, 6, "Unexpected token at top level: 'N1'"),
        ]),
        ("node_capability_file;\nnode N1 { }", "node", [], [
            (2, 1, "Expected LIN_language_version, found 'node'"),
            (2, 1, "Expected =, found 'node'"),
            (2, 1, "Expected string literal"),
            (2, 6, "Expected ;, found 'N1'"),
            (2, 6, "Unexpected token at top level: 'N1'"),
        ]),
        ('LIN_language_version = "2.0";\n' + node(), "2.0", ["N1"], [
            (1, 1, "Expected node_capability_file, found 'LIN_language_version'"),
            (1, 1, "Expected ;, found 'LIN_language_version'"),
        ]),
        ("node_capability_file; LIN_language_version = 2.1;", "2.1", [], [(1, 46, "Expected string literal")]),
        # Nothing after a stray token is scanned, not even an open string.
        (HEADER + node("A") + node("B") + 'node_capability_file; node C { "open', "2.1", ["A", "B"],
         [(17, 1, "Unexpected token at top level: 'node_capability_file'")]),
        (HEADER + "}", "2.1", [], [(3, 1, "Unexpected token at top level: '}'")]),
        # The lexer's messages come after the parser's, whatever their place.
        ('node_capability_file; LIN_language_version = "2.1\n;\n', "2.1\n;\n", [], [
            (3, 1, "Expected ;, found '<EOF>'"),
            (1, 46, "Unterminated string literal"),
        ]),
    ],
)
def test_file_rule(text, version, node_names, messages):
    f, got = parse(text)
    assert f.language_version == version
    assert [n.name for n in f.nodes] == node_names
    assert got == messages


def test_second_parse_starts_at_end_of_input():
    p = ln.NcfParser("f.ncf", 'node_capability_file; LIN_language_version = "open')
    first = p.parse()
    assert first.language_version == "open"
    unterminated = (1, 46, "Unterminated string literal")
    assert messages(p) == [(1, 51, "Expected ;, found '<EOF>'"), unterminated]
    second = p.parse()
    assert second is not first
    assert (second.filename, second.language_version, second.nodes) == ("f.ncf", "<EOF>", [])
    # The lexer's list is never cleared, so its message comes again.
    assert messages(p) == [(1, 51, m) for _, _, m in EMPTY_INPUT] + [unterminated]

"""Builders of node capability texts with a fixed line layout, so that tests
can state message positions: the header is lines 1-2, "node N1 {" line 3,
"general {" line 4, its first four entries line 5, the line under test 6,
the general section's closing brace line 7, the other sections from line 8."""

import linbus_native as ln

HEADER = 'node_capability_file;\nLIN_language_version = "2.1";\n'
ENTRIES = '  LIN_protocol_version = "2.1"; supplier = 0x1E; function = 1; variant = 0;\n'
SECTIONS = "diagnostic { NAD = 1; } frames { } status_management { response_error = E; }\n"


def general(line6="bitrate = 19.2 kbps;"):
    return "general {\n" + ENTRIES + line6 + "\n}\n"


def node(name="N1", body=None, sections=SECTIONS):
    return "node " + name + " {\n" + (general() if body is None else body) + sections + "}\n"


def parse(text, filename=""):
    p = ln.NcfParser(filename, text)
    f = p.parse()
    return f, [(d.line, d.column, d.message) for d in p.get_diagnostics()]

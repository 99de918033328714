"""Trace lines go to the C++ standard output stream, which pytest cannot
capture in-process: each helper call parses in a fresh interpreter."""

from child import output_of

_SCRIPT = """
import importlib, sys
module, parser, text = sys.argv[1:]
p = getattr(importlib.import_module(module), parser)("", text)
p.set_trace(True)
p.parse()
"""


def trace_lines(module, parser, text):
    return output_of(_SCRIPT, module, parser, text).splitlines()

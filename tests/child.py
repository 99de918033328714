"""Runs a script in a child interpreter, so that a crash or a hang fails
one test instead of ending the run."""

import os
import subprocess
import sys
import textwrap

TESTS = os.path.dirname(os.path.abspath(__file__))


def run_child(script, *args, timeout=120, input=None):
    """This interpreter on script (dedented) with args and input as its
    standard input, in the environment of this run, so that the child imports
    the modules under test; it can import the tests' helpers too."""
    path = os.pathsep.join(p for p in (TESTS, os.environ.get("PYTHONPATH")) if p)
    return subprocess.run([sys.executable, "-c", textwrap.dedent(script), *args], capture_output=True, text=True,
                          timeout=timeout, input=input, env=dict(os.environ, PYTHONPATH=path))


def output_of(script, *args, timeout=120):
    """The standard output of run_child, which must have exited cleanly."""
    r = run_child(script, *args, timeout=timeout)
    assert r.returncode == 0, r.stderr
    return r.stdout

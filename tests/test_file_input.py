"""A named file read while signals arrive: the constructor reads with the
interpreter lock held, so a FIFO without writer blocks it. A signal whose
handler raises ends the read with that exception; one whose handler returns
lets the open and the reads go on; one whose handler initialises the same
object keeps that value, and the __init__ it interrupted raises TypeError.
Each case runs in a child process, with a timeout, in a FIFO of its own."""

import os

import pytest

from child import run_child

# (class, the FIFO's text, what is read of the parse, its value, another
# text and its value)
PARSERS = {
    "canbus_native": ("DbcParser", "BU_: A B", "parser.parse().nodes", "['A', 'B']", "BU_: H", "['H']"),
    "linbus_native": ("NcfParser", 'node_capability_file; LIN_language_version = "2.1";',
                      "parser.parse().language_version", "'2.1'",
                      'node_capability_file; LIN_language_version = "2.2";', "'2.2'"),
}

READ_FIFO = """
import os, signal, subprocess, sys, time
import {module} as m

fifo, case = sys.argv[1], sys.argv[2]
calls = []

class Stop(Exception):
    pass

def stop(*args):
    raise Stop()

def count(*args):
    calls.append(time.monotonic())

if case == "raising handler":
    signal.signal(signal.SIGALRM, stop)
    signal.setitimer(signal.ITIMER_REAL, 0.3)
elif case == "Ctrl-C":
    subprocess.Popen(["sh", "-c", f"sleep 0.3; kill -INT {{os.getpid()}}"])
elif case == "handler initialises the object":
    # The handler's __init__ finishes first and keeps the object; the one
    # it interrupted then raises, once its writer came.
    parser = m.{parser}.__new__(m.{parser})
    signal.signal(signal.SIGALRM, lambda *args: parser.__init__("", {other!r}))
    signal.setitimer(signal.ITIMER_REAL, 0.1)
    subprocess.Popen([sys.executable, "-c", "import sys, time; time.sleep(0.4); open(sys.argv[1], 'w').write(sys.argv[2])",
                      fifo, {text!r}])
    try:
        parser.__init__(fifo)
    except TypeError as e:
        print(type(e).__name__, str(e) == f"{module}.{parser}.__init__: the object was initialised while this call ran")
    parser.__init__("", {text!r})
    print(repr({result}))
    del parser
    sys.exit(0)
else:
    # The writer opens the FIFO after some ticks and writes the text in two
    # parts, a few ticks apart: both the open and a read are interrupted.
    signal.signal(signal.SIGALRM, count)
    signal.setitimer(signal.ITIMER_REAL, 0.1, 0.1)
    text = {text!r}.encode()
    subprocess.Popen([sys.executable, "-c", "import sys, time; time.sleep(0.5); f = open(sys.argv[1], 'wb'); "
                      "f.write(sys.argv[2].encode()); f.flush(); time.sleep(0.5); f.write(sys.argv[3].encode())",
                      fifo, {text!r}[:4], {text!r}[4:]])
parser = None
try:
    parser = m.{parser}(fifo)
    signal.setitimer(signal.ITIMER_REAL, 0)
    print(repr({result}), len(calls) >= 5)
except BaseException as e:
    print(type(e).__name__, parser)
"""


@pytest.mark.parametrize("case, expected", [
    ("raising handler", "Stop None\n"),
    ("Ctrl-C", "KeyboardInterrupt None\n"),
    ("returning handler", "{value} True\n"),
    # A second __init__ is ignored, as for every class.
    ("handler initialises the object", "TypeError True\n{other_value}\n"),
])
@pytest.mark.parametrize("module", sorted(PARSERS))
def test_a_signal_during_a_blocking_read(module, case, expected, tmp_path):
    parser, text, result, value, other, other_value = PARSERS[module]
    fifo = tmp_path / "fifo"
    os.mkfifo(fifo)
    script = READ_FIFO.format(module=module, parser=parser, text=text, result=result, other=other)
    out = run_child(script, str(fifo), case, timeout=60)
    assert (out.returncode, out.stdout) == (0, expected.format(value=value, other_value=other_value)), out.stderr

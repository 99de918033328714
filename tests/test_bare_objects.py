"""Objects made by X.__new__(X) alone, whose C++ value was never constructed:
every attribute, method, __repr__ and __str__ of them raises TypeError and
reads nothing. Each case runs in a child interpreter, so that a crash fails
the test instead of ending the run."""

import json
import subprocess
import sys
import textwrap

import pytest

import canbus_native as cn
import linbus_native as ln

CLASSES = [(m.__name__, name) for m in (cn, ln) for name, value in vars(m).items() if isinstance(value, type)]

# Calls every function the class defines on a bare object, twice: a read
# that allocated a value for it would let the second round read garbage.
TOUCH_EVERYTHING = """
import importlib, json, sys
cls = getattr(importlib.import_module(sys.argv[1]), sys.argv[2])
bare = cls.__new__(cls)
calls = {}
for name, attr in vars(cls).items():
    if isinstance(attr, property):
        calls[name] = lambda attr=attr: attr.fget(bare)
    elif callable(attr) and not isinstance(attr, type) and name not in ("__init__", "_pybind11_conduit_v1_"):
        args = (True,) if name == "set_trace" else ()
        calls[name] = lambda name=name, args=args: getattr(bare, name)(*args)
if "__repr__" in vars(cls):
    calls["repr()"], calls["str()"] = lambda: repr(bare), lambda: str(bare)
results = {}
for _ in range(2):
    for name, call in calls.items():
        try:
            call()
            results[name] = "returned"
        except Exception as e:
            results[name] = type(e).__name__
print(json.dumps(results))
"""


def run_child(script, *args):
    return subprocess.run([sys.executable, "-c", textwrap.dedent(script), *args], capture_output=True, text=True,
                          timeout=60)


@pytest.mark.parametrize("module, name", CLASSES, ids=[f"{m}.{n}" for m, n in CLASSES])
def test_every_function_of_a_bare_object_raises_type_error(module, name):
    r = run_child(TOUCH_EVERYTHING, module, name)
    assert r.returncode == 0, r.stderr
    results = json.loads(r.stdout)
    assert results and results == dict.fromkeys(results, "TypeError")
    if name.endswith("Parser"):
        assert {"parse", "set_trace", "get_diagnostics"} <= results.keys()
    else:
        assert {"__repr__", "__str__", "repr()", "str()"} <= results.keys()


@pytest.mark.parametrize("code", [
    # A bare object of another class, or of the other module's Diagnostic,
    # which pybind11 would otherwise load as this module's one.
    "cn.DbcFile.messages.fget(cn.Signal.__new__(cn.Signal))",
    "cn.Message.name.fget(cn.DbcParser.__new__(cn.DbcParser))",
    "ln.Diagnostic.line.fget(cn.Diagnostic.__new__(cn.Diagnostic))",
    "cn.Diagnostic.message.fget(ln.Diagnostic.__new__(ln.Diagnostic))",
    # A Python subclass reaches the value by another road than the class.
    "Sub = type('Sub', (cn.Signal,), {}); Sub.__new__(Sub).name",
    "Sub = type('Sub', (cn.DbcParser,), {}); Sub.__new__(Sub).parse()",
    "repr(type('Sub', (cn.Message,), {}).__new__(type('Sub', (cn.Message,), {})))",
], ids=["other class", "parser as model", "ln reads cn", "cn reads ln", "subclass getter", "subclass parser",
        "subclass repr"])
def test_bare_objects_are_refused_on_every_road(code):
    r = run_child(f"""
        import canbus_native as cn, linbus_native as ln
        try:
            {code}
        except TypeError:
            print("TypeError")
    """)
    assert (r.returncode, r.stdout) == (0, "TypeError\n"), r.stderr


def test_init_after_new_makes_a_usable_object():
    r = run_child("""
        import canbus_native as cn
        s = cn.Signal.__new__(cn.Signal)
        s.__init__()
        p = cn.DbcParser.__new__(cn.DbcParser)
        p.__init__("", "BU_: A")
        print(s.sign, s.factor, p.parse().nodes)
    """)
    assert (r.returncode, r.stdout) == (0, "+ 1.0 ['A']\n"), r.stderr

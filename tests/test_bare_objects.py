"""Python objects whose C++ value would not be one of their class's type:
objects made by X.__new__(X) alone, whose value was never constructed (every
attribute, method, __repr__ and __str__ of them raises TypeError and reads
nothing), and objects whose __class__ is assigned (refused). Each case runs
in a child interpreter, so that a crash fails the test instead of ending the
run."""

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


# (object, target class). pybind11 would let each assignment pass, both
# classes having one instance layout, and then read and destroy the object's
# C++ value as one of the target's type.
CLASS_ASSIGNMENTS = [
    ("cn.Message()", "cn.DbcFile"),
    ("cn.ValueDescription()", "cn.DbcFile"),
    ("cn.DbcParser('', 'BO_ 1 M: 8 A')", "cn.Message"),
    ("cn.Message()", "ln.NcfFile"),
    ("ln.NcfParser('', NCF).parse()", "ln.NcfNodeDef"),
    ("ln.NcfParser('', NCF).parse().nodes[0]", "cn.Signal"),
    ("ln.NcfParser('', NCF)", "cn.DbcParser"),
    ("diagnostic(cn.DbcParser('', 'x'))", "ln.Diagnostic"),
    ("diagnostic(ln.NcfParser('', ''))", "cn.Message"),
    ("cn.Comment().type", "cn.AttributeValue.ObjectType"),
    ("cn.Comment().type", "cn.DbcFile"),
    ("cn.Diagnostic.Error", "ln.Diagnostic.Severity"),
    # Two Python subclasses, whose layouts Python finds alike.
    ("SignalSub()", "SignalAndMessage"),
]

# Tries every road to the assignment, then uses the object and destroys it.
ASSIGN_CLASS = """
import gc, sys
import canbus_native as cn, linbus_native as ln

NCF = 'node_capability_file; LIN_language_version = "2.1"; node N { general { LIN_protocol_version = "2.1"; } }'

def diagnostic(parser):
    parser.parse()
    return parser.get_diagnostics()[0]

class SignalSub(cn.Signal):
    pass

class SignalAndMessage(cn.Signal, cn.Message):
    def __init__(self):
        cn.Signal.__init__(self)
        cn.Message.__init__(self)

obj, target = eval(sys.argv[1]), eval(sys.argv[2])
cls, text = type(obj), repr(obj)

def assign():
    obj.__class__ = target

roads = [assign, lambda: object.__setattr__(obj, "__class__", target), lambda: delattr(obj, "__class__")]
for road in roads:
    try:
        road()
        print("assigned")
    except TypeError as e:
        assert str(e) == f"__class__ assignment is not supported for {cls.__module__}.{cls.__qualname__} objects", e
        print("TypeError")
# Past the class's own attribute, the interpreter's setter itself refuses a
# class of the modules: each frees its objects with a function of its own.
if target.__module__ in ("canbus_native", "linbus_native"):
    try:
        object.__dict__["__class__"].__set__(obj, target)
        print("assigned")
    except TypeError:
        print("TypeError")
else:
    print("TypeError")
assert type(obj) is cls and obj.__class__ is cls and isinstance(obj, cls) and repr(obj) == text
if hasattr(obj, "parse"):
    obj.parse(), obj.get_diagnostics()
else:
    [getattr(obj, name) for c in cls.__mro__ for name, a in vars(c).items() if isinstance(a, property)]
del obj
gc.collect()
print("done")
"""


@pytest.mark.parametrize("obj, target", CLASS_ASSIGNMENTS, ids=[f"{o} -> {t}" for o, t in CLASS_ASSIGNMENTS])
def test_class_assignment_is_refused_and_the_object_stays_usable(obj, target):
    r = run_child(ASSIGN_CLASS, obj, target)
    assert (r.returncode, r.stdout) == (0, "TypeError\n" * 4 + "done\n"), r.stderr

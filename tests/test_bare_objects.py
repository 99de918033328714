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
    # Python subclasses of two classes.
    ("SignalSub()", "MessageSub"),
    ("MessageSub()", "cn.Signal"),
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

class MessageSub(cn.Message):
    pass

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
# Past the class's own attribute, the interpreter's setter itself refuses:
# each class of the modules frees its objects with a function of its own, and
# Python subclasses of two of them differ in their layout.
try:
    object.__dict__["__class__"].__set__(obj, target)
    print("assigned")
except TypeError:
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


# Each builds a class with two bound bases, or changes the bound base of a
# class or the way its bases are checked, on another road; each is refused
# with TypeError, and the subclasses made before still work.
TWO_BOUND_BASES = {
    "class statement": "class X(cn.Signal, cn.Message): pass",
    "type()": "type('X', (cn.DbcParser, cn.Message), {})",
    "two modules": "class X(cn.Signal, ln.NcfFile): pass",
    "both Diagnostic classes": "class X(cn.Diagnostic, ln.Diagnostic): pass",
    "enumeration and class": "class X(cn.Comment.Type, cn.Signal): pass",
    "through subclasses": "class X(SignalSub, MessageSub): pass",
    "past __init_subclass__": "class X(Hook, cn.Signal, cn.Message): pass",
    "types.new_class": "types.new_class('X', (cn.Signal, cn.Message))",
    "type.__new__": "type.__new__(type(cn.Signal), 'X', (cn.Signal, cn.Message), {})",
    "__bases__": "SignalSub.__bases__ = (cn.Signal, cn.Message)",
    "__bases__ for another bound class": "SignalSub.__bases__ = (cn.Message,)",
    "type's __bases__ setter": "type.__dict__['__bases__'].__set__(SignalSub, (Hook, cn.Signal, cn.Message))",
    "a subclass of the metaclass": "class Meta(type(cn.Signal)): pass",
    "the metaclass's mro": "type(cn.Signal).mro = lambda cls: [cls, cn.Message, object]",
    "another metaclass": "SignalSub.__class__ = type(cn.Signal).__base__",
    "object's __class__ setter": "object.__dict__['__class__'].__set__(SignalSub, type(cn.Signal).__base__)",
}

BUILD_TWO_BOUND_BASES = """
import sys, types
import canbus_native as cn, linbus_native as ln

class SignalSub(cn.Signal):
    pass

class MessageSub(cn.Message):
    pass

hooked = []

class Hook:
    def __init_subclass__(cls):
        hooked.append(cls)

try:
    exec(sys.argv[1])
    print("made")
except TypeError as e:
    print(str(e))
assert not hooked and SignalSub.__bases__ == (cn.Signal,) and type(SignalSub) is type(cn.Signal)
assert (SignalSub().name, MessageSub().id) == ("", 0)
"""


@pytest.mark.parametrize("code", TWO_BOUND_BASES.values(), ids=TWO_BOUND_BASES.keys())
def test_no_class_has_two_bound_bases(code):
    r = run_child(BUILD_TWO_BOUND_BASES, code)
    assert r.returncode == 0 and r.stdout.count("\n") == 1 and r.stdout != "made\n", (r.stdout, r.stderr)
    if code.startswith("class X") or "('X'" in code:
        assert r.stdout.endswith(": a class can derive from one bound class only\n"), r.stdout


def test_a_class_names_the_bound_bases_it_is_refused_for():
    with pytest.raises(TypeError) as e:
        type("Both", (cn.Signal, ln.NcfFile, cn.Message), {})
    assert str(e.value) == ("Both derives from canbus_native.Signal, linbus_native.NcfFile and canbus_native.Message: "
                            "a class can derive from one bound class only")


def test_subclasses_with_one_bound_base_work_as_before():
    hooked = []

    class Mixin:
        def __init_subclass__(cls):
            hooked.append(cls.__name__)

    class A(Mixin, cn.Signal):
        __slots__ = ("extra",)

    class B(cn.Signal):
        pass

    class C(A, B):
        pass

    c = C()
    c.extra = 1
    assert hooked == ["A", "C"] and (c.name, c.extra) == ("", 1)
    assert repr(c) == repr(cn.Signal())
    B.__bases__ = (Mixin, cn.Signal)
    assert isinstance(B(), Mixin)


ENUMS = sorted({(m.__name__, f"{name}.{inner}") for m in (cn, ln) for name, cls in vars(m).items()
                if isinstance(cls, type) for inner, nested in vars(cls).items()
                if isinstance(nested, type) and not inner.startswith("__")})

# Every read of a bare enumeration object, each twice: a read that allocated
# a value for it would let the second one read garbage.
READ_BARE_ENUM = """
import functools, importlib, pickle, sys
cls = functools.reduce(getattr, sys.argv[2].split("."), importlib.import_module(sys.argv[1]))
member = next(iter(cls.__members__.values()))
bare = cls.__new__(cls)
reads = {"int": int, "index": lambda b: [0][b:], "repr": repr, "str": str, "format": "{}".format, "hash": hash,
         "name": lambda b: b.name, "value": lambda b: b.value, "==": lambda b: b == member,
         "!=": lambda b: member != b, "pickle": pickle.dumps}
for _ in range(2):
    for read, call in reads.items():
        try:
            print(read, "returned", call(bare))
        except TypeError as e:
            assert str(e) == f"{cls.__module__}.{cls.__qualname__}: the object was made by __new__ alone and holds no value", e
# Members and values made from numbers are untouched.
assert cls(int(member)) == member and pickle.loads(pickle.dumps(member)) == member and member.value == int(member)
print("done")
"""


@pytest.mark.parametrize("module, name", ENUMS, ids=[f"{m}.{n}" for m, n in ENUMS])
def test_every_read_of_a_bare_enumeration_object_raises_type_error(module, name):
    r = run_child(READ_BARE_ENUM, module, name)
    assert (r.returncode, r.stdout) == (0, "done\n"), r.stderr + r.stdout

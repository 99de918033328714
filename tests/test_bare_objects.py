"""Python objects whose C++ value would not be one of their class's type:
objects made by X.__new__(X) alone, whose value was never constructed (every
attribute, method, __repr__ and __str__ of them raises TypeError and reads
nothing), objects whose __class__ is assigned (refused), objects of another
class given as self to any function the modules made (refused, also when
they pose through pybind11's conduit or share a layout), enumeration texts,
which come from the registration and not from a dict Python code can
change, and pickling, which must never build an object of pybind11's base
class. Each case runs in a child interpreter, so that a crash fails the test
instead of ending the run."""

import copyreg
import functools
import inspect
import json
import pickle
import sys

import pytest

import canbus_native as cn
import linbus_native as ln
from child import output_of, run_child
from model_walk import classes_of

CLASSES = [(m.__name__, name) for m in (cn, ln) for name in classes_of(m) if "." not in name]
ENUMS = sorted((m.__name__, name) for m in (cn, ln) for name in classes_of(m) if "." in name)

# Calls every function the class defines on a bare object, twice: a read
# that allocated a value for it would let the second round read garbage.
TOUCH_EVERYTHING = """
import ctypes, importlib, json, sys
cls = getattr(importlib.import_module(sys.argv[1]), sys.argv[2])
new_capsule = ctypes.pythonapi.PyCapsule_New
new_capsule.restype, new_capsule.argtypes = ctypes.py_object, [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_void_p]
CAPSULE = new_capsule(id(cls), b"St9type_info", None)
bare = cls.__new__(cls)
calls = {}
for name, attr in vars(cls).items():
    if isinstance(attr, property):
        calls[name] = lambda attr=attr: attr.fget(bare)
    elif callable(attr) and not isinstance(attr, type) and name not in ("__init__", "__setstate__"):
        args = {"set_trace": (True,), "_pybind11_conduit_v1_": (b"", CAPSULE, b"raw_pointer_ephemeral")}.get(name, ())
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
    assert {"_pybind11_conduit_v1_", "__reduce__"} <= results.keys()


# Calls every function of the class (methods, property getters, the getters
# of static properties, descriptors' __get__) with a self of its own (the
# class, for a static property) and then with each foreign object. An unrelated class carries an __entries dict
# that empties itself when read, as pybind11's own enumeration functions
# would. Prints what each call gave: "returned", the first line of a
# TypeError, or another exception's name.
FOREIGN_SELF = """
import datetime, functools, importlib, json, sys
from model_walk import one_of_each_class
from samples import SAMPLES
import canbus_native as cn, linbus_native as ln
module, name = sys.argv[1:]
m = importlib.import_module(module)
cls = functools.reduce(getattr, name.split("."), m)
other = ln if m is cn else cn
parser, text = SAMPLES[module]
found = one_of_each_class(getattr(m, parser)("", text))
entries = {}

class Unrelated:
    pass

setattr(Unrelated, "__entries", entries)

class Empties:
    def __eq__(self, other):
        entries.clear()
        return True

    __hash__ = object.__hash__

foreign = {"object()": object, "int": lambda: 5, "unrelated": Unrelated,
           "other module's member": lambda: other.Diagnostic.Severity.Warning,
           "another bound class": lambda: next(v for c, v in found.items() if c not in (cls, m.Diagnostic.Severity)),
           "the class": lambda: cls}
own = found[cls]
member = own if hasattr(cls, "__members__") else None
ARGS = {"set_trace": (True,), "__eq__": (member,), "__ne__": (member,), "__setstate__": (1,),
        "_pybind11_conduit_v1_": (b"", datetime.datetime_CAPI, b"raw_pointer_ephemeral"),
        "__init__": (1,) if member is not None else ("", "") if cls.__name__ == parser else ()}
calls = {}
for n, attr in vars(cls).items():
    if isinstance(attr, property):
        calls[f"{n}.fget"] = (attr.fget, (), type(attr).__name__ == "pybind11_static_property")
    elif type(attr).__name__ == "getset_descriptor":
        calls[f"{n}.__get__"] = (attr.__get__, (), False)
    elif callable(attr) and not isinstance(attr, (type, cls)):
        calls[n] = (attr, ARGS.get(n, ()), False)
results = {}
for n, (function, args, of_class) in calls.items():
    # A static property's getter is given the class: that is its own.
    others = [(kind, make) for kind, make in foreign.items() if not (of_class and kind == "the class")]
    for kind, make in [("own", lambda: cls if of_class else own)] + others:
        entries.clear()
        entries["k" * 4000] = (Empties(), None)
        try:
            function(make(), *args)
            results[f"{n} {kind}"] = "returned"
        except TypeError as e:
            results[f"{n} {kind}"] = str(e).split("\\n")[0]
        except Exception as e:
            results[f"{n} {kind}"] = type(e).__name__
print(json.dumps(results))
"""

# The binding layer's TypeError for a wrong self, and the interpreter's for
# its own descriptors (an __init__ without constructor, __class__). A static
# property's getter (an enumeration's __doc__ and __members__) names its
# enumeration and offers no signature.
REFUSED_SELF = ("incompatible function arguments", "called with invalid or missing `self` argument", "descriptor '")
STATIC_PROPERTY_REFUSAL = "{}.{} is read from the class or a subclass of it only"


@pytest.mark.parametrize("module, name", CLASSES + ENUMS, ids=[f"{m}.{n}" for m, n in CLASSES + ENUMS])
def test_every_function_of_a_class_refuses_a_foreign_self(module, name):
    r = run_child(FOREIGN_SELF, module, name)
    assert r.returncode == 0, r.stderr
    results = json.loads(r.stdout)
    own = {key for key in results if key.endswith(" own")}
    static = {key: STATIC_PROPERTY_REFUSAL.format(f"{module}.{name}", key.split(".")[0])
              for key in results.keys() - own if key.split(" ")[0] in ("__doc__.fget", "__members__.fget")}
    refused = {key: got == static[key] if key in static else any(text in got for text in REFUSED_SELF)
               for key, got in results.items()}
    assert own and not any(refused[key] for key in own), {key: results[key] for key in own}
    assert all(refused[key] for key in results.keys() - own), {k: v for k, v in results.items() if k not in own}
    assert {"__reduce__ int", "_pybind11_conduit_v1_ int"} <= results.keys()
    assert bool(static) == ((module, name) in ENUMS)


# Every function that the modules made and that is still alive, found by
# the collector (the ones pybind11 made and the modules replaced among
# them), refuses what no class of theirs is laid out for: an object, a
# number, a class, an instance of a bytes subclass (which pybind11's __doc__
# of an enumeration would read as a type).
LIVE_FUNCTIONS = """
import gc, json
import canbus_native, linbus_native

class B(bytes):
    pass

setattr(B, "__entries", {})
functions = [f for f in gc.get_objects() if type(f).__name__ == "builtin_function_or_method"
             and type(f.__self__).__name__.startswith("pybind11_detail_function_record")]
results = {}
for f in functions:
    for given in (B(b"A" * 400), object(), 5, int, canbus_native.Signal, linbus_native.NcfFile):
        try:
            f(given)
            results[f.__name__] = "returned"
        except TypeError:
            results.setdefault(f.__name__, "TypeError")
print(json.dumps([len(functions), results]))
"""


def test_every_live_function_of_the_modules_refuses_a_foreign_self():
    r = run_child(LIVE_FUNCTIONS)
    assert r.returncode == 0, r.stderr
    count, results = json.loads(r.stdout)
    assert count > 300 and {"__doc__", "__members__", "__repr__", "_pybind11_conduit_v1_"} & results.keys()
    assert results == dict.fromkeys(results, "TypeError")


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


# A class's name need not be UTF-8 (a lone surrogate): such a class is made
# and its bases can be assigned, and each refusal names it as Python shows
# it. Prints each road's result.
NAME_NOT_UTF8 = """
import json
import canbus_native as cn

def outcome(road):
    try:
        road()
        return "done"
    except TypeError as e:
        return str(e)

Z = type("Z", (cn.Signal,), {"__qualname__": "\\udcff"})
# Past the interpreter's own test of the layout (see CHANGE_THE_BOUND_BASE).
K = type("K", (cn.Signal.__mro__[1],), {})
W = type("W", (K, cn.Message), {"__qualname__": "\\udcfd"})
roads = {
    "made": lambda: Z(),
    "__bases__ kept": lambda: setattr(Z, "__bases__", (type("Mixin", (), {"__slots__": ()}), cn.Signal)),
    "__bases__ refused": lambda: setattr(W, "__bases__", (K, cn.Signal)),
    "two bound bases": lambda: type("Y", (Z, cn.Message), {"__qualname__": "\\udcfe"}),
    "bare object": lambda: Z.__new__(Z).name,
}
print(json.dumps({road: outcome(call) for road, call in roads.items()}))
"""


def test_a_class_whose_name_is_not_utf8_is_made_and_named_in_refusals():
    r = run_child(NAME_NOT_UTF8)
    assert r.returncode == 0, r.stderr
    assert json.loads(r.stdout) == {
        "made": "done",
        "__bases__ kept": "done",
        "__bases__ refused": "\udcfd derives from canbus_native.Message: its bases cannot change that to "
                             "canbus_native.Signal",
        "two bound bases": "\udcfe derives from canbus_native.Signal and canbus_native.Message: a class can derive "
                           "from one bound class only",
        "bare object": "__main__.\udcff: the object was made by __new__ alone and holds no value",
    }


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


# Every read of a bare enumeration object, each twice: a read that allocated
# a value for it would let the second one read garbage.
READ_BARE_ENUM = """
import copy, functools, importlib, pickle, sys
cls = functools.reduce(getattr, sys.argv[2].split("."), importlib.import_module(sys.argv[1]))
member = next(iter(cls.__members__.values()))
bare = cls.__new__(cls)
reads = {"int": int, "index": lambda b: [0][b:], "repr": repr, "str": str, "format": "{}".format, "hash": hash,
         "name": lambda b: b.name, "value": lambda b: b.value, "==": lambda b: b == member,
         "!=": lambda b: member != b, "pickle": pickle.dumps, "pickle 0": lambda b: pickle.dumps(b, 0),
         "copy": copy.copy, "conduit": lambda b: b._pybind11_conduit_v1_(b"", None, b"raw_pointer_ephemeral")}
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


# Pickling, copying and reducing one object of every class: at every
# protocol as from protocol 2 on, where an enumeration member round-trips and
# any other object raises TypeError. Below protocol 2 the interpreter's own
# reduction would build an object of pybind11's base class, which aborts.
PICKLE_EVERY_CLASS = """
import copy, copyreg, importlib, json, pickle, sys
from model_walk import one_of_each_class
from samples import SAMPLES
m = importlib.import_module(sys.argv[1])
parser, text = SAMPLES[m.__name__]
found = one_of_each_class(getattr(m, parser)("", text))
roads = {f"pickle {p}": lambda v, p=p: pickle.loads(pickle.dumps(v, p)) for p in range(pickle.HIGHEST_PROTOCOL + 1)}
roads.update({f"__reduce_ex__({p})": lambda v, p=p: v.__reduce_ex__(p) for p in range(pickle.HIGHEST_PROTOCOL + 1)})
roads.update({"__reduce__": lambda v: v.__reduce__(), "copy": copy.copy, "deepcopy": copy.deepcopy})
results = {}
for cls, value in found.items():
    for road, call in roads.items():
        try:
            got = call(value)
            reduction = (copyreg.__newobj__, (cls,), int(value), None, None)
            assert got == value and type(got) is cls or got == reduction, (road, got)
            results[f"{cls.__qualname__} {road}"] = "same"
        except TypeError as e:
            results[f"{cls.__qualname__} {road}"] = str(e)
print(json.dumps(results))
"""


@pytest.mark.parametrize("module", [cn, ln], ids=["canbus_native", "linbus_native"])
def test_every_class_pickles_at_every_protocol_as_at_protocol_2(module):
    r = run_child(PICKLE_EVERY_CLASS, module.__name__)
    assert r.returncode == 0, r.stderr
    results = json.loads(r.stdout)
    for key, got in results.items():
        qualname = key.split(" ")[0]
        if hasattr(functools.reduce(getattr, qualname.split("."), module), "__members__"):
            assert got == "same", key
        else:
            assert got == f"cannot pickle '{module.__name__}.{qualname}' object", key
    seen = {key.split(" ")[0] for key in results}
    assert seen == {n for m, n in CLASSES + ENUMS if m == module.__name__}


# Pickles of members made before pickling changed below protocol 2 (by
# CPython 3.11): they load, and the member's reduction, from which the
# pickler writes them, is the one it was.
@pytest.mark.parametrize("protocol, member, data", [
    (2, cn.Comment.Type.Signal, b"\x80\x02c__builtin__\ngetattr\nq\x00ccanbus_native\nComment\nq\x01X\x04\x00\x00\x00Type"
                                b"q\x02\x86q\x03Rq\x04)\x81q\x05K\x02b."),
    (2, cn.AttributeValue.ObjectType.NodeEvRel, b"\x80\x02c__builtin__\ngetattr\nq\x00ccanbus_native\nAttributeValue\nq"
                                                b"\x01X\n\x00\x00\x00ObjectTypeq\x02\x86q\x03Rq\x04)\x81q\x05K\x05b."),
    (4, cn.Comment.Type.Signal, b"\x80\x04\x95(\x00\x00\x00\x00\x00\x00\x00\x8c\rcanbus_native\x94\x8c\x0cComment.Type\x94"
                                b"\x93\x94)\x81\x94K\x02b."),
    (4, ln.Diagnostic.Severity.Warning, b"\x80\x04\x95/\x00\x00\x00\x00\x00\x00\x00\x8c\rlinbus_native\x94\x8c\x13Diagn"
                                        b"ostic.Severity\x94\x93\x94)\x81\x94K\x01b."),
])
def test_member_pickles_from_protocol_2_on_are_unchanged(protocol, member, data):
    assert pickle.loads(data) == member
    assert member.__reduce_ex__(protocol) == (copyreg.__newobj__, (type(member),), int(member), None, None)
    if sys.version_info[:2] == (3, 11):
        assert pickle.dumps(member, protocol) == data


# pybind11 asks an argument that is not one of its objects for a pointer
# through `_pybind11_conduit_v1_`: an object of another class posing as
# `self` is refused before it is asked.
POSERS = {
    "getter": "cn.Signal.start_bit.fget(poser)",
    "repr": "cn.Signal.__repr__(poser)",
    "str": "cn.Message.__str__(poser)",
    "parser": "cn.DbcParser.parse(poser)",
    "enumeration": "cn.Comment.Type.__int__(poser)",
    "enumeration ==": "cn.Comment.Type.__eq__(poser, cn.Comment.Type.Node)",
    "linbus_native getter": "ln.NcfNodeDef.name.fget(poser)",
    "linbus_native parser": "ln.NcfParser.get_diagnostics(poser)",
}

POSE = """
import sys
import canbus_native as cn, linbus_native as ln
asked = []

class Poser:
    def _pybind11_conduit_v1_(self, *args):
        asked.append(args)
        return args[1]

poser = Poser()
try:
    exec(sys.argv[1])
    print("returned")
except TypeError as e:
    print("incompatible function arguments" in str(e), asked)
# A value never equals a poser, nor asks it.
print(cn.Comment.Type.Node == poser, asked)
"""


@pytest.mark.parametrize("code", POSERS.values(), ids=POSERS.keys())
def test_an_object_posing_through_the_conduit_is_refused(code):
    r = run_child(POSE, code)
    assert (r.returncode, r.stdout) == (0, "True []\nFalse []\n"), r.stderr


# pybind11's own capsule, which has no name, lies in the dictionary of every
# module-local class. Given to the conduit of an object of each class, with
# the platform's ABI id, it is what any capsule that holds no std::type_info
# is: no pointer.
NAMELESS_CAPSULE = """
import json, re
import canbus_native as cn, linbus_native as ln
from model_walk import one_of_each_class
from samples import SAMPLES
capsules = []
for m in (cn, ln):
    key = next(k for k in vars(m.Diagnostic) if k.startswith("__pybind11_module_local_v"))
    abi = re.match(r"__pybind11_module_local_v\\d+_(.*)__$", key).group(1).encode()
    capsules.append((abi, vars(m.Diagnostic)[key]))
results = {}
for m in (cn, ln):
    parser, text = SAMPLES[m.__name__]
    for cls, obj in one_of_each_class(getattr(m, parser)("", text)).items():
        given = [obj._pybind11_conduit_v1_(abi, capsule, b"raw_pointer_ephemeral") for abi, capsule in capsules]
        results[f"{m.__name__}.{cls.__qualname__}"] = repr(given)
print(json.dumps(results))
"""


def test_the_conduit_reads_no_capsule_without_a_name():
    results = json.loads(output_of(NAMELESS_CAPSULE))
    assert results == dict.fromkeys([f"{m}.{n}" for m, n in CLASSES + ENUMS], "[None, None]")


def diagnostic_of(module):
    parser = getattr(module, "DbcParser", getattr(module, "NcfParser", None))("", "x")
    parser.parse()
    return parser.get_diagnostics()[0]


# pybind11 would load either module's Diagnostic as the other's: they are
# classes of one C++ type.
@pytest.mark.parametrize("read", [
    lambda: ln.Diagnostic.line.fget(diagnostic_of(cn)),
    lambda: cn.Diagnostic.__repr__(diagnostic_of(ln)),
    lambda: cn.Diagnostic.Severity.__int__(ln.Diagnostic.Warning),
], ids=["ln reads cn", "cn reads ln", "severity"])
def test_the_other_modules_diagnostic_is_refused(read):
    with pytest.raises(TypeError, match="incompatible function arguments"):
        read()


# A Python subclass of pybind11's own object class, put first among the
# bases, becomes the layout base of a class that names one of the modules'
# classes: the interpreter's __class__ setter then lets an object pass to
# another such class. Such an object is never initialised nor read as the
# bound class, by a class statement with the modules' metaclass or by
# __bases__ assigned to a class of pybind11's own.
LAYOUT_ROADS = {
    "class statement": "class {name}(K, {bound}): pass",
    "__bases__": "class {name}(K): pass\n{name}.__bases__ = (K, {bound})",
}

# (bound class, its initialisations, one read)
LAYOUT_TARGETS = {
    "model class": ("cn.Signal", ["cn.Signal.__init__(y)", "Y()"], "cn.Signal.name.fget(y)"),
    "parser": ("cn.DbcParser", ["cn.DbcParser.__init__(y, '', 'BU_: A')"], "y.parse()"),
    "enumeration": ("cn.Comment.Type", ["cn.Comment.Type.__init__(y, 1)", "cn.Comment.Type.__setstate__(y, 1)"],
                    "repr(y)"),
}

OTHER_LAYOUT = """
import gc, sys
import canbus_native as cn, linbus_native as ln
road, bound, inits, read = sys.argv[1], sys.argv[2], sys.argv[3:-1], sys.argv[-1]
K = type("K", (cn.Signal.__mro__[1],), {})
exec(road.format(name="Y", bound=bound))
exec(road.format(name="Z", bound="cn.Message"))
assert Y.__base__ is K and Z.__base__ is K

def run(codes):
    for code in codes:
        try:
            exec(code)
            print("returned")
        except TypeError:
            print("TypeError")

y = Y.__new__(Y)
run(inits + [read])
object.__dict__["__class__"].__set__(y, Z)
run(["cn.Message.id.fget(y)", "repr(y)"])
del y
gc.collect()
print("done")
"""


@pytest.mark.parametrize("road", LAYOUT_ROADS.values(), ids=LAYOUT_ROADS.keys())
@pytest.mark.parametrize("bound, inits, read", LAYOUT_TARGETS.values(), ids=LAYOUT_TARGETS.keys())
def test_an_object_is_read_only_as_the_class_it_takes_its_layout_from(road, bound, inits, read):
    r = run_child(OTHER_LAYOUT, road, bound, *inits, read)
    assert (r.returncode, r.stdout) == (0, "TypeError\n" * (len(inits) + 3) + "done\n"), r.stderr


# The values of an enumeration's Python subclass are the enumeration's:
# their names, repr and str come back, and they equal its members.
@pytest.mark.parametrize("module, name", ENUMS, ids=[f"{m}.{n}" for m, n in ENUMS])
def test_values_of_an_enumeration_subclass_are_its_members(module, name):
    cls = functools.reduce(getattr, name.split("."), sys.modules[module])
    Sub = type("Sub", (cls,), {})
    for member_name, member in cls.__members__.items():
        value = Sub(int(member))
        assert (repr(value), str(value), value.name) == (f"<Sub.{member_name}: {int(member)}>", f"Sub.{member_name}",
                                                         member_name)
        assert value == member and member == value and not value != member and hash(value) == hash(member)
        assert value != int(member) and Sub(int(member)) == value


def test_the_two_modules_severities_never_compare_equal():
    for a, b in [(cn.Diagnostic.Error, ln.Diagnostic.Error),
                 (type("Sub", (cn.Diagnostic.Severity,), {})(0), ln.Diagnostic.Severity(0))]:
        assert a != b and b != a and not a == b and not b == a


OBJECT_TYPES = ["Node", "Message", "Signal", "EnvVar", "NodeSignalRel", "NodeEvRel", "NodeBoRel", "None"]
MEMBERS = {"Diagnostic.Severity": ["Error", "Warning", "Info"],
           "Comment.Type": ["Node", "Message", "Signal", "EnvVar", "Generic"],
           "AttributeDefinition.ObjectType": OBJECT_TYPES, "AttributeValue.ObjectType": OBJECT_TYPES}

# What Python code can do to pybind11's __entries dict of an enumeration,
# which pybind11's own functions read the texts from, holding only borrowed
# entries. "emptied while read" puts first an entry whose key and member
# empty the dict when compared, hashed or turned into text.
TAMPERINGS = {
    "cleared": "entries.clear()",
    "replaced": "setattr(cls, '__entries', {'evil': (cls(0), None)})",
    "deleted": "delattr(cls, '__entries')",
    "emptied while read": "first = {Empties(): (Empties(), None)}; first.update(entries); entries.clear(); "
                          "entries.update(first); armed.append(True)",
}

TEXTS_OF_AN_ENUMERATION = """
import functools, importlib, inspect, json, pydoc, sys
module, name, tamper = sys.argv[1:]
m = importlib.import_module(module)
cls = functools.reduce(getattr, name.split("."), m)
owner = functools.reduce(getattr, name.split(".")[:-1], m)
entries, armed = getattr(cls, "__entries"), []

class Empties:
    def __eq__(self, other):
        if armed:
            entries.clear()
        return True

    def __hash__(self):
        if armed:
            entries.clear()
        return 0

    def __str__(self):
        if armed:
            entries.clear()
        return "evil"

def texts():
    if owner is m.Diagnostic:
        parser = getattr(m, "DbcParser", getattr(m, "NcfParser", None))("", "x")
        parser.parse()
        shown = parser.get_diagnostics()[0]
    else:
        shown = owner()
    unknown = cls(99)
    members = cls.__members__
    return {"members": [[n, repr(v), str(v), v.name, int(v), v is getattr(cls, n)] for n, v in members.items()],
            "fresh dict": members is not cls.__members__,
            "subclass": list(type("Sub", (cls,), {}).__members__.items()) == list(members.items()),
            "unknown": [repr(unknown), str(unknown), unknown.name], "doc": cls.__doc__, "getdoc": inspect.getdoc(cls),
            "help": pydoc.render_doc(cls, renderer=pydoc.plaintext), "owner": repr(shown)}

before = texts()
exec(tamper)
print(json.dumps([before, texts(), texts()]))
"""


# The texts of an enumeration and of its values come from what the module
# registered: whatever Python code does to the class's __entries, repr,
# str, name, __doc__, __members__, help() and the repr of an object holding
# a value are what they were, and read no entry.
@pytest.mark.parametrize("tamper", TAMPERINGS.values(), ids=TAMPERINGS.keys())
@pytest.mark.parametrize("module, name", ENUMS, ids=[f"{m}.{n}" for m, n in ENUMS])
def test_enumeration_texts_come_from_the_registration(module, name, tamper):
    r = run_child(TEXTS_OF_AN_ENUMERATION, module, name, tamper)
    assert r.returncode == 0, r.stderr
    before, *after = json.loads(r.stdout)
    assert after == [before, before]
    short = name.split(".")[-1]
    expected = [[n, f"<{short}.{n}: {i}>", f"{short}.{n}", n, i, True] for i, n in enumerate(MEMBERS[name])]
    assert before["members"] == expected
    assert before["fresh dict"] and before["subclass"]
    assert before["unknown"] == [f"<{short}.???: 99>", f"{short}.???", "???"]
    assert before["doc"] == "Members:" + "".join(f"\n\n  {n}" for n in MEMBERS[name])
    assert before["getdoc"] == inspect.cleandoc(before["doc"])


# pybind11 caches the bound bases of a class when it first meets it, and
# looks a value's slot up there before a constructor runs: a class's bases
# may not change its bound class, and an object made before stays bare.
CONSTRUCTORS = {
    "model class": ("cn.Signal", "cn.Signal.__init__(z)"),
    "parser": ("cn.DbcParser", "cn.DbcParser.__init__(z, '', 'BU_: A')"),
    "enumeration": ("cn.Comment.Type", "cn.Comment.Type.__init__(z, 1)"),
    "enumeration state": ("cn.Comment.Type", "cn.Comment.Type.__setstate__(z, 1)"),
    "linbus_native parser": ("ln.NcfParser", "ln.NcfParser.__init__(z, '', '')"),
}

CHANGE_THE_BOUND_BASE = """
import gc, sys
import canbus_native as cn, linbus_native as ln
bound, init = eval(sys.argv[1]), sys.argv[2]
K = type("K", (cn.Signal.__mro__[1],), {})

class Z(K, cn.Message):
    pass

z = Z.__new__(Z)
try:
    Z.__bases__ = (K, bound)
    print("assigned")
except TypeError as e:
    assert str(e) == f"Z derives from canbus_native.Message: its bases cannot change that to {bound.__module__}.{bound.__qualname__}", e
assert Z.__bases__ == (K, cn.Message)
try:
    exec(init)
    print("initialised")
except TypeError:
    pass
# What keeps the bound class still goes.
Z.__bases__ = (type("Mixin", (), {"__slots__": ()}), K, cn.Message)
del z
gc.collect()
print("done")
"""


@pytest.mark.parametrize("bound, init", CONSTRUCTORS.values(), ids=CONSTRUCTORS.keys())
def test_bases_that_change_the_bound_class_are_refused(bound, init):
    r = run_child(CHANGE_THE_BOUND_BASE, bound, init)
    assert (r.returncode, r.stdout) == (0, "done\n"), r.stderr + r.stdout


# The metaclass sets a class attribute through pybind11's static property
# (an enumeration's __members__), or a Python subclass of it, and replaces
# it with another static property. It tells both by their types, which a
# __class__ attribute cannot fool. A setter that deletes its own attribute
# still gets the value, and leaves the class sound.
SET_CLASS_ATTRIBUTES = """
import canbus_native as cn
StaticProperty = type(cn.Comment.Type.__dict__["__members__"])

class Claims:
    __class__ = StaticProperty

cn.Signal.x = Claims()
cn.Signal.x = 1
assert cn.Signal.x == 1

class ClaimsNot:
    @property
    def __class__(self):
        del cn.AttributeValue.ObjectType.__members__
        return int

for target, value in ((cn.Comment.Type, 1), (cn.AttributeValue.ObjectType, ClaimsNot())):
    try:
        target.__members__ = value
        print("set")
    except AttributeError:
        pass
assert list(cn.Comment.Type.__members__) == ["Node", "Message", "Signal", "EnvVar", "Generic"]
assert list(cn.AttributeValue.ObjectType.__members__)[-1] == "None"

class Sub(StaticProperty):
    pass

class SubClaimingInt(Sub):
    __class__ = int

given = []

def set_and_delete(cls, value):
    del cn.Signal.y
    [bytearray(64) for _ in range(100)]
    given.append(value)

cn.Signal.y = Sub(lambda cls: "read", set_and_delete, None, "")
cn.Signal.y = 5
assert given == [5] and not hasattr(cn.Signal, "y")
cn.Signal.y = Sub(lambda cls: "read", lambda cls, value: given.append(value), None, "")
cn.Signal.y = ClaimsNot()
cn.Signal.y = SubClaimingInt(lambda cls: "replaced", None, None, "")
assert cn.Signal.y == "replaced" and isinstance(given[-1], ClaimsNot)
cn.Comment.Type.__members__ = StaticProperty(lambda cls: {"replaced": 1}, None, None, "")
assert cn.Comment.Type.__members__ == {"replaced": 1}
cn.Signal.z = 2
del cn.Signal.x, cn.Signal.y, cn.Signal.z
assert not hasattr(cn.Signal, "x") and not hasattr(cn.Signal, "y")
# A subclass whose MRO defines neither __set__ nor __delete__ has no set
# slot: no data descriptor, so it is replaced.
del StaticProperty.__set__, StaticProperty.__delete__

class Meta(type):
    def mro(cls):
        return (cls, StaticProperty, object) if cls.__name__ == "NoSetter" else type.mro(cls)

class NoSetter(StaticProperty, metaclass=Meta):
    pass

cn.Comment.Type.foo = NoSetter(lambda cls: 1)
cn.Comment.Type.foo = 2
assert cn.Comment.Type.foo == 2
print("done")
"""


def test_the_metaclass_sets_through_static_properties_only():
    r = run_child(SET_CLASS_ATTRIBUTES)
    assert (r.returncode, r.stdout) == (0, "done\n"), r.stderr + r.stdout

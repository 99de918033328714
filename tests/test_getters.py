"""The attribute getters and the object they read: instances of Python
subclasses read as instances of the class do, an object of any other class
is refused, never read as if it were one, and self is given by position
only."""

import pytest

import canbus_native as cn
import linbus_native as ln
from child import run_child
from model_walk import is_model, properties, snapshot
from samples import STEP_MOTOR_PATH

DBC_TEXT = """\
BU_: Gateway Engine
VAL_TABLE_ Gears 1 "Drive" 0 "Park" ;
BO_ 100 EngineData: 8 Engine
 SG_ Speed : 0|16@1- (0.125,-4) [-4|8027.875] "rpm" Gateway,Engine
CM_ BO_ 100 "engine frame";
BA_DEF_ BO_ "CycleTime" INT 0 65535;
BA_ "CycleTime" BO_ 100 20;
"""

NCF_TEXT = """\
node_capability_file;
LIN_language_version = "2.2";
node motor {
  general {
    LIN_protocol_version = "2.2";
    supplier = 0x0011; function = 0x0022; variant = 1;
    bitrate = 19.2 kbps;
    sends_wake_up_signal = no;
  }
  diagnostic { NAD = 5; }
  frames {
    publish status {
      length = 1;
      signals { fault { init_value = 1; size = 1; offset = 0; fault_enc; } }
    }
  }
  encoding { fault_enc { logical_value, 0, "ok"; } }
  status_management { response_error = fault; }
}
"""

DBC_CLASSES = [c for c in vars(cn).values() if isinstance(c, type) and c not in (cn.DbcParser, cn.Diagnostic)]


@pytest.mark.parametrize("cls", DBC_CLASSES, ids=lambda c: c.__name__)
def test_subclass_instances_read_like_instances_of_the_class(cls):
    sub, plain = type("Sub", (cls,), {})(), cls()
    for name in properties(plain):
        assert snapshot(getattr(sub, name)) == snapshot(getattr(plain, name))


def one_object_of_each_class():
    """The first object of each model class met below a parsed document of
    each module, and a diagnostic of each."""
    roots = [cn.DbcParser("a.dbc", DBC_TEXT).parse(), ln.NcfParser("a.ncf", NCF_TEXT).parse()]
    # One C++ class for both modules' diagnostics, which either module reads.
    for parser in (cn.DbcParser("", "x"), ln.NcfParser("", "")):
        parser.parse()
        roots.append(parser.get_diagnostics())
    found = {}

    def collect(value):
        if isinstance(value, list):
            for item in value:
                collect(item)
        elif is_model(value) and type(value) not in found:
            found[type(value)] = value
            for name in properties(value):
                collect(getattr(value, name))

    collect(roots)
    return list(found.values())


def test_getters_refuse_objects_of_other_classes():
    objects = one_object_of_each_class()
    assert len(objects) > 20
    for obj in objects:
        for name in properties(obj):
            getter = vars(type(obj))[name].fget
            getter(obj)
            others = [o for o in objects if type(o).__name__ != type(obj).__name__]
            for other in others + [42, None, "text"]:
                with pytest.raises(TypeError):
                    getter(other)


# Every getter that hands out one model object, or None: a view tied to self.
VIEW_GETTERS = [(cls.__name__, name) for cls in vars(ln).values() if isinstance(cls, type)
                for name, attr in vars(cls).items()
                if isinstance(attr, property) and attr.fget.__doc__.split(" -> ")[1].startswith("linbus_native.")]

# Calls the getter with self by keyword on an object of which no view of the
# member is alive yet, then every getter of the class the same way; the view
# read after must outlive the object it was read from.
BY_KEYWORD = """
import gc, sys
import linbus_native as ln
cls_name, name, path = sys.argv[1:]

def find(value):
    stack = [value]
    while stack:
        v = stack.pop()
        if isinstance(v, list):
            stack.extend(v)
        elif type(v).__module__ == "linbus_native":
            if type(v).__name__ == cls_name and getattr(v, name) is not None:
                return v
            stack.extend(getattr(v, p) for p, a in vars(type(v)).items() if isinstance(a, property))

obj = find(ln.NcfParser(path).parse())
gc.collect()
getters = {p: a.fget for p, a in vars(type(obj)).items() if isinstance(a, property)}
for p in [name] + sorted(getters):
    try:
        getters[p](self=obj)
        print(p, "returned")
    except TypeError as e:
        assert "incompatible function arguments" in str(e), e
view = getters[name](obj)
text = repr(view)
del obj
gc.collect()
[bytearray(b"\\xa5" * 96) for _ in range(200)]
assert repr(view) == text
print("done")
"""


@pytest.mark.parametrize("cls, name", VIEW_GETTERS, ids=[f"{c}.{n}" for c, n in VIEW_GETTERS])
def test_a_getter_takes_self_by_position_only(cls, name):
    r = run_child(BY_KEYWORD, cls, name, STEP_MOTOR_PATH)
    assert (r.returncode, r.stdout) == (0, "done\n"), r.stderr + r.stdout

"""The attribute getters and the object they read: instances of Python
subclasses read as instances of the class do, and an object of any other
class is refused, never read as if it were one."""

import pytest

import canbus_native as cn
from model_walk import properties, snapshot

ln = pytest.importorskip("linbus_native", exc_type=ModuleNotFoundError)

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


def every_getter():
    """(owner, name, getter) of every property below a parsed document of
    each module, with the model objects they were read from."""
    dbc = cn.DbcParser("a.dbc", DBC_TEXT)
    ncf = ln.NcfParser("a.ncf", NCF_TEXT)
    roots = [dbc.parse(), dbc.get_diagnostics(), ncf.parse()]
    objects, seen = [], set()

    def collect(value):
        if isinstance(value, list):
            for item in value:
                collect(item)
        elif hasattr(type(value), "__module__") and type(value).__module__ in ("canbus_native", "linbus_native") \
                and not hasattr(type(value), "__members__") and type(value) not in seen:
            seen.add(type(value))
            objects.append(value)
            for name in properties(value):
                collect(getattr(value, name))

    collect(roots)
    return objects


def test_getters_refuse_objects_of_other_classes():
    objects = every_getter()
    assert len(objects) > 20
    for obj in objects:
        for name in properties(obj):
            getter = vars(type(obj))[name].fget
            getter(obj)
            for other in [o for o in objects if type(o) is not type(obj)] + [42, None, "text"]:
                with pytest.raises((TypeError, RuntimeError)):
                    getter(other)

"""The attribute getters and the object they read: instances of Python
subclasses read as instances of the class do, and an object of any other
class is refused, never read as if it were one."""

import pytest

import canbus_native as cn
import linbus_native as ln
from model_walk import is_model, properties, snapshot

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

"""Views into parsed documents must stay valid after every owner named in
Python is gone: the document variable, the parser, the lists they came from.
Each test drops the owners, collects garbage, churns the allocator and then
reads the views again, many times over. The last test repeats the whole file
under `python -X dev` with freed native memory overwritten, so a view left
pointing into freed memory reads garbage or crashes instead of passing."""

import gc
import json
import os
import subprocess
import sys
import weakref

import pytest

import canbus_native as cn
import linbus_native
from child import run_child
from model_walk import classes_of, properties, snapshot, views

ROUNDS = 60

DBC_TEXT = """\
VERSION "3.1"
NS_ : NS_DESC_ CM_ BA_DEF_
BS_:
BU_: Gateway Engine Dash
VAL_TABLE_ Gears 2 "Drive" 1 "Reverse" 0 "Park" ;
BO_ 100 EngineData: 8 Engine
 SG_ Speed : 0|16@1+ (0.125,0) [0|8031.875] "rpm" Gateway,Dash
 SG_ Mode M : 16|4@1+ (1,0) [0|15] "" Gateway
 SG_ Torque m1 : 20|12@1- (0.5,-100) [-100|100] "Nm" Dash
BO_ 2147483948 Brakes: 4 Gateway
 SG_ Pressure : 7|12@0+ (0.5,0) [0|2047.5] "bar" Engine
BO_TX_BU_ 100 : Engine,Gateway;
EV_ Cabin: 0 [-40|85] "degC" 20 7 DUMMY_NODE_VECTOR0 Gateway,Dash;
CM_ "a database for lifetime tests";
CM_ BO_ 100 "engine frame";
CM_ SG_ 100 Speed "crank speed";
BA_DEF_ BO_ "CycleTime" INT 0 65535;
BA_DEF_ "Kind" ENUM "A","B";
BA_DEF_DEF_ "CycleTime" 100;
BA_ "CycleTime" BO_ 100 20;
BA_REL_ "Delay" BU_SG_REL_ Gateway SG_ 100 Speed 5;
VAL_ 100 Mode 1 "One" 0 "Zero" ;
SIG_GROUP_ 100 Group1 1 : Speed Mode;
SIG_VALTYPE_ 100 Torque : 1;
"""

NCF_TEXT = """\
node_capability_file;
LIN_language_version = "2.2";
node motor {
  general {
    LIN_protocol_version = "2.2";
    supplier = 0x0011; function = 0x0022; variant = 1;
    bitrate = automatic min 9.6 kbps max 19.2 kbps;
    sends_wake_up_signal = yes;
    volt_range = 7.0, 18.0;
  }
  diagnostic {
    NAD = 1 to 3;
    support_sid { 0xB0, 0xB2 };
  }
  frames {
    publish status {
      length = 2; min_period = 10 ms;
      signals {
        position { init_value = {1, 2}; size = 16; offset = 0; pos_enc; }
        fault { init_value = 0; size = 1; offset = 16; }
      }
    }
  }
  encoding {
    pos_enc {
      logical_value, 0, "closed";
      physical_value, 1, 254, 0.5, 0, "percent";
      bcd_value;
    }
  }
  status_management { response_error = fault; fault_state_signals = fault; }
  free_text { "lifetime" }
}
"""


def churn():
    """Reuse freed memory: parse and drop other documents, make garbage."""
    for i in range(3):
        p = cn.DbcParser("", "BU_: " + " ".join(f"Node{i}_{j}" * 3 for j in range(40)))
        p.parse().nodes
    [bytearray(b"\xa5" * 96) for _ in range(200)]
    gc.collect()


def dbc_views():
    parser = cn.DbcParser("life.dbc", DBC_TEXT)
    doc = parser.parse()
    return parser, doc, views(doc)


def test_views_outlive_document_and_parser():
    for _ in range(ROUNDS):
        parser, doc, found = dbc_views()
        expected = [snapshot(v) for v in found]
        texts = [repr(v) for v in found]
        del parser, doc
        churn()
        assert [snapshot(v) for v in found] == expected
        assert [repr(v) for v in found] == texts
        assert [str(v) for v in found] == texts


def test_nested_view_alone_keeps_its_chain_alive():
    for _ in range(ROUNDS):
        parser, doc, found = dbc_views()
        doc_ref = weakref.ref(doc)
        signal = doc.messages[0].signals[-1]
        expected = snapshot(signal)
        del parser, doc, found
        churn()
        assert doc_ref() is not None
        assert snapshot(signal) == expected
        del signal
        gc.collect()
        # Nothing keeps the document once its last view is gone.
        assert doc_ref() is None


def test_children_of_temporaries():
    # Every parent here is a temporary that Python drops at once.
    for _ in range(ROUNDS):
        messages = cn.DbcParser("", DBC_TEXT).parse().messages
        signal = cn.DbcParser("", DBC_TEXT).parse().messages[0].signals[0]
        description = cn.DbcParser("", DBC_TEXT).parse().value_tables[0].descriptions[-1]
        churn()
        assert [m.name for m in messages] == ["EngineData", "Brakes"]
        assert [s.name for s in messages[0].signals] == ["Speed", "Mode", "Torque"]
        assert messages[1].id == 2147483948
        assert (signal.name, signal.unit, signal.receivers) == ("Speed", "rpm", ["Gateway", "Dash"])
        assert (description.value, description.description) == (0.0, "Park")
        repr(signal), repr(description), repr(messages[0])


def test_lists_and_identity_outlive_their_parent():
    for _ in range(ROUNDS // 4):
        parser, doc, _ = dbc_views()
        lists = {name: getattr(doc, name) for name in properties(doc)}
        again = doc.messages
        expected = snapshot(doc)[1]
        del parser, doc
        churn()
        assert {n: snapshot(v) for n, v in lists.items()} == expected
        assert all(a is b for a, b in zip(lists["messages"], again))


def test_second_parse_leaves_first_document_alone():
    parser, doc, found = dbc_views()
    expected = [snapshot(v) for v in found]
    del doc
    assert parser.parse().messages == []
    del parser
    churn()
    assert [snapshot(v) for v in found] == expected


def test_diagnostics_outlive_parser():
    for _ in range(ROUNDS):
        parser = cn.DbcParser("bad.dbc", 'BU_ x\nBO_ 1 M 8 N\n"open')
        parser.parse()
        diagnostics = parser.get_diagnostics()
        expected = [(d.file, d.line, d.column, d.message, repr(d)) for d in diagnostics]
        del parser
        churn()
        assert [(d.file, d.line, d.column, d.message, repr(d)) for d in diagnostics] == expected


@pytest.fixture
def ln():
    import linbus_native
    return linbus_native


def ncf_views(ln):
    parser = ln.NcfParser("life.ncf", NCF_TEXT)
    doc = parser.parse()
    return parser, doc, views(doc)


def test_ncf_views_outlive_document_and_parser(ln):
    for _ in range(ROUNDS):
        parser, doc, found = ncf_views(ln)
        assert found
        expected = [snapshot(v) for v in found]
        texts = [repr(v) for v in found]
        del parser, doc
        churn()
        assert [snapshot(v) for v in found] == expected
        assert [repr(v) for v in found] == texts


def test_ncf_members_of_temporaries(ln):
    for _ in range(ROUNDS):
        bitrate = ln.NcfParser("", NCF_TEXT).parse().nodes[0].general.bitrate
        init = ln.NcfParser("", NCF_TEXT).parse().nodes[0].frames[0].signals[0].properties.init_value
        values = ln.NcfParser("", NCF_TEXT).parse().nodes[0].encodings[0].values
        logical = values[0].logical_value
        physical = ln.NcfParser("", NCF_TEXT).parse().nodes[0].encodings[0].values[1].physical_range
        status = ln.NcfParser("", NCF_TEXT).parse().nodes[0].status
        churn()
        assert (bitrate.type, bitrate.min_br, bitrate.max_br) == ("automatic", 9.6, 19.2)
        assert (init.is_array, init.array_values) == (True, [1, 2])
        assert (logical.signal_value, logical.text_info) == (0, "closed")
        assert (physical.min_value, physical.max_value, physical.scale, physical.text_info) == (1, 254, 0.5, "percent")
        assert [v.type for v in values] == ["logical", "physical", "bcd"]
        assert values[2].logical_value is None
        assert (status.response_error, status.fault_state_signals) == ("fault", ["fault"])
        repr(bitrate), repr(init), repr(logical), repr(physical), repr(status)


def test_ncf_member_view_keeps_its_chain_alive(ln):
    for _ in range(ROUNDS):
        doc = ln.NcfParser("", NCF_TEXT).parse()
        doc_ref = weakref.ref(doc)
        node = doc.nodes[0]
        general = node.general
        assert node.general is general
        properties_view = doc.nodes[0].frames[0].signals[0].properties
        del doc, node
        churn()
        assert doc_ref() is not None
        assert general.bitrate.max_br == 19.2
        assert properties_view.encoding_name == "pos_enc"
        del general, properties_view
        gc.collect()
        assert doc_ref() is None


CLASSES = sorted((m.__name__, name) for m in (cn, linbus_native) for name in classes_of(m))

# Python code lets go of a class every way it can: deletes it from its
# module or enclosing class (an enumeration with its members, from both, and
# pybind11's __entries of them), removes the module from sys.modules, and
# collects. The class lives on, as long as its module, so the __init__ kept
# from it (pybind11's holds no reference to the class) refuses an object of
# a plain class, and a parse and a read of everything still make objects of
# it.
LET_GO_OF_A_CLASS = """
import functools, gc, importlib, sys, weakref
from model_walk import one_of_each_class, read_everything
from samples import SAMPLES
module, name = sys.argv[1:]
m = importlib.import_module(module)
*path, last = name.split(".")
scope = functools.reduce(getattr, path, m)
cls = getattr(scope, last)
alive, init = weakref.ref(cls), cls.__dict__["__init__"]
if type(init).__name__ == "wrapper_descriptor":
    init = None
delattr(scope, last)
if hasattr(cls, "__members__"):
    for member in cls.__members__:
        delattr(scope, member)
        delattr(cls, member)
    delattr(cls, "__entries")
del sys.modules[module], scope, cls
gc.collect()
assert alive() is not None, "the class died"

class Plain:
    __slots__ = ("a", "b", "c", "d")

try:
    if init is not None:
        init(Plain())
        print("initialised")
except TypeError:
    pass
parser, text = SAMPLES[module]
found = one_of_each_class((alive() if name == parser else getattr(m, parser))("", text))
read_everything(found[alive()])
print("done")
"""


@pytest.mark.parametrize("module, name", CLASSES, ids=[f"{m}.{n}" for m, n in CLASSES])
def test_a_class_lives_as_long_as_its_module(module, name):
    r = run_child(LET_GO_OF_A_CLASS, module, name)
    assert (r.returncode, r.stdout) == (0, "done\n"), r.stderr


# A collection on the allocation of a getter's list, forced as CPython 3.11
# runs it (on the allocation of a tracked object, once the young generation
# is over its threshold, the list free list being empty): its callback parses
# again, which refills the diagnostics being read, or would free the class
# of the list's items, deleted before, were it not held. The callback sees
# where the collection ran: in call(), on the call of the getter. The list
# holds what the call began with.
COLLECT_IN_A_GETTER = """
import dis, gc, json, sys
gc.disable()
import canbus_native as cn, linbus_native as ln
road, dbc, ncf = sys.argv[1:]
parser = cn.DbcParser("", dbc)
doc = parser.parse()
before = [repr(d) for d in parser.get_diagnostics()]
message, ncf_doc = doc.messages[0], ln.NcfParser("", ncf).parse()
names = lambda items: [item.name for item in items]
getter, obj, check = {
    "diagnostics while parse() runs": (cn.DbcParser.get_diagnostics, parser, lambda got: [repr(d) for d in got]),
    "signals of a deleted class": (cn.Message.signals.fget, message, names),
    "nodes of a deleted class": (ln.NcfFile.nodes.fget, ncf_doc, names),
}[road]
if "deleted" in road:
    del cn.Signal, ln.NcfNodeDef

def call():
    return getter(obj)

ran_at = []

def parse_again(phase, info):
    if phase != "start" or ran_at:
        return
    caller = sys._getframe(1)
    ops = {i.offset: i.opname for i in dis.get_instructions(call.__code__)}
    ran_at.append(ops.get(caller.f_lasti) if caller.f_code is call.__code__ else caller.f_code.co_name)
    if road.endswith("runs"):
        parser.parse()

gc.callbacks.append(parse_again)
drained = [[] for _ in range(1000)]
gc.set_threshold(gc.get_count()[0])
gc.enable()
got = call()
gc.disable()
print(json.dumps({"ran at": ran_at, "got": check(got), "before": before}))
"""


@pytest.mark.parametrize("road, expected", [
    ("diagnostics while parse() runs", None),
    ("signals of a deleted class", ["Speed", "Mode", "Torque"]),
    ("nodes of a deleted class", ["motor"]),
])
def test_a_collection_inside_a_getter_leaves_its_list_whole(road, expected):
    r = run_child(COLLECT_IN_A_GETTER, road, DBC_TEXT + '\n"open', NCF_TEXT)
    assert r.returncode == 0, r.stderr
    result = json.loads(r.stdout)
    if expected is None:
        assert result["got"] == result["before"] and len(result["before"]) > 1
    else:
        assert result["got"] == expected
    if sys.version_info >= (3, 12):
        pytest.skip("from CPython 3.12 on a collection runs where the eval loop checks for one, never inside a C "
                    f"function's allocation (it ran at {result['ran at']})")
    assert result["ran at"] == ["CALL"]


def test_dev_mode_with_freed_memory_overwritten():
    env = dict(os.environ)
    # Freed native blocks are filled with a pattern (the per-thread cache,
    # which skips that, is off), so a dangling view reads garbage.
    env["GLIBC_TUNABLES"] = "glibc.malloc.tcache_count=0:glibc.malloc.perturb=165"
    r = subprocess.run(
        [sys.executable, "-X", "dev", "-m", "pytest", "-q", "-p", "no:cacheprovider", __file__,
         "-k", "not dev_mode"],
        capture_output=True, text=True, env=env,
    )
    assert r.returncode == 0, r.stdout[-3000:] + r.stderr[-3000:]

"""How each module meets the interpreter that imports it: a second import,
sub-interpreters (each refused), the main interpreter initialised again, the
module's one entry, and interpreters of another minor version.

The other versions can only be seen on CPython 3.14 (the 3.14 lane), where
the root holds 3.13 and 3.15; elsewhere they skip."""
import importlib
import json
import os
import shutil
import subprocess
import sys
import sysconfig
import textwrap

import pytest

from child import TESTS, output_of
from model_walk import classes_of
from samples import SAMPLES

needs_314 = pytest.mark.skipif(
    sys.version_info[:2] != (3, 14), reason="needs the modules built for CPython 3.14"
)


@pytest.fixture(params=sorted(SAMPLES))
def module(request):
    # A missing module fails, never skips.
    return importlib.import_module(request.param)


def run_python(executable, script, *args):
    out = subprocess.run(
        [executable, "-I", "-c", textwrap.dedent(script), *args],
        capture_output=True, text=True, timeout=120,
    )
    assert out.returncode == 0, out.stderr
    return json.loads(out.stdout)


def test_import_after_removal_from_sys_modules_gives_the_same_module(module):
    name = module.__name__
    before = classes_of(module)
    assert SAMPLES[name][0] in before and "Diagnostic.Severity" in before
    del sys.modules[name]
    try:
        again = importlib.import_module(name)
    finally:
        sys.modules.setdefault(name, module)
    assert again is module
    assert sys.modules[name] is module
    after = classes_of(again)
    assert after.keys() == before.keys()
    for qualname, cls in before.items():
        assert after[qualname] is cls, qualname
    result = getattr(again, SAMPLES[name][0])("", "").parse()
    assert type(result) in before.values()


REFUSAL = "ImportError: module {} does not support loading in subinterpreters"

# Sub-interpreters through the interpreter's private module of its version:
# new() makes one that shares the main interpreter's lock (as
# Py_NewInterpreter makes), or an isolated one; run() gives None or the
# failure's "Type: message".
SUBINTERPRETERS = """
import re, sys
try:
    import _interpreters as I

    def new(isolated=False):
        sub = I.create(I.new_config("isolated" if isolated else "legacy"))
        I.exec(sub, f"import sys; sys.path[:] = {sys.path!r}")
        return sub

    def run(sub, code):
        failure = I.exec(sub, code)
        return None if failure is None else f"{failure.type.__name__}: {failure.msg}"
except ImportError:
    import _xxsubinterpreters as I

    def new(isolated=False):
        sub = I.create(isolated=isolated)
        I.run_string(sub, f"import sys; sys.path[:] = {sys.path!r}")
        return sub

    def run(sub, code):
        try:
            I.run_string(sub, code)
        except I.RunFailedError as e:
            return "{}: {}".format(*re.fullmatch(r"<class '(\\w+)'>: (.*)", str(e), re.S).groups())
destroy = I.destroy
"""

# What one interpreter reads of a parse with each module, as JSON: every
# attribute, repr and diagnostic, and whether views of one element are one
# object.
USE_MODULE = {
    "canbus_native": """
import canbus_native as m
parser = m.DbcParser("a.dbc", 'BU_: A\\nBO_ 1 M: 8 A\\n SG_ S : 0|8@1+ (1,0) [0|1] "u" A\\nCM_ BO_ 1 "c";\\nx')
document = parser.parse()
same_view = document.messages[0] is document.messages[0]
""",
    "linbus_native": """
import linbus_native as m
parser = m.NcfParser("a.ncf", 'node_capability_file; LIN_language_version = "2.1"; node N { general { '
                     'LIN_protocol_version = "2.1"; bitrate = 19.2 kbps; } frames { publish F { length = 1; '
                     'signals { S { init_value = 1; size = 1; offset = 0; } } } } } x')
document = parser.parse()
same_view = document.nodes[0].general is document.nodes[0].general
""",
}

REPORT_USE = """
import json

def read(value):
    if isinstance(value, list):
        return [read(item) for item in value]
    if isinstance(value, (str, int, float, type(None))) or hasattr(type(value), "__members__"):
        return repr(value)
    names = [name for name, a in vars(type(value)).items() if isinstance(a, property)]
    return [repr(value)] + [read(getattr(value, name)) for name in names]

print(json.dumps([read(document), read(parser.get_diagnostics()), same_view]), flush=True)
"""

# Steps: "new" makes a sub-interpreter ("isolated" an isolated one), "sub"
# imports the module there, "main" uses it in the main interpreter,
# "destroy" ends the sub-interpreter. A sub-interpreter's import prints the
# failure as JSON.
STEPS = SUBINTERPRETERS + """
import json
name, use, steps = sys.argv[1], sys.argv[2], sys.argv[3].split()
sub = None
for step in steps:
    if step in ("new", "isolated"):
        sub = new(isolated=step == "isolated")
    elif step == "sub":
        print(json.dumps(run(sub, f"import {name}")), flush=True)
    elif step == "destroy":
        destroy(sub)
    else:
        exec(use, {})
"""

ORDERS = {
    "isolated, fresh": "isolated sub destroy main",
    "isolated, imported in main": "main isolated sub destroy main",
    "main first": "main new sub main destroy main",
    "sub-interpreter first": "new sub main sub destroy main",
    "sub-interpreter destroyed first": "new sub destroy main",
    "second sub-interpreter after the first": "new sub destroy new sub destroy main",
}


# Every sub-interpreter is refused, before pybind11 runs; the main
# interpreter imports and uses the module before and after.
@pytest.mark.parametrize("steps", ORDERS.values(), ids=ORDERS.keys())
def test_every_subinterpreter_is_refused_in_every_order(module, steps):
    name = module.__name__
    use = USE_MODULE[name] + REPORT_USE
    refused = json.dumps(REFUSAL.format(name)) + "\n"
    expected = "".join(refused if step == "sub" else output_of(use) for step in steps.split() if step in ("sub", "main"))
    assert output_of(STEPS, name, use, steps) == expected


# Sub-interpreters made and destroyed one after another, on one thread or
# on several at once, and one thread importing into sub-interpreters that the
# main thread makes and destroys: a new one often gets the address of one
# destroyed before. Each import of either module is refused; the main
# interpreter uses both afterwards.
USE_BOTH = """
import canbus_native as cn, linbus_native as ln
document = cn.DbcParser("", 'BO_ 1 M: 8 A\\n SG_ S : 0|8@1+ (1,0) [0|1] "u" A').parse()
assert [s.name for s in document.messages[0].signals] == ["S"], document
parser = cn.DbcParser("", "x")
parser.parse()
assert parser.get_diagnostics()[0].severity == cn.Diagnostic.Error
nodes = ln.NcfParser("", 'node_capability_file; LIN_language_version = "2.1"; node N { }').parse().nodes
assert [n.name for n in nodes] == ["N"], nodes
"""

ROUNDS = SUBINTERPRETERS + """
import json, queue, threading
use, rounds, threads, handed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4] == "handed"
failures = []

def loop():
    for _ in range(rounds):
        sub = new()
        failures.append([run(sub, "import canbus_native"), run(sub, "import linbus_native")])
        destroy(sub)

def worker(jobs, done):
    while (sub := jobs.get()) is not None:
        done.put([run(sub, use)])

if handed:
    jobs, done = queue.Queue(), queue.Queue()
    workers = [threading.Thread(target=worker, args=(jobs, done)) for _ in range(threads)]
else:
    workers = [threading.Thread(target=loop) for _ in range(threads)]
for thread in workers:
    thread.start()
if handed:
    for _ in range(rounds):
        sub = new()
        jobs.put(sub)
        failures.append(done.get())
        destroy(sub)
    for _ in workers:
        jobs.put(None)
for thread in workers:
    thread.join()
exec(use, {})
print(json.dumps(failures))
"""


@pytest.mark.parametrize("rounds, threads, handed", [(16, 1, ""), (8, 4, ""), (10, 1, "handed")],
                         ids=["one thread", "four threads", "made by the main thread, used by another"])
def test_subinterpreters_made_one_after_another_are_each_refused(rounds, threads, handed):
    got = json.loads(output_of(ROUNDS, USE_BOTH, str(rounds), str(threads), handed))
    per_round = [REFUSAL.format("canbus_native")] + ([] if handed else [REFUSAL.format("linbus_native")])
    assert got == [per_round] * (rounds * (1 if handed else threads))


# Hosts that embed the interpreter: one finalises it and initialises it
# again (the main interpreter comes back at its old address); two finalise
# it at process exit, after the modules' static destructors ran: from a C
# atexit handler, and from a global's destructor.
EMBEDDING_HOSTS = {
    "initialised again": ("c", r"""
#include <Python.h>
#include <stdio.h>

int main(int argc, char** argv) {
    for (int round = 0; round < 3; ++round) {
        Py_Initialize();
        int failed = PyRun_SimpleString(argv[1]);
        if (Py_FinalizeEx() < 0 || failed) return 1;
        printf("round %d\n", round);
        fflush(stdout);
    }
    return 0;
}
"""),
    "finalised by an atexit handler": ("c", r"""
#include <Python.h>
#include <stdlib.h>

static void finish(void) { Py_FinalizeEx(); }

int main(int argc, char** argv) {
    atexit(finish);
    Py_Initialize();
    return PyRun_SimpleString(argv[1]) ? 1 : 0;
}
"""),
    "finalised by a global's destructor": ("cpp", r"""
#include <Python.h>

struct Interpreter {
    ~Interpreter() { Py_FinalizeEx(); }
} interpreter;

int main(int argc, char** argv) {
    Py_Initialize();
    return PyRun_SimpleString(argv[1]) ? 1 : 0;
}
"""),
}

# Every enumeration's texts, and the reprs of a parse of each format with
# its diagnostics, read once while the program runs and once more from a
# Python atexit callback, as the interpreter finalises.
READ_TEXTS = """
import atexit, json, sys
import canbus_native, linbus_native
from model_walk import classes_of
from samples import SAMPLES

def read():
    out = []
    for module in (canbus_native, linbus_native):
        for qualname, cls in classes_of(module).items():
            if hasattr(cls, "__members__"):
                members = [[name, repr(v), str(v), v.name] for name, v in cls.__members__.items()]
                out.append([qualname, cls.__doc__, members])
        parser_class, text = SAMPLES[module.__name__]
        parser = getattr(module, parser_class)("a", text)
        out.append([repr(parser.parse()), [repr(d) for d in parser.get_diagnostics()]])
    print(json.dumps(out), flush=True)

read()
atexit.register(read)
"""


@pytest.mark.parametrize("host", EMBEDDING_HOSTS)
def test_an_embedding_host_reads_the_same_texts_while_its_interpreter_finalises(host, tmp_path):
    import canbus_native
    import linbus_native

    config = sysconfig.get_config_var
    language, source = EMBEDDING_HOSTS[host]
    compiler = shutil.which((config("CXX" if language == "cpp" else "CC") or "cc").split()[0])
    library = config("LDLIBRARY") or ""
    if compiler is None or not library.endswith(".so") or not config("Py_ENABLE_SHARED"):
        pytest.skip("needs a compiler and the interpreter as a shared library")
    (tmp_path / f"host.{language}").write_text(source)
    library_dir = config("LIBDIR")
    subprocess.run([compiler, str(tmp_path / f"host.{language}"), "-o", str(tmp_path / "host"),
                    "-I" + config("INCLUDEPY"), "-L" + library_dir, "-Wl,-rpath," + library_dir,
                    "-l" + library[3:-3]], check=True, capture_output=True, timeout=120)
    folders = {os.path.dirname(canbus_native.__file__), os.path.dirname(linbus_native.__file__), TESTS}
    env = dict(os.environ, PYTHONHOME=os.pathsep.join([sys.base_prefix, sys.base_exec_prefix]),
               PYTHONPATH=os.pathsep.join(sorted(folders)))
    out = subprocess.run([str(tmp_path / "host"), READ_TEXTS], capture_output=True, text=True, timeout=120, env=env)
    # The reads of a plain run of this interpreter, which finalises before
    # its static destructors run.
    expected = output_of(READ_TEXTS)
    if host == "initialised again":
        expected = "".join(f"{expected}round {n}\n" for n in range(3))
    assert (out.returncode, out.stderr) == (0, "")
    assert out.stdout == expected


# The file under another module name, as an import system would load it:
# the entry that name asks for does not exist.
LOAD_UNDER_ALIAS = SUBINTERPRETERS + """
import json
name, path = sys.argv[1], sys.argv[2]
code = f'''
import importlib.machinery, importlib.util
loader = importlib.machinery.ExtensionFileLoader("pybind11_{name}", {path!r})
importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
'''
try:
    exec(code, {})
    results = [None]
except ImportError as e:
    results = [f"ImportError: {e}"]
sub = new()
results.append(run(sub, code))
destroy(sub)
print(json.dumps(results))
"""


def test_each_module_file_exports_one_entry_its_own(module):
    name = module.__name__
    nm = shutil.which("nm")
    if nm is None:
        pytest.skip("needs nm")
    symbols = subprocess.run([nm, "-D", "--defined-only", module.__file__], capture_output=True, text=True,
                             check=True, timeout=60).stdout.split()
    assert [s for s in symbols if s.startswith("PyInit_")] == [f"PyInit_{name}"]
    missing = f"ImportError: dynamic module does not define module export function (PyInit_pybind11_{name})"
    assert json.loads(output_of(LOAD_UNDER_ALIAS, name, module.__file__)) == [missing, missing]


OTHER_VERSION_IMPORT = """
    import importlib.util, json, sys

    folder, name = sys.argv[1], sys.argv[2]
    sys.path.insert(0, folder)
    result = {"version": sys.version, "origin": importlib.util.find_spec(name).origin}
    try:
        __import__(name)
        result["raised"] = None
    except ImportError as e:
        result["raised"] = type(e).__name__
        result["message"] = str(e)
    print(json.dumps(result))
"""


@needs_314
@pytest.mark.parametrize("interpreter", ["python3.13", "python3.15"])
def test_interpreter_of_another_minor_version_refuses_the_module(module, interpreter, tmp_path):
    executable = shutil.which(interpreter)
    if executable is None:
        pytest.skip(f"{interpreter} is not installed")
    name = module.__name__
    # Under a plain NAME.so name any interpreter's import system takes the file.
    plain = tmp_path / f"{name}.so"
    shutil.copyfile(module.__file__, plain)
    got = run_python(executable, OTHER_VERSION_IMPORT, str(tmp_path), name)
    assert got["origin"] == str(plain)
    assert got["raised"] == "ImportError"
    assert got["message"] == (
        "Python version mismatch: module was compiled for Python 3.14, "
        "but the interpreter version is incompatible: " + got["version"] + "."
    )

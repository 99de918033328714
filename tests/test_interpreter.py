"""How each module meets the interpreter that imports it: a second import,
sub-interpreters, and interpreters of another minor version.

Most of the sub-interpreter cases and the other versions can only be seen on
CPython 3.14 (the 3.14 lane); the refusal of sub-interpreters before 3.12 on
the host's CPython. Elsewhere they skip."""
import importlib
import json
import os
import shutil
import subprocess
import sys
import sysconfig
import textwrap

import pytest

PARSER_CLASS = {"canbus_native": "DbcParser", "linbus_native": "NcfParser"}

needs_314 = pytest.mark.skipif(
    sys.version_info[:2] != (3, 14), reason="needs the modules built for CPython 3.14"
)
before_312 = pytest.mark.skipif(sys.version_info >= (3, 12), reason="needs CPython before 3.12")


@pytest.fixture(params=sorted(PARSER_CLASS))
def module(request):
    # A missing module fails, never skips.
    return importlib.import_module(request.param)


def classes_of(module):
    """Every class of the module with its nested classes (enums), by dotted name."""
    found = {}
    for name, value in vars(module).items():
        if isinstance(value, type):
            found[name] = value
            for inner, nested in vars(value).items():
                if isinstance(nested, type) and not inner.startswith("__"):
                    found[f"{name}.{inner}"] = nested
    return found


def run_python(executable, script, *args):
    out = subprocess.run(
        [executable, "-I", "-c", textwrap.dedent(script), *args],
        capture_output=True, text=True, timeout=120,
    )
    assert out.returncode == 0, out.stderr
    return json.loads(out.stdout)


def run_child(script, *args):
    """This interpreter on script, with the environment of this run, so that
    the child imports the modules under test."""
    out = subprocess.run([sys.executable, "-c", textwrap.dedent(script), *args], capture_output=True, text=True,
                         timeout=120)
    assert out.returncode == 0, out.stderr
    return out.stdout


def test_import_after_removal_from_sys_modules_gives_the_same_module(module):
    name = module.__name__
    before = classes_of(module)
    assert PARSER_CLASS[name] in before and "Diagnostic.Severity" in before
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
    result = getattr(again, PARSER_CLASS[name])("", "").parse()
    assert type(result) in before.values()


SUBINTERPRETER_IMPORT = """
    import json, sys
    from concurrent import interpreters

    name, import_in_main_first = sys.argv[1], sys.argv[2] == "1"
    if import_in_main_first:
        __import__(name)
    interp = interpreters.create()
    try:
        interp.exec(f"import sys; sys.path[:] = {sys.path!r}")
        try:
            interp.exec(f"import {name}")
            result = {"raised": None}
        except interpreters.ExecutionFailed as e:
            result = {"raised": e.excinfo.type.__name__, "message": e.excinfo.msg}
    finally:
        interp.close()
    # The refusal leaves the main interpreter able to import and use the module.
    parser = getattr(__import__(name), sys.argv[3])("", "")
    result["parsed"] = type(parser.parse()).__name__
    print(json.dumps(result))
"""


@needs_314
@pytest.mark.parametrize("import_in_main_first", [False, True], ids=["fresh", "imported_in_main"])
def test_subinterpreter_import_is_refused_by_the_interpreter(module, import_in_main_first):
    name = module.__name__
    got = run_python(
        sys.executable, SUBINTERPRETER_IMPORT, name, str(int(import_in_main_first)),
        PARSER_CLASS[name],
    )
    # This text comes from the interpreter's own check of the module's slots,
    # not from the module's entry.
    assert got["raised"] == "ImportError"
    assert got["message"] == f"module {name} does not support loading in subinterpreters"
    assert got["parsed"] in classes_of(module)


# What one interpreter reads of a parse with each module, as JSON: every
# attribute, repr and diagnostic, and whether views of one element are one
# object. Run in the main interpreter and in sub-interpreters alike.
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

# Steps: "new" makes a legacy sub-interpreter (one that shares the main
# interpreter's lock, as Py_NewInterpreter makes), "sub" and "main" use the
# module in it or in the main interpreter, "destroy" ends the sub-interpreter.
LEGACY_SUBINTERPRETERS = """
    import json, sys
    import _interpreters

    use, steps = sys.argv[1], sys.argv[2].split()
    sub = None
    for step in steps:
        if step == "new":
            sub = _interpreters.create(_interpreters.new_config("legacy"))
            _interpreters.exec(sub, f"import sys; sys.path[:] = {sys.path!r}")
        elif step == "sub":
            failure = _interpreters.exec(sub, use)
            if failure is not None:
                print(json.dumps(f"{failure.type.__name__}: {failure.msg}"), flush=True)
        elif step == "destroy":
            _interpreters.destroy(sub)
        else:
            exec(use, {})
"""

ORDERS = {
    "main first": "main new sub main destroy main",
    "sub-interpreter first": "new sub main sub destroy main",
    "sub-interpreter destroyed first": "new sub destroy main",
    "second sub-interpreter after the first": "new sub destroy new sub destroy main",
}


@needs_314
@pytest.mark.parametrize("steps", ORDERS.values(), ids=ORDERS.keys())
def test_module_works_in_legacy_subinterpreters_in_every_order(module, steps):
    use = USE_MODULE[module.__name__] + REPORT_USE
    got = run_child(LEGACY_SUBINTERPRETERS, use, steps)
    uses = steps.count("sub") + steps.count("main")
    assert got == run_child(use) * uses


# Interpreters made and destroyed one after another, on one thread or on
# several at once: a new one often gets the address of one destroyed before.
# Each imports and uses both modules.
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

LEGACY_ROUNDS = """
    import json, sys, threading
    import _interpreters

    use, rounds, threads = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    failures = []

    def loop():
        for _ in range(rounds):
            sub = _interpreters.create(_interpreters.new_config("legacy"))
            _interpreters.exec(sub, f"import sys; sys.path[:] = {sys.path!r}")
            failure = _interpreters.exec(sub, use)
            _interpreters.destroy(sub)
            if failure is not None:
                failures.append(f"{failure.type.__name__}: {failure.msg}")

    workers = [threading.Thread(target=loop) for _ in range(threads)]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    exec(use, {})
    print(json.dumps(failures))
"""


@needs_314
@pytest.mark.parametrize("rounds, threads", [(16, 1), (8, 4)], ids=["one thread", "four threads"])
def test_legacy_subinterpreters_made_one_after_another_each_import_both_modules(rounds, threads):
    assert json.loads(run_child(LEGACY_ROUNDS, USE_BOTH, str(rounds), str(threads))) == []


# A host that finalises the interpreter and initialises it again: the main
# interpreter comes back at its old address.
EMBEDDING_HOST = r"""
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
"""


def test_an_interpreter_initialised_again_imports_and_uses_both_modules(tmp_path):
    import canbus_native
    import linbus_native

    config = sysconfig.get_config_var
    compiler = shutil.which((config("CC") or "cc").split()[0])
    library = config("LDLIBRARY") or ""
    if compiler is None or not library.endswith(".so") or not config("Py_ENABLE_SHARED"):
        pytest.skip("needs a C compiler and the interpreter as a shared library")
    source = tmp_path / "host.c"
    source.write_text(EMBEDDING_HOST)
    host = tmp_path / "host"
    library_dir = config("LIBDIR")
    subprocess.run([compiler, str(source), "-o", str(host), "-I" + config("INCLUDEPY"), "-L" + library_dir,
                    "-Wl,-rpath," + library_dir, "-l" + library[3:-3]], check=True, capture_output=True, timeout=120)
    folders = {os.path.dirname(canbus_native.__file__), os.path.dirname(linbus_native.__file__)}
    env = dict(os.environ, PYTHONHOME=os.pathsep.join([sys.base_prefix, sys.base_exec_prefix]),
               PYTHONPATH=os.pathsep.join(sorted(folders)))
    out = subprocess.run([str(host), USE_BOTH], capture_output=True, text=True, timeout=120, env=env)
    assert (out.returncode, out.stdout) == (0, "round 0\nround 1\nround 2\n"), out.stderr


SUBINTERPRETER_BEFORE_312 = """
    import json, sys
    import _xxsubinterpreters as interpreters

    name, import_in_main_first = sys.argv[1], sys.argv[2] == "1"
    if import_in_main_first:
        __import__(name)
    sub = interpreters.create()
    try:
        interpreters.run_string(sub, f"import sys; sys.path[:] = {sys.path!r}; import {name}")
        result = {"raised": None}
    except interpreters.RunFailedError as e:
        result = {"raised": str(e)}
    interpreters.destroy(sub)
    parser = getattr(__import__(name), sys.argv[3])("", "")
    result["parsed"] = type(parser.parse()).__name__
    print(json.dumps(result))
"""


# pybind11's start-up before 3.12 would wait forever for the interpreter lock
# in a sub-interpreter; the module refuses first.
@before_312
@pytest.mark.parametrize("import_in_main_first", [False, True], ids=["fresh", "imported_in_main"])
def test_subinterpreter_import_before_312_is_refused_by_the_module(module, import_in_main_first):
    name = module.__name__
    got = json.loads(run_child(SUBINTERPRETER_BEFORE_312, name, str(int(import_in_main_first)), PARSER_CLASS[name]))
    assert got["raised"] == (f"<class 'ImportError'>: module {name} does not support loading in subinterpreters "
                             "before Python 3.12: pybind11 would wait there forever for the interpreter lock")
    assert got["parsed"] in classes_of(module)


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

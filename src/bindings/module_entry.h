#pragma once

// BUSPARSERS_MODULE(name, m) { ... } defines a module as PYBIND11_MODULE
// does, with two additions. Included by a module's file only.
//
// Only the main interpreter imports the module: pybind11 caches its
// registries per thread, by the interpreter's address, and refreshes them
// only on the thread that imports, so a thread that enters or destroys a
// sub-interpreter at a reused address would read a dead one's registry. The
// interpreter itself refuses only isolated sub-interpreters, by the module's
// slots. The module's one entry, PyInit_<name>, and its exec step each
// refuse a sub-interpreter with ImportError before pybind11 runs: before
// CPython 3.13 the entry runs in the importing interpreter (and pybind11's
// would wait there forever for the interpreter lock before 3.12); from 3.13
// on the interpreter may run the entry in the main one, and only the create
// and exec steps in the importing one. (pybind11's create step reads no
// registry.) PYBIND11_MODULE writes its entry through PYBIND11_PLUGIN_IMPL;
// redefined below, that makes pybind11's entry a function of this file,
// which the module's entry calls.
//
// Each module start first drops pybind11's per-thread cache of its
// module-local registry (forgetLocalRegistryOfLastInterpreter), as pybind11
// does for its shared one: the main interpreter initialised again comes back
// at its old address.

#include <pybind11/pybind11.h>

#include "bindings/pybind11_internals.h"

namespace bind_util {

// Sets ImportError and gives true in any interpreter but the main one.
inline bool refusedInSubinterpreter(const char* name) {
    if (PyInterpreterState_Get() == PyInterpreterState_Main()) return false;
    PyErr_Format(PyExc_ImportError, "module %s does not support loading in subinterpreters", name);
    return true;
}

}  // namespace bind_util

#undef PYBIND11_PLUGIN_IMPL
#define PYBIND11_PLUGIN_IMPL(name)                                            \
    static PyObject* busparsers_pybind11_entry_##name();                      \
    extern "C" PYBIND11_EXPORT PyObject* PyInit_##name() {                    \
        PYBIND11_CHECK_PYTHON_VERSION                                         \
        if (::bind_util::refusedInSubinterpreter(#name)) return nullptr;      \
        return busparsers_pybind11_entry_##name();                            \
    }                                                                         \
    PyObject* busparsers_pybind11_entry_##name()

// PYBIND11_MODULE in its two halves, the exec step between them. The alias
// fails to compile should pybind11 ever write its entry another way, which
// would skip the entry's refusal.
#define BUSPARSERS_MODULE(name, variable)                                     \
    PYBIND11_MODULE_PYINIT(name)                                              \
    using busparsers_entry_of_##name = decltype(&busparsers_pybind11_entry_##name); \
    static int pybind11_exec_busparsers_##name(PyObject*);                    \
    int pybind11_exec_##name(PyObject* module) {                              \
        if (::bind_util::refusedInSubinterpreter(#name)) return -1;           \
        return pybind11_exec_busparsers_##name(module);                       \
    }                                                                         \
    static void busparsers_init_##name(::pybind11::module_&);                 \
    PYBIND11_MODULE_EXEC(busparsers_##name, module) {                         \
        ::bind_util::forgetLocalRegistryOfLastInterpreter();                  \
        busparsers_init_##name(module);                                       \
    }                                                                         \
    void busparsers_init_##name(::pybind11::module_& variable)

#pragma once

// BUSPARSERS_MODULE(name, m) { ... } defines a module as PYBIND11_MODULE
// does, with two additions. Included by a module's file only.
//
// The module's one entry, PyInit_<name>, refuses every sub-interpreter with
// ImportError before pybind11 runs, right after the version test. pybind11
// caches its registries per thread, by the interpreter's address, and
// refreshes them only on the thread that imports: a thread that enters or
// destroys a sub-interpreter at a reused address would read a dead one's
// registry. The interpreter itself refuses only isolated sub-interpreters,
// by the module's slots. PYBIND11_MODULE writes its entry through
// PYBIND11_PLUGIN_IMPL; redefined below, that makes pybind11's entry a
// function of this file, which the module's entry calls.
//
// Each module start first drops pybind11's per-thread cache of its
// module-local registry (forgetLocalRegistryOfLastInterpreter), as pybind11
// does for its shared one: the main interpreter initialised again comes back
// at its old address.

#include <pybind11/pybind11.h>

#include "bindings/pybind11_internals.h"

#undef PYBIND11_PLUGIN_IMPL
#define PYBIND11_PLUGIN_IMPL(name)                                                                      \
    static PyObject* busparsers_pybind11_entry_##name();                                                \
    extern "C" PYBIND11_EXPORT PyObject* PyInit_##name() {                                              \
        PYBIND11_CHECK_PYTHON_VERSION                                                                   \
        if (PyInterpreterState_Get() != PyInterpreterState_Main()) {                                    \
            PyErr_SetString(PyExc_ImportError, "module " #name " does not support loading in subinterpreters"); \
            return nullptr;                                                                             \
        }                                                                                               \
        return busparsers_pybind11_entry_##name();                                                      \
    }                                                                                                   \
    PyObject* busparsers_pybind11_entry_##name()

// The alias fails to compile should PYBIND11_MODULE ever write its entry
// another way, which would skip the refusal.
#define BUSPARSERS_MODULE(name, variable)                                   \
    static void busparsers_init_##name(::pybind11::module_&);               \
    PYBIND11_MODULE(name, module) {                                         \
        ::bind_util::forgetLocalRegistryOfLastInterpreter();                \
        busparsers_init_##name(module);                                     \
    }                                                                       \
    using busparsers_entry_of_##name = decltype(&busparsers_pybind11_entry_##name); \
    void busparsers_init_##name(::pybind11::module_& variable)

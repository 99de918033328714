#pragma once

// BUSPARSERS_MODULE(name, m) { ... } defines a module as PYBIND11_MODULE
// does, with two additions.
//
// Each module start first drops pybind11's per-thread cache of its
// module-local registry (forgetLocalRegistryOfLastInterpreter), as pybind11
// does for its shared one.
//
// Before CPython 3.12, pybind11's module entry readies its internals with
// PyGILState_Ensure. In a sub-interpreter that call finds the main
// interpreter's thread state of this thread, takes it for one that does not
// hold the interpreter lock and waits for the lock, which this thread holds:
// the import never returns. (pybind11 built for those versions also follows
// only one interpreter's registry at a time.) There pybind11's entry is
// made under another name, and the module's entry refuses a sub-interpreter
// with ImportError before calling it; the module takes its name from the
// import, not from that entry. From 3.12 on pybind11's entry is the module's:
// the interpreter refuses isolated sub-interpreters by the module's slots,
// and pybind11 keeps a registry per interpreter for the others.

#include <pybind11/pybind11.h>

#include "bindings/pybind11_internals.h"

#define BUSPARSERS_MODULE_BODY(name, variable)                              \
    static void busparsers_init_##name(::pybind11::module_&);               \
    PYBIND11_MODULE(name, module) {                                         \
        ::bind_util::forgetLocalRegistryOfLastInterpreter();                \
        busparsers_init_##name(module);                                     \
    }                                                                       \
    void busparsers_init_##name(::pybind11::module_& variable)

#if PY_VERSION_HEX < 0x030C0000

#define BUSPARSERS_MODULE(name, variable)                                                                      \
    extern "C" PYBIND11_EXPORT PyObject* PyInit_pybind11_##name();                                             \
    extern "C" PYBIND11_EXPORT PyObject* PyInit_##name() {                                                     \
        PYBIND11_CHECK_PYTHON_VERSION                                                                          \
        if (PyInterpreterState_Get() != PyInterpreterState_Main()) {                                           \
            PyErr_SetString(PyExc_ImportError,                                                                 \
                            "module " #name " does not support loading in subinterpreters before Python 3.12: " \
                            "pybind11 would wait there forever for the interpreter lock");                     \
            return nullptr;                                                                                    \
        }                                                                                                      \
        return PyInit_pybind11_##name();                                                                       \
    }                                                                                                          \
    BUSPARSERS_MODULE_BODY(pybind11_##name, variable)

#else

#define BUSPARSERS_MODULE(name, variable) BUSPARSERS_MODULE_BODY(name, variable)

#endif

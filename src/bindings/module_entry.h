#pragma once

// Before CPython 3.12, pybind11's module entry (PYBIND11_MODULE) readies its
// internals with PyGILState_Ensure. In a sub-interpreter that call finds the
// main interpreter's thread state of this thread, takes it for one that does
// not hold the interpreter lock and waits for the lock, which this thread
// holds: the import never returns. (pybind11 built for those versions also
// follows only one interpreter's registry at a time.)
//
// There each module renames pybind11's entry and exports the entry below in
// its place, which refuses a sub-interpreter with ImportError before calling
// pybind11's. From 3.12 on PYBIND11_MODULE's entry is exported unchanged: the
// interpreter refuses isolated sub-interpreters by the module's slots, and
// pybind11 keeps a registry per interpreter for the others.

#include <pybind11/pybind11.h>

#if PY_VERSION_HEX < 0x030C0000

#define BUSPARSERS_REFUSE_SUBINTERPRETERS 1

#define BUSPARSERS_ENTRY_REFUSING_SUBINTERPRETERS(name, pybind11_entry)                                         \
    extern "C" PYBIND11_EXPORT PyObject* PyInit_##name() {                                                      \
        PYBIND11_CHECK_PYTHON_VERSION                                                                           \
        if (PyInterpreterState_Get() != PyInterpreterState_Main()) {                                            \
            PyErr_SetString(PyExc_ImportError,                                                                  \
                            "module " #name " does not support loading in subinterpreters before Python 3.12: " \
                            "pybind11 would wait there forever for the interpreter lock");                      \
            return nullptr;                                                                                     \
        }                                                                                                       \
        return pybind11_entry();                                                                                \
    }

#endif

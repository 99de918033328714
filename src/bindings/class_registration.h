#pragma once

// The registration of every class of both modules, enumerations included:
// bind_util::boundClass<T>(scope, "Name", extra...) stands where
// py::class_<T>(scope, "Name", extra...) (py::enum_ for an enumeration)
// would, and returns that class for the registration to go on with.

#include <pybind11/pybind11.h>

#include <type_traits>

#include "bindings/pybind11_internals.h"

namespace bind_util {

namespace py = pybind11;

// pybind11 lets `obj.__class__ = Other` pass between two of its classes,
// which share one instance layout; Other's getters and destructor would then
// take obj's C++ value for an Other. Given to the class as it is made, this
// gives it a `__class__` attribute that reads as object's does and refuses
// every assignment with TypeError; Python subclasses inherit it.
void refuseClassAssignment(PyHeapTypeObject* type);

// The interpreter's own `__class__` setter, reached past the attribute above
// through object's dictionary, refuses classes whose memory is freed by
// different functions: each class gets one of its own, which frees as the
// default does.
template <class T>
void freeInstance(void* instance) {
    PyObject_Free(instance);
}
template <class T>
void freeCollectedInstance(void* instance) {
    PyObject_GC_Del(instance);
}

template <class T>
py::custom_type_setup refusingClassAssignment() {
    return py::custom_type_setup([](PyHeapTypeObject* type) {
        refuseClassAssignment(type);
        const bool collected = (type->ht_type.tp_flags & Py_TPFLAGS_HAVE_GC) != 0;
        type->ht_type.tp_free = collected ? &freeCollectedInstance<T> : &freeInstance<T>;
    });
}

template <class T, class... Extra>
auto boundClass(py::handle scope, const char* name, const Extra&... extra) {
    std::conditional_t<std::is_enum_v<T>, py::enum_<T>, py::class_<T>> cls(scope, name, extra...,
                                                                           refusingClassAssignment<T>());
    keepMainClass<T>(cls);
    return cls;
}

}  // namespace bind_util

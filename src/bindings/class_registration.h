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
py::custom_type_setup refusingClassAssignment();

template <class T, class... Extra>
auto boundClass(py::handle scope, const char* name, const Extra&... extra) {
    std::conditional_t<std::is_enum_v<T>, py::enum_<T>, py::class_<T>> cls(scope, name, extra...,
                                                                           refusingClassAssignment());
    keepMainClass<T>(cls);
    return cls;
}

}  // namespace bind_util

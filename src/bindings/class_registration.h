#pragma once

// The registration of every class of both modules, enumerations included:
// bind_util::boundClass<T>(scope, "Name", extra...) stands where
// py::class_<T>(scope, "Name", extra...) (py::enum_ for an enumeration)
// would, and returns that class for the registration to go on with.

#include <pybind11/pybind11.h>

#include <type_traits>

#include "bindings/getters.h"
#include "bindings/pybind11_internals.h"

namespace bind_util {

namespace py = pybind11;

// The metaclass of every class of both modules, one per interpreter:
// pybind11's own, except that a Python class may derive from one bound class
// at most. pybind11 gives an object of a class with two bound bases a layout
// of its own, which the interpreter's __class__ setter cannot tell from the
// plain one.
py::object boundMetaclass();

// pybind11 lets `obj.__class__ = Other` pass between two of its classes,
// which share one instance layout; Other's getters and destructor would then
// take obj's C++ value for an Other. Given to the class as it is made, this
// gives it a `__class__` attribute that reads as object's does and refuses
// every assignment with TypeError; Python subclasses inherit it.
void refuseClassAssignment(PyHeapTypeObject* type);

// The interpreter's own `__class__` setter, reached past the attribute above
// through object's dictionary, refuses classes whose memory is freed by
// different functions: each class gets one of its own, which frees as the
// default does for a class that the cycle collector does not track.
template <class T>
void freeInstance(void* instance) {
    PyObject_Free(instance);
}

template <class T>
py::custom_type_setup refusingClassAssignment() {
    return py::custom_type_setup([](PyHeapTypeObject* type) {
        refuseClassAssignment(type);
        type->ht_type.tp_free = &freeInstance<T>;
    });
}

// pybind11's enumerations read their value through __int__, __index__, value
// and ==; repr, str, name, hash and pickling call int(). Read as Self, an
// object made by __new__ alone raises TypeError instead of handing out memory
// that was never set.
//
// Both modules register a Diagnostic.Severity of their own for one C++ type,
// and pybind11 loads either as the other: a value equals only a value of its
// own class, as the other enumerations' values do.
template <class E>
void readValuesAsSelf(py::enum_<E>& cls) {
    using Scalar = std::underlying_type_t<E>;
    auto read = [](Self<E> self) { return static_cast<Scalar>(self.value); };
    for (const char* name : {"__int__", "__index__"}) {
        cls.attr(name) = py::cpp_function(read, py::name(name), py::is_method(cls), py::pos_only());
    }
    cls.def_property_readonly("value", read, py::pos_only());
    auto same = [](const py::object& a, const py::object& b) {
        return py::type::handle_of(a).is(py::type::handle_of(b)) && py::int_(a).equal(py::int_(b));
    };
    cls.attr("__eq__") = py::cpp_function([same](const py::object& a, const py::object& b) { return same(a, b); },
                                          py::name("__eq__"), py::is_method(cls), py::arg("other"), py::pos_only());
    cls.attr("__ne__") = py::cpp_function([same](const py::object& a, const py::object& b) { return !same(a, b); },
                                          py::name("__ne__"), py::is_method(cls), py::arg("other"), py::pos_only());
}

template <class T, class... Extra>
auto boundClass(py::handle scope, const char* name, const Extra&... extra) {
    // The class's own type setup, above, takes tp_getset and tp_free whole:
    // a __dict__ (collected objects, and a getset of their own) or a second
    // setup would be lost.
    static_assert(!(std::is_same_v<Extra, py::dynamic_attr> || ...), "boundClass makes no class with a __dict__");
    static_assert(!(std::is_same_v<Extra, py::custom_type_setup> || ...), "boundClass takes the class's type setup");
    std::conditional_t<std::is_enum_v<T>, py::enum_<T>, py::class_<T>> cls(
        scope, name, extra..., py::metaclass(boundMetaclass()), refusingClassAssignment<T>());
    if constexpr (std::is_enum_v<T>) readValuesAsSelf(cls);
    keepMainClass<T>(cls);
    return cls;
}

}  // namespace bind_util

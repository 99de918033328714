#pragma once

// The getters of the model attributes, one helper per kind of member; each
// registration names its helper: .def_property_readonly("name", field(&Signal::name)).
// Every getter takes its object as Self<T>, so a wrong or uninitialised
// object raises TypeError, and names it `self` in its signature.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/typing.h>

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "bindings/pybind11_internals.h"
#include "bindings/text.h"
#include "bindings/to_python.h"

namespace bind_util {

namespace py = pybind11;

#ifndef BUSPARSERS_PUBLIC_PYBIND11_API

// A getter is a plain function, which the property calls with self directly:
// a method would be a bound method, and every read would also build an
// argument tuple to call it. A `const D&` result converts as def_readonly's
// would. self is taken by position only, as a method's.
template <class T, class F>
py::cpp_function getter(F&& read) {
    py::cpp_function function(std::forward<F>(read), py::arg("self"), py::scope(py::type::of<T>()),
                              py::return_value_policy::reference_internal);
    takeSelfByPositionOnly(function);
    return function;
}

// A member that converts by value: a number, a text, a list of them, an
// optional one.
template <class T, class D>
py::cpp_function field(D T::*member) {
    if constexpr (std::is_same_v<D, std::vector<std::string>>) {
        return getter<T>([member](Self<T> self) { return textList(self.value.*member); });
    } else {
        return getter<T>([member](Self<T> self) -> const D& { return self.value.*member; });
    }
}

#else

// Plain pybind11, as def_readonly makes them: a method getter, whose
// `const D&` result converts into a new value.
template <class T, class F>
py::cpp_function getter(F&& read) {
    return py::cpp_function(std::forward<F>(read), py::is_method(py::type::of<T>()),
                            py::return_value_policy::reference_internal);
}

template <class T, class D>
py::cpp_function field(D T::*member) {
    return getter<T>([member](Self<T> self) -> const D& { return self.value.*member; });
}

#endif

// A vector of model objects: a new list of views into self. Each view keeps
// self alive; an element that already has a live Python object comes back as
// that object.
template <class T, class Elem>
py::cpp_function objectList(std::vector<Elem> T::*member) {
    return getter<T>([member](Self<T> self) {
        const std::vector<Elem>& items = self.value.*member;
        ViewMaker<Elem> view;
        py::typing::List<Elem> out(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            PyList_SET_ITEM(out.ptr(), static_cast<Py_ssize_t>(i), view(items[i], self.object).release().ptr());
        }
        return out;
    });
}

// A model object member and an optional one (None when empty): a view tied
// to self.
template <class T, class D>
py::cpp_function objectView(D T::*member) {
    return getter<T>([member](Self<T> self) { return View<D>{self.value.*member, self.object}; });
}

template <class T, class D>
py::cpp_function optionalView(std::optional<D> T::*member) {
    return getter<T>([member](Self<T> self) -> std::optional<View<D>> {
        const std::optional<D>& value = self.value.*member;
        if (!value) return std::nullopt;
        return View<D>{*value, self.object};
    });
}

// An enumeration member, handed out as a copy (never a view).
template <class T, class D>
py::cpp_function copyOf(D T::*member) {
    return getter<T>([member](Self<T> self) { return Owned<D>{self.value.*member}; });
}

// A one-byte member, decoded as Latin-1 into a str of one character.
template <class T>
py::cpp_function latin1Char(char T::*member) {
    return getter<T>([member](Self<T> self) {
        PyObject* text = PyUnicode_DecodeLatin1(&(self.value.*member), 1, nullptr);
        if (!text) throw py::error_already_set();
        return py::reinterpret_steal<py::str>(text);
    });
}

// A method: a function of the object, or a member function of T (or of a
// base of T), called on self.
template <class T, class R>
auto method(R (*function)(const T&)) {
    return [function](Self<T> self) -> R { return function(self.value); };
}

template <class T, class R, class C, class... Args>
auto method(R (C::*function)(Args...)) {
    return [function](Self<T> self, Args... args) -> R { return (self.value.*function)(std::forward<Args>(args)...); };
}

template <class T, class R, class C, class... Args>
auto method(R (C::*function)(Args...) const) {
    return [function](Self<T> self, Args... args) -> R { return (self.value.*function)(std::forward<Args>(args)...); };
}

}  // namespace bind_util

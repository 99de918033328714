#pragma once

// How the bindings hand C++ values to Python: as new objects that own them
// (Owned, objectOwning, listOwningCopies), or as views tied to the object
// they were read from (View, ViewMaker). The casters are pybind11's way to
// add one; the views of the default build go through pybind11_internals.h.

#include <pybind11/pybind11.h>
#include <pybind11/typing.h>

#include <utility>
#include <vector>

#include "bindings/pybind11_internals.h"

namespace bind_util {

namespace py = pybind11;

// A new Python object that owns value: of the class registered for T for a
// model object or an enumeration, else what T's caster makes of it (an int,
// a float, a str).
template <class T>
py::object objectOwning(T value) {
    py::object object = py::cast(std::move(value));
    if (!object) throw py::error_already_set();
    return object;
}

// A result handed to Python as a new object that owns value.
template <class T>
struct Owned {
    T value;
};

// A new list of new objects, each owning a copy of one of values. The copy
// comes first: the list's allocation can run Python code, which may change
// the vector the copy was made from.
template <class T>
py::typing::List<T> listOwningCopies(const std::vector<T>& values) {
    std::vector<T> copies = values;
    py::typing::List<T> out(copies.size());
    for (size_t i = 0; i < copies.size(); ++i) {
        PyList_SET_ITEM(out.ptr(), static_cast<Py_ssize_t>(i), objectOwning(std::move(copies[i])).release().ptr());
    }
    return out;
}

// A model object handed to Python as a view of value, tied to owner (the
// object it was read from), whose life it shares.
template <class T>
struct View {
    const T& value;
    py::handle owner;
};

// Makes views of T's. A live view of a value comes back as itself; a new one
// keeps its owner alive, as with pybind11's reference_internal policy.
template <class T>
class ViewMaker {
public:
#ifndef BUSPARSERS_PUBLIC_PYBIND11_API
    py::object operator()(const T& value, py::handle owner) const { return viewThroughRecord(value, record_, owner); }

private:
    // Read once for all the views of a list.
    decltype(RegisteredClass::record) record_ = registered<T>.record;
#else
    py::object operator()(const T& value, py::handle owner) const {
        return py::cast(&value, py::return_value_policy::reference_internal, owner);
    }
#endif
};

}  // namespace bind_util

namespace pybind11::detail {

// The owner is the view's own, never pybind11's parent: that is the first
// positional argument only.
template <class T>
class type_caster<bind_util::View<T>> {
public:
    static constexpr auto name = const_name<T>();

    static handle cast(const bind_util::View<T>& view, return_value_policy, handle) {
        return bind_util::ViewMaker<T>()(view.value, view.owner).release();
    }
};

template <class T>
class type_caster<bind_util::Owned<T>> {
public:
    static constexpr auto name = make_caster<T>::name;

    static handle cast(bind_util::Owned<T> owned, return_value_policy, handle) {
        return bind_util::objectOwning(std::move(owned.value)).release();
    }
};

}  // namespace pybind11::detail

#pragma once

// The one place that reaches into pybind11::detail (the two casters below
// are pybind11's way to add a caster). Everything else in the bindings uses
// pybind11's public API.
//
// Self<T> is the `self` of every registered function: it refuses an object
// of another class (the binding layer's TypeError listing the signature) and
// an object made by __new__ alone, whose C++ value was never constructed
// (pybind11 would allocate uninitialised memory for it and read that).
// View<T> hands out a model object as a non-owning view tied to its parent.
//
// The fast getters (the default build) also use pybind11's caster
// internals: a type record looked up once, cast_non_owning and add_patient.
// With BUSPARSERS_PUBLIC_PYBIND11_API they are left out; only the test for
// an instance without value remains, which pybind11 has no public API for.

#include <pybind11/pybind11.h>
#include <pybind11/typing.h>

#include <string>
#include <typeinfo>
#include <vector>

#ifndef BUSPARSERS_PUBLIC_PYBIND11_API
static_assert(PYBIND11_VERSION_MAJOR == 3 && PYBIND11_VERSION_MINOR == 1,
              "The fast getters use pybind11 3.1's caster internals (type_caster_generic, cast_non_owning, "
              "add_patient, the instance layout). Check them against the new pybind11 and raise this bound, "
              "or build with -DBUSPARSERS_PUBLIC_PYBIND11_API=ON, which keeps of them only the test for an "
              "object without value.");
#endif

namespace bind_util {

namespace py = pybind11;

// The `self` of a registered function: the Python object and its C++ value.
template <class T>
struct Self {
    py::handle object;
    T& value;
};

// A model object handed out as a view of value, tied to the object it was
// read from.
template <class T>
struct View {
    const T& value;
};

// True for a pybind11 instance that holds no C++ value: one made by
// X.__new__(X) and never initialised.
inline bool holdsNoValue(py::handle obj) {
    auto* base = reinterpret_cast<PyTypeObject*>(py::detail::get_internals().instance_base);
    if (!PyObject_TypeCheck(obj.ptr(), base)) return false;
    for (auto& v_h : py::detail::values_and_holders(obj.ptr())) {
        if (v_h.value_ptr() == nullptr) return true;
    }
    return false;
}

[[noreturn]] inline void throwNoValue(py::handle obj) {
    py::handle cls = py::type::handle_of(obj);
    throw py::type_error(py::str("{}.{}: the object was made by __new__ alone and holds no value")
                             .format(cls.attr("__module__"), cls.attr("__qualname__"))
                             .cast<std::string>());
}

#ifndef BUSPARSERS_PUBLIC_PYBIND11_API

// The type record of the class registered for T (in this module or shared by
// another). Looked up on the first use, after the module has registered its
// classes; a record lives as long as the interpreter, and the modules refuse
// sub-interpreters, so one lookup serves every call.
template <class T>
const py::detail::type_info* typeInfo() {
    static const py::detail::type_info* const info = py::detail::get_type_info(typeid(T), true);
    return info;
}

// A view of value tied to parent (the object that owns it): a live view of
// value comes back as itself. This is what the reference_internal policy
// does, with the parent put on the new view's patient list directly: the
// policy's general keep-alive first copies the list of the view's type
// records to learn that the view is a pybind11 instance, which it always is.
template <class T>
py::object viewOf(const T& value, py::handle parent) {
    py::detail::cast_sources source(&value, typeInfo<T>());
    auto view = py::reinterpret_steal<py::object>(
        py::detail::type_caster_generic::cast_non_owning(source, py::return_value_policy::reference, py::handle()));
    if (!view) throw py::error_already_set();
    // Only this call holds a view it has just made; a live view already
    // keeps its parent alive.
    if (Py_REFCNT(view.ptr()) == 1) py::detail::add_patient(view.ptr(), parent.ptr());
    return view;
}

#endif

}  // namespace bind_util

namespace pybind11::detail {

#ifndef BUSPARSERS_PUBLIC_PYBIND11_API

// Loads as a `T&` argument would through pybind11's generic caster, with T's
// type record looked up once instead of on every call: a walk over a
// document reads millions of attributes.
template <class T>
class type_caster<bind_util::Self<T>> : public type_caster_generic {
public:
    static constexpr auto name = const_name<T>();

    type_caster() : type_caster_generic(bind_util::typeInfo<T>()) {}

    bool load(handle src, bool convert) {
        object_ = src;
        // An instance of the class itself: what the generic load would find,
        // without its general search.
        if (Py_TYPE(src.ptr()) == typeinfo->type) {
            value = reinterpret_cast<instance*>(src.ptr())->get_value_and_holder().value_ptr();
            if (value == nullptr) bind_util::throwNoValue(src);
            return true;
        }
        // Before the generic load, which would allocate a value for it.
        if (bind_util::holdsNoValue(src)) bind_util::throwNoValue(src);
        return type_caster_generic::load(src, convert);
    }

    template <class>
    using cast_op_type = bind_util::Self<T>;

    explicit operator bind_util::Self<T>() {
        if (value == nullptr) throw reference_cast_error();
        return {object_, *static_cast<T*>(value)};
    }

private:
    handle object_;
};

template <class T>
class type_caster<bind_util::View<T>> {
public:
    static constexpr auto name = const_name<T>();

    static handle cast(const bind_util::View<T>& view, return_value_policy, handle parent) {
        return bind_util::viewOf(view.value, parent).release();
    }
};

#else

// The test for a missing value, then pybind11's own load of a `T&`.
template <class T>
class type_caster<bind_util::Self<T>> {
public:
    static constexpr auto name = const_name<T>();

    bool load(handle src, bool) {
        if (bind_util::holdsNoValue(src)) bind_util::throwNoValue(src);
        try {
            value_ = &src.cast<T&>();
        } catch (const cast_error&) {
            return false;
        }
        object_ = src;
        return true;
    }

    template <class>
    using cast_op_type = bind_util::Self<T>;

    explicit operator bind_util::Self<T>() { return {object_, *value_}; }

private:
    handle object_;
    T* value_ = nullptr;
};

#endif

}  // namespace pybind11::detail

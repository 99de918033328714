#pragma once

// The getters of model objects: their `self` argument, their views and the
// getters def_readonly makes. Self and View convert as a `const T&` argument
// and a `const T&` result with the reference_internal policy would, through
// pybind11's generic caster, but with T's type record looked up once instead
// of on every call: a walk over a document reads millions of attributes.

#include <pybind11/pybind11.h>
#include <pybind11/typing.h>

#include <string>
#include <typeinfo>
#include <type_traits>
#include <vector>

namespace bind_util {

namespace py = pybind11;

// The type record of the class registered for T (in this module or shared by
// another). Looked up on the first use, after the module has registered its
// classes; a record lives as long as the interpreter, and the modules refuse
// sub-interpreters, so one lookup serves every call.
template <class T>
const py::detail::type_info* typeInfo() {
    static const py::detail::type_info* const info = py::detail::get_type_info(typeid(T), true);
    return info;
}

// The `self` of a getter: the Python object and the C++ value it holds.
template <class T>
struct Self {
    py::handle object;
    const T& value;
};

// A model object handed out as a view (see viewOf) tied to the object it was
// read from.
template <class T>
struct View {
    const T& value;
};

// A list of texts made straight from the strings; invalid UTF-8 raises
// UnicodeDecodeError, as the caster of one string does.
inline py::typing::List<py::str> textList(const std::vector<std::string>& texts) {
    py::typing::List<py::str> out(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        PyObject* text = PyUnicode_DecodeUTF8(texts[i].data(), static_cast<Py_ssize_t>(texts[i].size()), nullptr);
        if (!text) throw py::error_already_set();
        PyList_SET_ITEM(out.ptr(), static_cast<Py_ssize_t>(i), text);
    }
    return out;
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

}  // namespace bind_util

namespace pybind11::detail {

template <class T>
class type_caster<bind_util::Self<T>> : public type_caster_generic {
public:
    static constexpr auto name = const_name<T>();

    type_caster() : type_caster_generic(bind_util::typeInfo<T>()) {}

    bool load(handle src, bool convert) {
        object_ = src;
        // An instance of the class itself, with its value in place: what the
        // generic load would find, without its general search.
        if (Py_TYPE(src.ptr()) == typeinfo->type) {
            value = reinterpret_cast<instance*>(src.ptr())->get_value_and_holder().value_ptr();
            if (value != nullptr) return true;
        }
        return type_caster_generic::load(src, convert);
    }

    template <class>
    using cast_op_type = bind_util::Self<T>;

    explicit operator bind_util::Self<T>() {
        if (value == nullptr) throw reference_cast_error();
        return {object_, *static_cast<const T*>(value)};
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

}  // namespace pybind11::detail

namespace pybind11 {

// The getter def_readonly makes for a member that converts by value (a
// number, a text, a list of them, an optional one): it reads the member in
// place through Self<T>. The default getter is a bound method, so every read
// would also build an argument tuple to call it; this one is a plain
// function, which the property calls with self directly. It has the same
// signature, and every file that registers classes includes this header, so
// no class has two kinds of getters. The model is read-only: nothing here
// writes.
template <class T, class D>
struct property_cpp_function<
    T, D,
    detail::enable_if_t<std::is_base_of_v<detail::type_caster_base<T>, detail::type_caster<T>>
                        && !std::is_base_of_v<detail::type_caster_base<detail::intrinsic_t<D>>, detail::make_caster<D>>>> {
    template <class PM, detail::must_be_member_function_pointer<PM> = 0>
    static cpp_function readonly(PM member, const handle& cls) {
        if constexpr (std::is_same_v<D, std::vector<std::string>>) {
            return cpp_function([member](bind_util::Self<T> self) { return bind_util::textList(self.value.*member); },
                                arg("self"), scope(cls));
        } else {
            return cpp_function([member](bind_util::Self<T> self) -> const D& { return self.value.*member; },
                                arg("self"), scope(cls));
        }
    }
};

}  // namespace pybind11

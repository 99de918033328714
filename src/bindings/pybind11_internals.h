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
// internals: the type records of the main interpreter's classes, kept from
// their registration, cast_non_owning and add_patient. With
// BUSPARSERS_PUBLIC_PYBIND11_API they are left out; what remains are the
// guards that pybind11 has no public API for: the test for an instance
// without value, the bound bases of a new class, and the module start's
// refresh of the local registry.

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
#ifndef BUSPARSERS_PUBLIC_PYBIND11_API
    // The object belongs to the main interpreter, whose type records the
    // views read through it may take from mainClass.
    bool inMainInterpreter = false;
#endif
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

// pybind11's metaclass of the running interpreter.
inline py::handle pybind11MetaclassHere() {
    return reinterpret_cast<PyObject*>(py::detail::get_internals().default_metaclass);
}

// The bound classes whose C++ values an object of a Python class with these
// bases holds: pybind11's own view, which its casters go by.
inline std::vector<py::handle> boundBasesOf(const py::tuple& bases) {
    const auto& internals = py::detail::get_internals();
    std::vector<py::handle> found;
    for (py::handle base : bases) {
        if (!PyObject_TypeCheck(base.ptr(), internals.default_metaclass) || base.ptr() == internals.instance_base) {
            continue;
        }
        for (const auto* record : py::detail::all_type_info(reinterpret_cast<PyTypeObject*>(base.ptr()))) {
            py::handle cls(reinterpret_cast<PyObject*>(record->type));
            bool seen = false;
            for (py::handle known : found) seen = seen || known.is(cls);
            if (!seen) found.push_back(cls);
        }
    }
    return found;
}

// pybind11 keeps, per thread, the module-local registry of the interpreter
// it last met there, by that interpreter's address. Its module start drops
// the same cache of the shared registry; a new interpreter at a dead one's
// address (a sub-interpreter made after one was destroyed, or an interpreter
// initialised again) would otherwise get the dead one's local registry.
inline void forgetLocalRegistryOfLastInterpreter() { py::detail::get_local_internals_pp_manager().unref(); }

[[noreturn]] inline void throwNoValue(py::handle obj) {
    py::handle cls = py::type::handle_of(obj);
    throw py::type_error(py::str("{}.{}: the object was made by __new__ alone and holds no value")
                             .format(cls.attr("__module__"), cls.attr("__qualname__"))
                             .cast<std::string>());
}

#ifndef BUSPARSERS_PUBLIC_PYBIND11_API

// The class registered for T in the main interpreter and its type record,
// kept from the registration on so that a walk over a document does not look
// the record up for each of its millions of reads. pybind11's registry is
// per interpreter: the record serves only objects of that class (and of its
// subclasses), which live in the main interpreter; any other object is read
// with the record that the running interpreter's registry holds. Both are
// forgotten when the class dies, so no interpreter made later can meet a
// record that was freed.
struct MainClass {
    PyTypeObject* type = nullptr;
    const py::detail::type_info* record = nullptr;
};

template <class T>
inline MainClass mainClass;

// Called once the class registered for T exists; keeps it when the running
// interpreter is the main one.
template <class T>
void keepMainClass(py::handle cls) {
    if (PyInterpreterState_Get() != PyInterpreterState_Main()) return;
    auto* type = reinterpret_cast<PyTypeObject*>(cls.ptr());
    mainClass<T> = {type, py::detail::get_type_info(typeid(T), true)};
    // pybind11 drops its own cache of a type's records the same way.
    py::weakref(cls, py::cpp_function([type](py::handle ref) {
        if (mainClass<T>.type == type) mainClass<T> = {};
        ref.dec_ref();
    })).release();
}

// The record of the class registered for T in the running interpreter, or
// null when it has none.
template <class T>
const py::detail::type_info* recordHere() {
    return py::detail::get_type_info(typeid(T));
}

// The record of the class registered for D in the interpreter of self.
template <class D, class T>
const py::detail::type_info* recordFor(const Self<T>& self) {
    if (self.inMainInterpreter && mainClass<D>.record) return mainClass<D>.record;
    return recordHere<D>();
}

// A model object handed out as a view of value, tied to the object it was
// read from; record is that of value's class (recordFor).
template <class T>
struct View {
    const T& value;
    const py::detail::type_info* record;
};

// A view of value tied to parent (the object that owns it): a live view of
// value comes back as itself. This is what the reference_internal policy
// does, with the parent put on the new view's patient list directly: the
// policy's general keep-alive first copies the list of the view's type
// records to learn that the view is a pybind11 instance, which it always is.
// A null record raises TypeError (no class registered for T).
template <class T>
py::object viewOf(const T& value, const py::detail::type_info* record, py::handle parent) {
    py::detail::cast_sources source(&value, record);
    auto view = py::reinterpret_steal<py::object>(
        py::detail::type_caster_generic::cast_non_owning(source, py::return_value_policy::reference, py::handle()));
    if (!view) throw py::error_already_set();
    // Only this call holds a view it has just made; a live view already
    // keeps its parent alive.
    if (Py_REFCNT(view.ptr()) == 1) py::detail::add_patient(view.ptr(), parent.ptr());
    return view;
}

#else

template <class T>
void keepMainClass(py::handle) {}

#endif

}  // namespace bind_util

namespace pybind11::detail {

#ifndef BUSPARSERS_PUBLIC_PYBIND11_API

// Loads as a `T&` argument would through pybind11's generic caster; an
// object of the main interpreter's class for T takes the kept record instead
// of a lookup: a walk over a document reads millions of attributes.
template <class T>
class type_caster<bind_util::Self<T>> : public type_caster_generic {
public:
    static constexpr auto name = const_name<T>();

    type_caster() : type_caster_generic(static_cast<const type_info*>(nullptr)) {}

    bool load(handle src, bool convert) {
        object_ = src;
        const bind_util::MainClass& main = bind_util::mainClass<T>;
        PyTypeObject* type = Py_TYPE(src.ptr());
        // An instance of the class itself: what the generic load would find,
        // without its general search.
        if (type == main.type) {
            value = reinterpret_cast<instance*>(src.ptr())->get_value_and_holder().value_ptr();
            if (value == nullptr) bind_util::throwNoValue(src);
            inMainInterpreter_ = true;
            return true;
        }
        // Before the generic load, which would allocate a value for it.
        if (bind_util::holdsNoValue(src)) bind_util::throwNoValue(src);
        inMainInterpreter_ = main.type != nullptr && PyType_IsSubtype(type, main.type);
        typeinfo = inMainInterpreter_ ? main.record : bind_util::recordHere<T>();
        cpptype = &typeid(T);
        return type_caster_generic::load(src, convert);
    }

    template <class>
    using cast_op_type = bind_util::Self<T>;

    explicit operator bind_util::Self<T>() {
        if (value == nullptr) throw reference_cast_error();
        return {object_, *static_cast<T*>(value), inMainInterpreter_};
    }

private:
    handle object_;
    bool inMainInterpreter_ = false;
};

template <class T>
class type_caster<bind_util::View<T>> {
public:
    static constexpr auto name = const_name<T>();

    static handle cast(const bind_util::View<T>& view, return_value_policy, handle parent) {
        return bind_util::viewOf(view.value, view.record, parent).release();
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

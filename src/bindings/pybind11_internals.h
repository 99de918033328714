#pragma once

// Where the bindings go past pybind11's classes and functions, by kind:
// - pybind11::detail's functions, records and layouts: here only;
// - casters, which specialise pybind11::detail::type_caster, pybind11's
//   documented way to add one: here (Self) and in to_python.h (Owned, View);
// - pybind11's module macros, from which module_entry.h builds each
//   module's entry.
//
// Self<T> is the `self` of every registered function, and constructorOf<T>
// builds the `__init__` of every class: both take an object as T's only when
// its class takes its layout from T's class (layoutFrom), so that no object
// of another class, nor one posing through pybind11's conduit, is read or
// initialised as a T. Self<T> also refuses an object made by __new__ alone,
// whose C++ value was never constructed (pybind11 would allocate
// uninitialised memory for it and read that).
//
// The fast getters (the default build) also use pybind11's caster
// internals: the type records of the classes, kept from their registration,
// cast_non_owning and add_patient. With BUSPARSERS_PUBLIC_PYBIND11_API they
// are left out; what remains are the guards that pybind11 has no public API
// for: the test for an instance without value, the conduit, the
// constructors, the bound bases of a new class, pybind11's metaclass (the
// base of the modules' own) and static property type, and the module
// start's refresh of the local registry.

#include <pybind11/pybind11.h>

#include <typeinfo>
#include <utility>
#include <vector>

#include "bindings/text.h"

#ifndef BUSPARSERS_PUBLIC_PYBIND11_API
static_assert(PYBIND11_VERSION_MAJOR == 3 && PYBIND11_VERSION_MINOR == 1,
              "The fast getters use pybind11 3.1's internals (type_caster_generic, cast_non_owning, add_patient, "
              "the function record's nargs_pos_only), and the guards of both builds use others (the instance "
              "layout, the conduit, the constructors, the metaclass, the static property type, the local "
              "registry). Check them against the new pybind11 and raise this bound, or build with "
              "-DBUSPARSERS_PUBLIC_PYBIND11_API=ON, which keeps of them only the guards.");
#endif

namespace bind_util {

namespace py = pybind11;

// The `self` of a registered function: the Python object and its C++ value.
template <class T>
struct Self {
    py::handle object;
    T& value;
};

// The class registered for T: the class that an object must take its layout
// from to be read as a T and, for the fast getters, its type record, so that
// a walk over a document does not look the record up for each of its
// millions of reads.
//
// The class is held from its registration on, for the life of the process,
// where no Python code reaches it: deleting it from its module, or the module
// from sys.modules, never frees it, nor its record, which pybind11 frees with
// the class. The module itself lives as long as its interpreter (pybind11
// caches it there). An interpreter initialised again registers its own
// classes here; the ones it replaces belong to the interpreter that ended
// and are never touched again.
struct RegisteredClass {
    PyTypeObject* type = nullptr;
#ifndef BUSPARSERS_PUBLIC_PYBIND11_API
    const py::detail::type_info* record = nullptr;
#endif
};

template <class T>
inline RegisteredClass registered;

// Called once the class registered for T exists.
template <class T>
void keepRegisteredClass(py::handle cls) {
    registered<T> = {reinterpret_cast<PyTypeObject*>(cls.inc_ref().ptr()),
#ifndef BUSPARSERS_PUBLIC_PYBIND11_API
                     py::detail::get_type_info(typeid(T), true)
#endif
    };
}

// True when objects of `type` are laid out as objects of `cls`: its chain of
// layout bases reaches cls. The interpreter lets an object's class change
// only to a class of the same layout, and a class's layout base is the one
// pybind11's object is built for; a class that merely names cls among its
// bases (after a Python subclass of pybind11's own object class, say) may be
// laid out for another class.
inline bool layoutFrom(PyTypeObject* type, const PyTypeObject* cls) {
    for (; type != nullptr; type = type->tp_base) {
        if (type == cls) return true;
    }
    return false;
}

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

// pybind11's static property type of the running interpreter: an
// enumeration's class attributes __doc__ and __members__ are of it.
inline PyTypeObject* staticPropertyTypeHere() { return py::detail::get_internals().static_property_type; }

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
// the same cache of the shared registry; an interpreter initialised again,
// at the dead one's address, would otherwise get the dead one's local
// registry.
inline void forgetLocalRegistryOfLastInterpreter() { py::detail::get_local_internals_pp_manager().unref(); }

[[noreturn]] inline void throwNoValue(py::handle obj) {
    throwTypeError(py::str("{}: the object was made by __new__ alone and holds no value")
                       .format(dottedName(py::type::handle_of(obj))));
}

// pybind11's conduit method, which pybind11 calls on an argument that is not
// one of its own objects, for self of T's class only: pybind11's own takes
// any object, and would allocate a value for one made by __new__ alone. A
// capsule without a name (pybind11's own, in every module-local class's
// dictionary) holds no std::type_info, as one of another name holds none:
// pybind11's body would compare its name unchecked.
template <class T>
py::object conduitOf(Self<T> self, const py::bytes& abi, const py::capsule& type, const py::bytes& kind) {
    if (type.name() == nullptr) return py::none();
    return py::detail::cpp_conduit_method(self.object, abi, type, kind);
}

// Passed with a constructorOf function to def("__init__", ...): pybind11
// then hands it the slot of self's value, as it does to py::init's.
inline constexpr py::detail::is_new_style_constructor newStyleConstructor{};

template <class T, class Make, class R, class C, class... Args>
auto constructorOf(Make make, R (C::*)(Args...) const) {
    return [make](py::detail::value_and_holder& v_h, Args... args) {
        // The binding layer's TypeError for a wrong self, as for any other
        // function's.
        if (!layoutFrom(Py_TYPE(v_h.inst), registered<T>.type)) throw py::reference_cast_error();
        R value = make(std::forward<Args>(args)...);
        // make ran Python code (a signal handler's), which initialised the
        // object meanwhile: the first __init__ to finish keeps it.
        if (v_h.instance_registered()) {
            throwTypeError(py::str("{}.__init__: the object was initialised while this call ran")
                               .format(dottedName(py::type::handle_of(reinterpret_cast<PyObject*>(v_h.inst)))));
        }
        py::detail::initimpl::construct<py::class_<T>>(v_h, std::move(value), false);
    };
}

// The __init__ of T's class, as py::init(make) makes it: make(args...) gives
// the new value, a T or a std::unique_ptr<T>.
template <class T, class Make>
auto constructorOf(Make make) {
    return constructorOf<T>(std::move(make), &Make::operator());
}

#ifndef BUSPARSERS_PUBLIC_PYBIND11_API

// A view of value, of the class whose record is `record`, tied to owner; a
// live view of it comes back as itself. This is what the reference_internal
// policy does, with the owner put on the new view's patient list directly:
// the policy's general keep-alive first copies the list of the view's type
// records to learn that the view is a pybind11 instance, which it always is.
template <class T>
py::object viewThroughRecord(const T& value, const py::detail::type_info* record, py::handle owner) {
    py::detail::cast_sources source(&value, record);
    auto view = py::reinterpret_steal<py::object>(
        py::detail::type_caster_generic::cast_non_owning(source, py::return_value_policy::reference, py::handle()));
    if (!view) throw py::error_already_set();
    // Only this call holds a view it has just made; a live view already
    // keeps its owner alive.
    if (Py_REFCNT(view.ptr()) == 1) py::detail::add_patient(view.ptr(), owner.ptr());
    return view;
}

// self is positional only, as it is in every method and in the getters of the
// public-API build, so that both builds take the same calls. Set once the
// function is made, so that its signature reads as a method's, without "/".
inline void takeSelfByPositionOnly(const py::cpp_function& function) {
    py::detail::function_record_ptr_from_PyObject(PyCFunction_GET_SELF(function.ptr()))->nargs_pos_only = 1;
}

#endif

}  // namespace bind_util

namespace pybind11::detail {

#ifndef BUSPARSERS_PUBLIC_PYBIND11_API

// Loads as a `T&` argument would through pybind11's generic caster, from an
// object whose class takes its layout from T's only; an object of that class
// itself takes the kept record instead of a lookup: a walk over a document
// reads millions of attributes.
template <class T>
class type_caster<bind_util::Self<T>> : public type_caster_generic {
public:
    static constexpr auto name = const_name<T>();

    type_caster() : type_caster_generic(static_cast<const type_info*>(nullptr)) {}

    bool load(handle src, bool convert) {
        object_ = src;
        const bind_util::RegisteredClass& bound = bind_util::registered<T>;
        PyTypeObject* type = Py_TYPE(src.ptr());
        // An instance of the class itself: what the generic load would find,
        // without its general search.
        if (type == bound.type) {
            value = reinterpret_cast<instance*>(src.ptr())->get_value_and_holder().value_ptr();
            if (value == nullptr) bind_util::throwNoValue(src);
            return true;
        }
        // Before the generic load, which would try any other object through
        // pybind11's conduit.
        if (!bind_util::layoutFrom(type, bound.type)) return false;
        // Before the generic load, which would allocate a value for it.
        if (bind_util::holdsNoValue(src)) bind_util::throwNoValue(src);
        typeinfo = bound.record;
        cpptype = &typeid(T);
        return type_caster_generic::load(src, convert) && value != nullptr;
    }

    template <class>
    using cast_op_type = bind_util::Self<T>;

    // A load that succeeded found a value.
    explicit operator bind_util::Self<T>() { return {object_, *static_cast<T*>(value)}; }

private:
    handle object_;
};

#else

// The layout and value tests, then pybind11's own load of a `T&`.
template <class T>
class type_caster<bind_util::Self<T>> {
public:
    static constexpr auto name = const_name<T>();

    bool load(handle src, bool) {
        if (!bind_util::layoutFrom(Py_TYPE(src.ptr()), bind_util::registered<T>.type)) return false;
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

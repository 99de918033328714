#pragma once

// The one place that reaches into pybind11::detail (the casters below are
// pybind11's way to add a caster). Everything else in the bindings uses
// pybind11's public API.
//
// Self<T> is the `self` of every registered function, and constructorOf<T>
// builds the `__init__` of every class: both take an object as T's only when
// its class takes its layout from T's class (layoutFrom), so that no object
// of another class, nor one posing through pybind11's conduit, is read or
// initialised as a T. Self<T> also refuses an object made by __new__ alone,
// whose C++ value was never constructed (pybind11 would allocate
// uninitialised memory for it and read that).
//
// A value goes to Python only while its class is held (heldClass): making
// the new object allocates, the allocation can run a collection, and the
// collection can free a class that Python code has let go of, with its type
// record. View<T> hands out a model object as a view tied to the object it
// was read from; Owned<T> hands out a new object that owns its value.
//
// The fast getters (the default build) also use pybind11's caster
// internals: the type records of the classes, kept from their registration,
// cast_non_owning and add_patient. With BUSPARSERS_PUBLIC_PYBIND11_API they
// are left out; what remains are the guards that pybind11 has no public API
// for: the test for an instance without value, the constructors, the bound
// bases of a new class, the static property that the metaclass sets through,
// and the module start's refresh of the local registry.

#include <pybind11/pybind11.h>
#include <pybind11/typing.h>

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "bindings/text.h"

#ifndef BUSPARSERS_PUBLIC_PYBIND11_API
static_assert(PYBIND11_VERSION_MAJOR == 3 && PYBIND11_VERSION_MINOR == 1,
              "The fast getters use pybind11 3.1's caster internals (type_caster_generic, cast_non_owning, "
              "add_patient, the instance layout). Check them against the new pybind11 and raise this bound, "
              "or build with -DBUSPARSERS_PUBLIC_PYBIND11_API=ON, which keeps of them only the guards.");
#endif

namespace bind_util {

namespace py = pybind11;

// The `self` of a registered function: the Python object and its C++ value.
template <class T>
struct Self {
    py::handle object;
    T& value;
};

// The class registered for T, kept from its registration on: the class that
// an object must take its layout from to be read as a T and, for the fast
// getters, its type record, so that a walk over a document does not look the
// record up for each of its millions of reads. Both are forgotten when the
// class dies, so that an interpreter initialised again never meets a record
// that was freed; the name stays, for the error of a read after that. Only
// the main interpreter imports the modules.
struct RegisteredClass {
    PyTypeObject* type = nullptr;
#ifndef BUSPARSERS_PUBLIC_PYBIND11_API
    const py::detail::type_info* record = nullptr;
#endif
    std::string name;
};

template <class T>
inline RegisteredClass registered;

// Calls forget() once obj has died, as pybind11 drops its own cache of a
// type's records. The interpreter calls the callback with its weak reference,
// which keeps itself until then; anyone can reach the callback through the
// reference's __callback__, so it acts only when given that reference, dead,
// and only once.
template <class Forget>
void whenDead(py::handle obj, Forget forget) {
    auto own = std::make_shared<PyObject*>(nullptr);
    py::weakref ref(obj, py::cpp_function([own, forget](py::handle given) {
        if (given.ptr() != *own || !py::reinterpret_borrow<py::object>(given)().is_none()) {
            throw py::type_error("this callback takes only its own weak reference, once its object has died");
        }
        *own = nullptr;
        forget();
        given.dec_ref();
    }));
    *own = ref.release().ptr();
}

// Called once the class registered for T exists.
template <class T>
void keepRegisteredClass(py::handle cls) {
    auto* type = reinterpret_cast<PyTypeObject*>(cls.ptr());
    registered<T> = {type,
#ifndef BUSPARSERS_PUBLIC_PYBIND11_API
                     py::detail::get_type_info(typeid(T), true),
#endif
                     dottedName(cls)};
    whenDead(cls, [type] {
        if (registered<T>.type != type) return;
        registered<T>.type = nullptr;
#ifndef BUSPARSERS_PUBLIC_PYBIND11_API
        registered<T>.record = nullptr;
#endif
    });
}

// True for a type that pybind11 converts through a registered class: a model
// class, the parser, an enumeration.
template <class T>
inline constexpr bool isBoundClass =
    std::is_enum_v<T> || std::is_base_of_v<py::detail::type_caster_generic, py::detail::make_caster<T>>;

// The class registered for T, held while a Python object of it is made and
// its record read; TypeError naming the class once it has died.
template <class T>
py::object heldClass() {
    static_assert(isBoundClass<T>, "only a registered class is held");
    PyTypeObject* type = registered<T>.type;
    if (type == nullptr) throw py::type_error(registered<T>.name + ": the class no longer exists");
    return py::reinterpret_borrow<py::object>(reinterpret_cast<PyObject*>(type));
}

// A new Python object of the class registered for T, owning value.
template <class T>
py::object objectOwning(T value) {
    py::object cls = heldClass<T>();
    py::object object = py::cast(std::move(value));
    if (!object) throw py::error_already_set();
    return object;
}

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

// A result handed to Python as a new object that owns value.
template <class T>
struct Owned {
    T value;
};

// A model object handed to Python as a view of value, tied to owner (the
// object it was read from), whose life it shares.
template <class T>
struct View {
    const T& value;
    py::handle owner;
};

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

// pybind11's static property type of the running interpreter: the class
// attributes of its enumerations (__doc__, __members__) are its objects.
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
    throw py::type_error(dottedName(py::type::handle_of(obj)) + ": the object was made by __new__ alone and holds no value");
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
            throw py::type_error(dottedName(py::type::handle_of(reinterpret_cast<PyObject*>(v_h.inst))) +
                                 ".__init__: the object was initialised while this call ran");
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

// Makes views of T's, holding T's class meanwhile so that its record, read
// once, stays valid. A live view of value comes back as itself. This is what
// the reference_internal policy does, with the owner put on the new view's
// patient list directly: the policy's general keep-alive first copies the
// list of the view's type records to learn that the view is a pybind11
// instance, which it always is.
template <class T>
class ViewMaker {
public:
    ViewMaker() : class_(heldClass<T>()), record_(registered<T>.record) {}

    py::object operator()(const T& value, py::handle owner) const {
        py::detail::cast_sources source(&value, record_);
        auto view = py::reinterpret_steal<py::object>(
            py::detail::type_caster_generic::cast_non_owning(source, py::return_value_policy::reference, py::handle()));
        if (!view) throw py::error_already_set();
        // Only this call holds a view it has just made; a live view already
        // keeps its owner alive.
        if (Py_REFCNT(view.ptr()) == 1) py::detail::add_patient(view.ptr(), owner.ptr());
        return view;
    }

private:
    py::object class_;
    const py::detail::type_info* record_;
};

// self is positional only, as a method's is, so that a view's owner is always
// an object pybind11 was given by position; set once the function is made,
// so that its signature reads as a method's, without "/".
inline void takeSelfByPositionOnly(const py::cpp_function& function) {
    py::detail::function_record_ptr_from_PyObject(PyCFunction_GET_SELF(function.ptr()))->nargs_pos_only = 1;
}

#else

// pybind11's reference_internal policy, T's class held meanwhile.
template <class T>
class ViewMaker {
public:
    ViewMaker() : class_(heldClass<T>()) {}

    py::object operator()(const T& value, py::handle owner) const {
        return py::cast(&value, py::return_value_policy::reference_internal, owner);
    }

private:
    py::object class_;
};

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

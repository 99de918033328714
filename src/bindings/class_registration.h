#pragma once

// The registration of every class of both modules, enumerations included:
// bind_util::boundClass<T>(scope, "Name", extra...) stands where
// py::class_<T>(scope, "Name", extra...) (py::enum_ for an enumeration)
// would, and returns the class for the registration to go on with: a
// BoundClass, whose `init(...)` stands where `.def(py::init(...))` would, or
// for an enumeration a BoundEnumeration, which takes its members.

#include <pybind11/pybind11.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "bindings/pybind11_internals.h"
#include "bindings/text.h"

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

// The members of enumeration E as the module registered them, in order, each
// with its Python object, held as the class is. The texts of repr, str,
// name, __doc__ and __members__ come from here, never from pybind11's
// __entries dict of the class, which Python code can reach and change.
//
// Never destroyed: a host may finalise the interpreter from an atexit
// handler or a global's destructor, after this module's static destructors
// ran, and Python code still reads the texts then.
template <class E>
struct EnumMember {
    std::string name;
    E value;
    PyObject* object;
};

template <class E>
inline std::vector<EnumMember<E>>& registeredMembers = *new std::vector<EnumMember<E>>();

// The name registered for value; "???" for a value that no member has.
template <class E>
py::str nameOf(E value) {
    for (const EnumMember<E>& member : registeredMembers<E>) {
        if (member.value == value) return py::str(member.name);
    }
    return py::str("???");
}

// The TypeError for property, a static property of cls, read with anything
// but cls or a Python subclass of it: it names the class.
[[noreturn]] void refuseStaticPropertyRead(PyTypeObject* cls, const char* property);

// A static property of E's class (__doc__, __members__) is read with that
// class or a Python subclass of it.
template <class E>
void checkClassOf(py::handle given, const char* property) {
    if (!PyType_Check(given.ptr()) || !layoutFrom(reinterpret_cast<PyTypeObject*>(given.ptr()), registered<E>.type)) {
        refuseStaticPropertyRead(registered<E>.type, property);
    }
}

// The functions of an enumeration's class, in place of pybind11's: each
// takes its object as Self, so an object of another class, or one made by
// __new__ alone, raises TypeError. __init__ and __setstate__
// (constructorOf) give a value only to an object laid out for the
// enumeration. __doc__ and __members__ are static properties (checkClassOf).
//
// A value equals a value of its own enumeration, or of a Python subclass of
// it, with the same number. Both modules register a Diagnostic.Severity of
// their own for one C++ type, and pybind11 loads either as the other: the
// two classes' values never compare equal.
template <class E>
void defineEnumerationFunctions(py::enum_<E>& cls) {
    using Scalar = std::underlying_type_t<E>;
    auto make = [](Scalar value) { return static_cast<E>(value); };
    cls.attr("__init__") = py::cpp_function(constructorOf<E>(make), py::name("__init__"), py::is_method(cls),
                                            newStyleConstructor, py::arg("value"));
    cls.attr("__setstate__") = py::cpp_function(constructorOf<E>(make), py::name("__setstate__"),
                                                py::is_method(cls), newStyleConstructor, py::arg("state"), py::pos_only());
    auto read = [](Self<E> self) { return static_cast<Scalar>(self.value); };
    for (const char* name : {"__int__", "__index__", "__hash__", "__getstate__"}) {
        cls.attr(name) = py::cpp_function(read, py::name(name), py::is_method(cls), py::pos_only());
    }
    cls.def_property_readonly("value", read, py::pos_only());
    py::handle property(reinterpret_cast<PyObject*>(&PyProperty_Type));
    cls.attr("name") = property(py::cpp_function([](Self<E> self) { return nameOf(self.value); }, py::name("name"),
                                                 py::is_method(cls), py::pos_only()));
    cls.attr("__repr__") = py::cpp_function(
        [](Self<E> self) {
            return py::str("<{}.{}: {}>").format(py::type::handle_of(self.object).attr("__name__"), nameOf(self.value),
                                                 static_cast<Scalar>(self.value));
        },
        py::name("__repr__"), py::is_method(cls), py::pos_only());
    cls.attr("__str__") = py::cpp_function(
        [](Self<E> self) {
            return py::str("{}.{}").format(py::type::handle_of(self.object).attr("__name__"), nameOf(self.value));
        },
        py::name("__str__"), py::is_method(cls), py::pos_only());
    auto same = [](Self<E> a, py::handle b) {
        if (!layoutFrom(Py_TYPE(b.ptr()), registered<E>.type)) return false;
        return a.value == py::cast<Self<E>>(b).value;
    };
    cls.attr("__eq__") = py::cpp_function([same](Self<E> a, py::handle b) { return same(a, b); },
                                          py::name("__eq__"), py::is_method(cls), py::arg("other"), py::pos_only());
    cls.attr("__ne__") = py::cpp_function([same](Self<E> a, py::handle b) { return !same(a, b); },
                                          py::name("__ne__"), py::is_method(cls), py::arg("other"), py::pos_only());
    py::handle staticProperty(reinterpret_cast<PyObject*>(staticPropertyTypeHere()));
    // As pybind11's __doc__ reads it: "Members:" and each name.
    auto doc = [](py::handle given) {
        checkClassOf<E>(given, "__doc__");
        std::string text = "Members:";
        for (const EnumMember<E>& member : registeredMembers<E>) text += "\n\n  " + member.name;
        return py::str(text);
    };
    cls.attr("__doc__") = staticProperty(py::cpp_function(doc, py::name("__doc__")), py::none(), py::none(), "");
    auto members = [](py::handle given) {
        checkClassOf<E>(given, "__members__");
        py::dict out;
        for (const EnumMember<E>& member : registeredMembers<E>) {
            out[py::str(member.name)] = py::handle(member.object);
        }
        return out;
    };
    cls.attr("__members__") =
        staticProperty(py::cpp_function(members, py::name("__members__")), py::none(), py::none(), "");
}

// __reduce__ of every class, which object.__reduce_ex__ calls at every
// protocol: the reduction that object's gives from protocol 2 on. A class
// with a __getstate__ of its own (an enumeration: its value) is made anew by
// copyreg.__newobj__ and given that state; an object of any other class
// cannot be pickled. Below protocol 2 object's own reduction would call
// pybind11's object class with the object, whose constructor throws through
// C.
py::object reduction(py::handle self);

// The class of a model object or a parser as boundClass returns it, with
// `init`, which stands where `.def(py::init(...))` would.
template <class T>
class BoundClass : public py::class_<T> {
public:
    using py::class_<T>::class_;

    // __init__(self, args...): make(args...) gives the new value, a T or a
    // std::unique_ptr<T> (constructorOf).
    template <class Make, class... Extra>
    py::class_<T>& init(Make make, const Extra&... extra) {
        return this->def("__init__", constructorOf<T>(std::move(make)), newStyleConstructor, extra...);
    }

    py::class_<T>& init() {
        return init([] { return T(); });
    }
};

// An enumeration's class as boundClass returns it: its members are added by
// value(), which records each in registeredMembers<E>, and nothing else.
// pybind11's enum_ is kept out of reach, so no member can be added that
// skips the record.
template <class E>
class BoundEnumeration {
public:
    // A registration starts the record anew: an interpreter initialised
    // again registers the enumeration again, and what the record held
    // belongs to the one that ended.
    explicit BoundEnumeration(py::enum_<E>&& cls) : cls_(std::move(cls)) { registeredMembers<E>.clear(); }

    BoundEnumeration& value(const char* name, E member) {
        cls_.value(name, member);
        registeredMembers<E>.push_back({name, member, py::object(cls_.attr(name)).release().ptr()});
        return *this;
    }

    // Every member also becomes an attribute of the class's scope.
    BoundEnumeration& export_values() {
        cls_.export_values();
        return *this;
    }

private:
    py::enum_<E> cls_;
};

template <class T, class... Extra>
auto boundClass(py::handle scope, const char* name, const Extra&... extra) {
    // The class's own type setup, above, takes tp_getset and tp_free whole:
    // a __dict__ (collected objects, and a getset of their own) or a second
    // setup would be lost.
    static_assert(!(std::is_same_v<Extra, py::dynamic_attr> || ...), "boundClass makes no class with a __dict__");
    static_assert(!(std::is_same_v<Extra, py::custom_type_setup> || ...), "boundClass takes the class's type setup");
    std::conditional_t<std::is_enum_v<T>, py::enum_<T>, BoundClass<T>> cls(
        scope, name, extra..., py::metaclass(boundMetaclass()), refusingClassAssignment<T>());
    keepRegisteredClass<T>(cls);
    cls.attr("_pybind11_conduit_v1_") =
        py::cpp_function(&conduitOf<T>, py::name("_pybind11_conduit_v1_"), py::is_method(cls));
    cls.attr("__reduce__") = py::cpp_function([](Self<T> self) { return reduction(self.object); },
                                              py::name("__reduce__"), py::is_method(cls), py::pos_only());
    if constexpr (std::is_enum_v<T>) {
        defineEnumerationFunctions(cls);
        return BoundEnumeration<T>(std::move(cls));
    } else {
        return cls;
    }
}

}  // namespace bind_util

#include "bindings/class_registration.h"

#include <new>
#include <vector>

namespace bind_util {

namespace {

PyObject* classOf(PyObject* self, void*) { return Py_NewRef(reinterpret_cast<PyObject*>(Py_TYPE(self))); }

int refuseNewClass(PyObject* self, PyObject*, void*) {
    auto* cls = reinterpret_cast<PyObject*>(Py_TYPE(self));
    PyObject* module = PyObject_GetAttrString(cls, "__module__");
    PyObject* qualname = module ? PyObject_GetAttrString(cls, "__qualname__") : nullptr;
    if (qualname) {
        PyErr_Format(PyExc_TypeError, "__class__ assignment is not supported for %S.%S objects", module, qualname);
    }
    Py_XDECREF(qualname);
    Py_XDECREF(module);
    return -1;
}

// Plain data, which the type's preparation turns into a descriptor in the
// class's dictionary; shared by every class in every interpreter.
PyGetSetDef classAttribute[] = {{"__class__", classOf, refuseNewClass, nullptr, nullptr}, {}};

py::str namesOf(const std::vector<py::handle>& classes) {
    if (classes.empty()) return py::str("no bound class");
    py::str names = dottedName(classes[0]);
    for (size_t i = 1; i < classes.size(); ++i) {
        names = py::str(i + 1 == classes.size() ? "{} and {}" : "{}, {}").format(names, dottedName(classes[i]));
    }
    return names;
}

bool sameClasses(const std::vector<py::handle>& a, const std::vector<py::handle>& b) {
    if (a.size() != b.size()) return false;
    for (py::handle cls : a) {
        bool found = false;
        for (py::handle other : b) found = found || other.is(cls);
        if (!found) return false;
    }
    return true;
}

// Runs the body of one of the metaclass's C slots: no C++ exception may
// cross the interpreter's C code. Gives failed once the Python error is set.
template <class R, class Body>
R inCSlot(R failed, Body body) {
    try {
        return body();
    } catch (py::error_already_set& e) {
        e.restore();
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (...) {
        // Any other C++ error is the module's own fault.
        PyErr_SetString(PyExc_SystemError, "a check of the modules' metaclass failed");
    }
    return failed;
}

// The interpreter asks the metaclass for the method resolution order of every
// class it makes, and again whenever a class's __bases__ are assigned: the
// one place that sees every new set of bases, by every road. pybind11 caches
// the bound bases of a class when it first meets it and never looks again,
// so an assignment may not change them. While the interpreter asks, the
// class still has its old order (none while it is being made). The class's
// name is read only for a refusal: it need not be UTF-8.
PyObject* checkedMro(PyObject* cls, PyObject*) {
    return inCSlot<PyObject*>(nullptr, [cls]() -> PyObject* {
        auto* type = reinterpret_cast<PyTypeObject*>(cls);
        const auto bases = boundBasesOf(py::reinterpret_borrow<py::tuple>(type->tp_bases));
        py::object message;
        if (bases.size() > 1) {
            message = py::str("{} derives from {}: a class can derive from one bound class only")
                          .format(py::handle(cls).attr("__qualname__"), namesOf(bases));
        } else if (type->tp_mro != nullptr) {
            auto before = py::reinterpret_borrow<py::tuple>(type->tp_mro)[py::slice(1, PY_SSIZE_T_MAX, 1)];
            const auto old = boundBasesOf(before);
            if (!sameClasses(old, bases)) {
                message = py::str("{} derives from {}: its bases cannot change that to {}")
                              .format(py::handle(cls).attr("__qualname__"), namesOf(old), namesOf(bases));
            }
        }
        if (!message) {
            return py::handle(reinterpret_cast<PyObject*>(&PyType_Type)).attr("mro")(py::handle(cls)).release().ptr();
        }
        PyErr_SetObject(PyExc_TypeError, message.ptr());
        return nullptr;
    });
}

// pybind11's metaclass sets an attribute through the static property it
// replaces, found by isinstance, which an object's __class__ can fool, and
// borrowed, while isinstance can run Python code. Here the attribute and the
// value are tested by their own types (a subclass of the static property
// counts as one), and the attribute is held while it is set, as the
// interpreter's own setattr holds a descriptor. Anything else is set as type
// sets it.
int setClassAttribute(PyObject* cls, PyObject* name, PyObject* value) {
    return inCSlot(-1, [=] {
        PyTypeObject* staticProperty = staticPropertyTypeHere();
        PyObject* found = _PyType_Lookup(reinterpret_cast<PyTypeObject*>(cls), name);
        // An attribute whose class has no set slot (its MRO defines neither
        // __set__ nor __delete__) is no data descriptor: any value replaces
        // it. A static property given as the value replaces the one there.
        descrsetfunc set = found != nullptr ? Py_TYPE(found)->tp_descr_set : nullptr;
        if (set == nullptr || value == nullptr || !PyObject_TypeCheck(found, staticProperty) ||
            PyObject_TypeCheck(value, staticProperty)) {
            return PyType_Type.tp_setattro(cls, name, value);
        }
        auto held = py::reinterpret_borrow<py::object>(found);
        return set(found, cls, value);
    });
}

PyMethodDef metaclassMethods[] = {{"mro", checkedMro, METH_NOARGS, nullptr}, {}};

PyType_Slot metaclassSlots[] = {{Py_tp_methods, metaclassMethods}, {Py_tp_setattro, reinterpret_cast<void*>(&setClassAttribute)}, {}};

// No base of other metaclasses, and made immutable below. What holds: its
// own mro and attribute setter cannot be replaced, nor the metaclass of a
// class made with it (the interpreter assigns no __class__ away from an
// immutable type). Its base, pybind11's metaclass, stays mutable: what this
// one inherits from it, all but those two, can still be changed there.
PyType_Spec metaclassSpec = {"busparsers.BoundClassType", 0, 0, Py_TPFLAGS_DEFAULT, metaclassSlots};

constexpr const char* kMetaclassKey = "busparsers.BoundClassType";

}  // namespace

py::object reduction(py::handle self) {
    py::handle cls = py::type::handle_of(self);
    py::handle object(reinterpret_cast<PyObject*>(&PyBaseObject_Type));
    if (cls.attr("__getstate__").is(object.attr("__getstate__"))) {
        PyErr_Format(PyExc_TypeError, "cannot pickle '%.200s' object", Py_TYPE(self.ptr())->tp_name);
        throw py::error_already_set();
    }
    py::object newObject = py::module_::import("copyreg").attr("__newobj__");
    return py::make_tuple(newObject, py::make_tuple(cls), self.attr("__getstate__")(), py::none(), py::none());
}

void refuseStaticPropertyRead(PyTypeObject* cls, const char* property) {
    throwTypeError(py::str("{}.{} is read from the class or a subclass of it only")
                       .format(dottedName(reinterpret_cast<PyObject*>(cls)), property));
}

void refuseClassAssignment(PyHeapTypeObject* type) { type->ht_type.tp_getset = classAttribute; }

py::object boundMetaclass() {
    // Kept in pybind11's data of this interpreter, which both modules share.
    // The classes made with it hold it, and they are never freed.
    if (void* kept = py::get_shared_data(kMetaclassKey)) {
        return py::reinterpret_borrow<py::object>(static_cast<PyObject*>(kept));
    }
    auto bases = py::make_tuple(pybind11MetaclassHere());
    auto meta = py::reinterpret_steal<py::object>(PyType_FromSpecWithBases(&metaclassSpec, bases.ptr()));
    if (!meta) throw py::error_already_set();
    // The interpreter makes no immutable type from a spec whose base, like
    // pybind11's metaclass, is mutable; the flag is all it checks later.
    reinterpret_cast<PyTypeObject*>(meta.ptr())->tp_flags |= Py_TPFLAGS_IMMUTABLETYPE;
    py::set_shared_data(kMetaclassKey, meta.ptr());
    return meta;
}

}  // namespace bind_util

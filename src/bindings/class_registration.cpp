#include "bindings/class_registration.h"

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

}  // namespace

void refuseClassAssignment(PyHeapTypeObject* type) { type->ht_type.tp_getset = classAttribute; }

}  // namespace bind_util

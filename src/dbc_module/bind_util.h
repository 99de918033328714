#pragma once

// Binding pieces shared by both extension modules.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <vector>

#include "common/diagnostic.h"
#include "common/text_format.h"
#include "dbc_module/model_casters.h"

namespace bind_util {

namespace py = pybind11;

// Diagnostic texts can quote a lone byte of a UTF-8 sequence; escape such
// bytes as \xNN so a diagnostic is always readable.
inline py::str readableText(const std::string& text) {
    PyObject* s = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "backslashreplace");
    if (!s) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(s);
}

// Getter for a vector of model objects: a new list of views into the parent.
// Each view keeps the parent alive; an element that already has a live Python
// object comes back as that object.
template <class Parent, class Elem>
auto objectList(std::vector<Elem> Parent::*member) {
    return [member](py::object self) {
        const std::vector<Elem>& items = self.cast<const Parent&>().*member;
        py::list out(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            PyList_SET_ITEM(out.ptr(), static_cast<Py_ssize_t>(i), viewOf(items[i], self).release().ptr());
        }
        return out;
    };
}

// Getters for a model object member and an optional one (None when empty):
// a view tied to self, so the view keeps the parent alive and a live view
// comes back as itself.
template <class Parent, class T>
auto objectView(T Parent::*member) {
    return [member](Self<Parent> self) { return View<T>{self.value.*member}; };
}

template <class Parent, class T>
auto optionalView(std::optional<T> Parent::*member) {
    return [member](Self<Parent> self) -> std::optional<View<T>> {
        const std::optional<T>& value = self.value.*member;
        if (!value) return std::nullopt;
        return View<T>{*value};
    };
}

// Getter that hands out a copy of a member (enumerations must not be views).
template <class Class, class T>
auto copyOf(T Class::*member) {
    return [member](Self<Class> self) { return self.value.*member; };
}

// The UTF-8 bytes of a Python str; raises for a str that has none (lone
// surrogates).
inline std::string utf8Of(py::handle text) {
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
    if (!data) throw py::error_already_set();
    return std::string(data, static_cast<size_t>(size));
}

// A new Python object of the class registered for T, owning a copy of value.
// The copy is made here: casting the original would hand back an existing
// Python object of it (a view, or an instance of a Python subclass).
template <class T>
py::object objectOfCopy(const T& value) {
    return py::cast(T(value));
}

// The Python repr, in UTF-8, of a copy of value: an enumeration member, a
// model object, any value with a caster. The class's __repr__ is what speaks,
// also when Python code has replaced it.
template <class T>
std::string reprOfCopy(const T& value) {
    return utf8Of(py::repr(objectOfCopy(value)));
}

// "[" the repr of a copy of each element, ", " between two, "]".
template <class T>
std::string reprOfList(const std::vector<T>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i != 0) out += ", ";
        out += reprOfCopy(items[i]);
    }
    out += ']';
    return out;
}

// __str__ of every class: the repr of a copy made into an object of the
// registered class, so a subclass's own __repr__ does not change str().
template <class T>
py::str strOfCopy(const T& self) {
    return py::repr(objectOfCopy(self));
}

// Unlike the model texts, a diagnostic's text is always readable.
inline py::str diagnosticRepr(const Diagnostic& d) {
    return readableText(text_format::concat("Diagnostic(severity=", reprOfCopy(d.severity), ", file='", d.file,
                                            "', line=", d.line, ", column=", d.column, ", message='", d.message,
                                            "')"));
}

// Registers Diagnostic and its Severity enumeration, local to the calling
// module so that both modules can live in one interpreter.
inline void registerDiagnostic(py::module_& m) {
    py::class_<Diagnostic> cls(m, "Diagnostic", py::module_local());
    cls.def_property_readonly("severity", copyOf(&Diagnostic::severity))
        .def_property_readonly("file", [](Self<Diagnostic> d) { return readableText(d.value.file); })
        .def_readonly("line", &Diagnostic::line)
        .def_readonly("column", &Diagnostic::column)
        .def_property_readonly("message", [](Self<Diagnostic> d) { return readableText(d.value.message); })
        .def("__repr__", diagnosticRepr)
        .def("__str__", strOfCopy<Diagnostic>);
    py::enum_<Diagnostic::Severity>(cls, "Severity", py::module_local())
        .value("Error", Diagnostic::Severity::Error)
        .value("Warning", Diagnostic::Severity::Warning)
        .value("Info", Diagnostic::Severity::Info)
        .export_values();
}

}  // namespace bind_util

#pragma once

// Binding pieces shared by both extension modules.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <vector>

#include "common/diagnostic.h"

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
            out[i] = py::cast(&items[i], py::return_value_policy::reference_internal, self);
        }
        return out;
    };
}

// Getters for a model object member and an optional one (None when empty).
// A property hands a returned reference out as a view tied to self, so the
// view keeps the parent alive and a live view comes back as itself.
template <class Parent, class T>
auto objectView(T Parent::*member) {
    return [member](const Parent& self) -> const T& { return self.*member; };
}

template <class Parent, class T>
auto optionalView(std::optional<T> Parent::*member) {
    return [member](const Parent& self) -> const std::optional<T>& { return self.*member; };
}

// Getter that hands out a copy of a member (enumerations must not be views).
template <class Class, class T>
auto copyOf(T Class::*member) {
    return [member](const Class& self) { return self.*member; };
}

// Registers Diagnostic and its Severity enumeration, local to the calling
// module so that both modules can live in one interpreter.
inline void registerDiagnostic(py::module_& m) {
    py::class_<Diagnostic> cls(m, "Diagnostic", py::module_local());
    cls.def_property_readonly("severity", copyOf(&Diagnostic::severity))
        .def_property_readonly("file", [](const Diagnostic& d) { return readableText(d.file); })
        .def_readonly("line", &Diagnostic::line)
        .def_readonly("column", &Diagnostic::column)
        .def_property_readonly("message", [](const Diagnostic& d) { return readableText(d.message); });
    py::enum_<Diagnostic::Severity>(cls, "Severity", py::module_local())
        .value("Error", Diagnostic::Severity::Error)
        .value("Warning", Diagnostic::Severity::Warning)
        .value("Info", Diagnostic::Severity::Info)
        .export_values();
}

}  // namespace bind_util

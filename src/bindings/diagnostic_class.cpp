/*
 * Exposes Diagnostic to Python as a read-only class with a nested Severity enumeration. Its texts
 * are decoded leniently, so bytes that are not valid UTF-8 show as \xNN instead of raising, and
 * its __str__ is the repr of a copy.
 */
#include "bindings/diagnostic_class.h"

#include <string>

#include "bindings/class_registration.h"
#include "bindings/getters.h"
#include "bindings/repr_helpers.h"
#include "bindings/text.h"
#include "common/diagnostic.h"
#include "text/text_format.h"

namespace bind_util {

namespace py = pybind11;

namespace {

// Unlike the model texts, a diagnostic's text is always readable.
py::cpp_function readableField(std::string Diagnostic::*member) {
    // Unlike field(), a byte that is not valid UTF-8 becomes \xNN here instead of raising
    // UnicodeDecodeError.
    return getter<Diagnostic>([member](Self<Diagnostic> d) { return readableText(d.value.*member); });
}

py::str diagnosticRepr(const Diagnostic& d) {
    // Severity's part comes from Python's repr of a copy, so a replaced Severity __repr__ shows
    // here.
    return readableText(text_format::concat("Diagnostic(severity=", reprOfCopy(d.severity), ", file='", d.file,
                                            "', line=", d.line, ", column=", d.column, ", message='", d.message,
                                            "')"));
}

}  // namespace

void registerDiagnostic(py::module_& m) {
    auto cls = boundClass<Diagnostic>(m, "Diagnostic", py::module_local());
    cls.def_property_readonly("severity", copyOf(&Diagnostic::severity))
        .def_property_readonly("file", readableField(&Diagnostic::file))
        .def_property_readonly("line", field(&Diagnostic::line))
        .def_property_readonly("column", field(&Diagnostic::column))
        .def_property_readonly("message", readableField(&Diagnostic::message))
        .def("__repr__", method(diagnosticRepr))
        .def("__str__", method(strOfCopy<Diagnostic>));
    // Scoped to cls, so export_values also makes Error, Warning and Info attributes of Diagnostic
    // itself.
    auto severity = boundClass<Diagnostic::Severity>(cls, "Severity", py::module_local());
    severity.value("Error", Diagnostic::Severity::Error)
        .value("Warning", Diagnostic::Severity::Warning)
        .value("Info", Diagnostic::Severity::Info)
        .export_values();
}

}  // namespace bind_util

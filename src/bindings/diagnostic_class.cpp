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
    return getter<Diagnostic>([member](Self<Diagnostic> d) { return readableText(d.value.*member); });
}

py::str diagnosticRepr(const Diagnostic& d) {
    return readableText(text_format::concat("Diagnostic(severity=", reprOfCopy(d.severity), ", file='", d.file,
                                            "', line=", d.line, ", column=", d.column, ", message='", d.message,
                                            "')"));
}

// Both modules register a Severity class of their own for one C++ type, and
// pybind11 loads either as the other; a value equals only a value of its own
// class.
template <class Enum>
void sameClassEquality(py::enum_<Enum>& cls) {
    auto same = [](const py::object& a, const py::object& b) {
        return py::type::handle_of(a).is(py::type::handle_of(b)) && py::int_(a).equal(py::int_(b));
    };
    cls.attr("__eq__") = py::cpp_function([same](const py::object& a, const py::object& b) { return same(a, b); },
                                          py::name("__eq__"), py::is_method(cls), py::arg("other"), py::pos_only());
    cls.attr("__ne__") = py::cpp_function([same](const py::object& a, const py::object& b) { return !same(a, b); },
                                          py::name("__ne__"), py::is_method(cls), py::arg("other"), py::pos_only());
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
    auto severity = boundClass<Diagnostic::Severity>(cls, "Severity", py::module_local());
    severity.value("Error", Diagnostic::Severity::Error)
        .value("Warning", Diagnostic::Severity::Warning)
        .value("Info", Diagnostic::Severity::Info)
        .export_values();
    sameClassEquality(severity);
}

}  // namespace bind_util

#pragma once

// The parser class of either module: built from a file name or a text,
// with parse(), set_trace() and get_diagnostics().

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>

#include "bindings/class_registration.h"
#include "bindings/getters.h"

namespace bind_util {

// A signal interrupted the reading of the file: its Python handler runs now,
// as the interpreter's own reads do it; an exception it raises ends the read
// and reaches the caller.
inline void runSignalHandlers() {
    if (PyErr_CheckSignals() != 0) throw pybind11::error_already_set();
}

template <class Parser>
void registerParser(pybind11::module_& m, const char* name) {
    namespace py = pybind11;
    boundClass<Parser>(m, name)
        .def(py::init([](std::string filename, std::string content) {
                 return new Parser(std::move(filename), std::move(content), &runSignalHandlers);
             }),
             py::arg("filename") = "", py::arg("content") = "")
        .def("parse", method<Parser>(&Parser::parse))
        .def("set_trace", method<Parser>(&Parser::set_trace))
        .def("get_diagnostics", method<Parser>(&Parser::get_diagnostics), py::return_value_policy::copy);
}

}  // namespace bind_util

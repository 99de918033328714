#pragma once

// The parser class of either module: built from a file name or a text,
// with parse(), set_trace() and get_diagnostics().

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>

#include "bindings/class_registration.h"
#include "bindings/getters.h"

namespace bind_util {

template <class Parser>
void registerParser(pybind11::module_& m, const char* name) {
    namespace py = pybind11;
    boundClass<Parser>(m, name)
        .def(py::init<std::string, std::string>(), py::arg("filename") = "", py::arg("content") = "")
        .def("parse", method<Parser>(&Parser::parse))
        .def("set_trace", method<Parser>(&Parser::set_trace))
        .def("get_diagnostics", method<Parser>(&Parser::get_diagnostics), py::return_value_policy::copy);
}

}  // namespace bind_util

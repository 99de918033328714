/*
 * Binds dbc::DbcParser with optional filename and content arguments, both defaulting to empty
 * strings, plus parse, set_trace and get_diagnostics.
 */
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "dbc/parser.h"
#include "dbc_module/registrations.h"

namespace py = pybind11;

namespace canbus {

void registerParser(py::module_& m) {
    py::class_<dbc::DbcParser>(m, "DbcParser")
        .def(py::init<std::string, std::string>(), py::arg("filename") = "", py::arg("content") = "")
        .def("parse", &dbc::DbcParser::parse)
        .def("set_trace", &dbc::DbcParser::set_trace)
        .def("get_diagnostics", &dbc::DbcParser::get_diagnostics, py::return_value_policy::copy);
}

}  // namespace canbus

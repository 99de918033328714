/*
 * Binds NcfParser to Python. Its constructor takes a filename and content, both empty by default.
 * It exposes parse, set_trace, and get_diagnostics, whose result Python receives as a copy.
 */
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "ncf/parser.h"
#include "ncf_module/registrations.h"

namespace py = pybind11;

namespace linbus {

void registerParser(py::module_& m) {
    py::class_<ncf::NcfParser>(m, "NcfParser")
        .def(py::init<std::string, std::string>(), py::arg("filename") = "", py::arg("content") = "")
        .def("parse", &ncf::NcfParser::parse)
        .def("set_trace", &ncf::NcfParser::set_trace)
        .def("get_diagnostics", &ncf::NcfParser::get_diagnostics, py::return_value_policy::copy);
}

}  // namespace linbus

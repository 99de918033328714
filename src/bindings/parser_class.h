#pragma once

// The parser class of either module: built from a file name or a text,
// with parse(), set_trace() and get_diagnostics().

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "bindings/class_registration.h"
#include "bindings/getters.h"
#include "bindings/text.h"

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
    using Document = decltype(std::declval<Parser&>().parse());
    boundClass<Parser>(m, name)
        .init(
            [](std::string filename, std::string content) {
                try {
                    return std::make_unique<Parser>(std::move(filename), std::move(content), &runSignalHandlers);
                } catch (const std::runtime_error& e) {
                    // The file's name, as the caller gave it, need not be
                    // UTF-8: its other bytes read as \xNN.
                    PyErr_SetObject(PyExc_RuntimeError, readableText(e.what()).ptr());
                    throw py::error_already_set();
                }
            },
            py::arg("filename") = "", py::arg("content") = "")
        .def("parse", [](Self<Parser> self) { return Owned<Document>{self.value.parse()}; })
        .def("set_trace", method<Parser>(&Parser::set_trace))
        .def("get_diagnostics", [](Self<Parser> self) { return listOwningCopies(self.value.get_diagnostics()); });
}

}  // namespace bind_util

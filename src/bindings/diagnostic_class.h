#pragma once

#include <pybind11/pybind11.h>

namespace bind_util {

// Registers Diagnostic and its Severity enumeration, local to the calling
// module so that both modules can live in one interpreter.
void registerDiagnostic(pybind11::module_& m);

}  // namespace bind_util

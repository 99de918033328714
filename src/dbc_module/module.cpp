#include <pybind11/pybind11.h>

#include "dbc_module/bind_util.h"
#include "dbc_module/registrations.h"

namespace py = pybind11;

PYBIND11_MODULE(canbus_native, m) {
    m.doc() = "C++ DBC Parser extension for Python";
    bind_util::registerDiagnostic(m);
    canbus::registerModel(m);
    canbus::registerParser(m);
}

#include <pybind11/pybind11.h>

#include "dbc_module/bind_util.h"
#include "ncf_module/registrations.h"

PYBIND11_MODULE(linbus_native, m) {
    m.doc() = "C++ NCF Parser extension for Python";
    bind_util::registerDiagnostic(m);
    linbus::registerModel(m);
    linbus::registerParser(m);
}

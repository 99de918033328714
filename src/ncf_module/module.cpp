#include <pybind11/pybind11.h>

#include "bindings/diagnostic_class.h"
#include "bindings/module_entry.h"
#include "bindings/parser_class.h"
#include "bindings/pybind11_internals.h"
#include "ncf/parser.h"
#include "ncf_module/registrations.h"

// Before CPython 3.12, pybind11's entry under another name, called by the
// entry that module_entry.h makes below.
#ifdef BUSPARSERS_REFUSE_SUBINTERPRETERS
#define PyInit_linbus_native pybind11_PyInit_linbus_native
#endif

PYBIND11_MODULE(linbus_native, m) {
    bind_util::forgetLocalRegistryOfLastInterpreter();
    m.doc() = "C++ NCF Parser extension for Python";
    bind_util::registerDiagnostic(m);
    linbus::registerModel(m);
    bind_util::registerParser<ncf::NcfParser>(m, "NcfParser");
}

#ifdef BUSPARSERS_REFUSE_SUBINTERPRETERS
#undef PyInit_linbus_native
BUSPARSERS_ENTRY_REFUSING_SUBINTERPRETERS(linbus_native, pybind11_PyInit_linbus_native)
#endif

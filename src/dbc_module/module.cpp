#include <pybind11/pybind11.h>

#include "bindings/diagnostic_class.h"
#include "bindings/module_entry.h"
#include "bindings/parser_class.h"
#include "bindings/pybind11_internals.h"
#include "dbc/parser.h"
#include "dbc_module/registrations.h"

// Before CPython 3.12, pybind11's entry under another name, called by the
// entry that module_entry.h makes below.
#ifdef BUSPARSERS_REFUSE_SUBINTERPRETERS
#define PyInit_canbus_native pybind11_PyInit_canbus_native
#endif

PYBIND11_MODULE(canbus_native, m) {
    bind_util::forgetLocalRegistryOfLastInterpreter();
    m.doc() = "C++ DBC Parser extension for Python";
    bind_util::registerDiagnostic(m);
    canbus::registerModel(m);
    bind_util::registerParser<dbc::DbcParser>(m, "DbcParser");
}

#ifdef BUSPARSERS_REFUSE_SUBINTERPRETERS
#undef PyInit_canbus_native
BUSPARSERS_ENTRY_REFUSING_SUBINTERPRETERS(canbus_native, pybind11_PyInit_canbus_native)
#endif

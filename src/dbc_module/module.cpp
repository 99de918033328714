/*
 * Defines the canbus_native Python module, adding the diagnostic class first, then the DBC model
 * classes, then DbcParser.
 */
#include <pybind11/pybind11.h>

#include "bindings/diagnostic_class.h"
#include "bindings/module_entry.h"
#include "bindings/parser_class.h"
#include "dbc/parser.h"
#include "dbc_module/registrations.h"

BUSPARSERS_MODULE(canbus_native, m) {
    m.doc() = "C++ DBC Parser extension for Python";
    bind_util::registerDiagnostic(m);
    canbus::registerModel(m);
    bind_util::registerParser<dbc::DbcParser>(m, "DbcParser");
}

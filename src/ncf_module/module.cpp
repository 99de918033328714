/*
 * Builds the linbus_native Python module: diagnostics first, then the model classes, then
 * NcfParser through the shared registerParser template.
 */
#include <pybind11/pybind11.h>

#include "bindings/diagnostic_class.h"
#include "bindings/module_entry.h"
#include "bindings/parser_class.h"
#include "ncf/parser.h"
#include "ncf_module/registrations.h"

BUSPARSERS_MODULE(linbus_native, m) {
    m.doc() = "C++ NCF Parser extension for Python";
    bind_util::registerDiagnostic(m);
    linbus::registerModel(m);
    bind_util::registerParser<ncf::NcfParser>(m, "NcfParser");
}

#include "ncf/parser.h"

namespace ncf {

NcfDiagnosticDef NcfParser::diagnostic_definition() {
    TraceScope scope(*this, "diagnostic_definition");
    NcfDiagnosticDef diagnostic;
    expect(KwDiagnostic, "diagnostic");
    expect(LeftBrace, "{");
    expect(RightBrace, "}");
    return diagnostic;
}

}  // namespace ncf

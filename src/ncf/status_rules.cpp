#include "ncf/parser.h"

namespace ncf {

NcfStatusManagement NcfParser::status_management() {
    TraceScope scope(*this, "status_management");
    NcfStatusManagement status;
    expect(KwStatusManagement, "status_management");
    expect(LeftBrace, "{");
    expect(RightBrace, "}");
    return status;
}

std::string NcfParser::free_text() {
    TraceScope scope(*this, "free_text");
    expect(KwFreeText, "free_text");
    expect(LeftBrace, "{");
    expect(RightBrace, "}");
    return {};
}

}  // namespace ncf

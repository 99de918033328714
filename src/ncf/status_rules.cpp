/*
 * Parses a node's status_management block and its free_text block, each written between braces.
 */
#include "ncf/parser.h"

namespace ncf {

// status_management "{" response_error "=" name ";"
//   [fault_state_signals "=" name ("," name)... ";"] "}"
NcfStatusManagement NcfParser::status_management() {
    TraceScope scope(*this, "status_management");
    NcfStatusManagement status;
    expect(KwStatusManagement, "status_management");
    expect(LeftBrace, "{");
    expectAssign(KwResponseError, "response_error");
    takeText(status.response_error);
    expectEnd();
    if (acceptAssign(KwFaultStateSignals)) {
        // Marks where this block's names start in the shared names_ buffer, so that takeFrom gets
        // only the names the loop below appends.
        size_t mark = names_.size();
        // The do-while reads at least one name, and each comma asks for one more, so a list may
        // not be empty and may not end with a comma.
        do takeText(names_.emplace_back());
        while (accept(Comma));
        status.fault_state_signals = takeFrom(names_, mark);
        expectEnd();
    }
    expect(RightBrace, "}");
    return status;
}

// free_text "{" String "}"
std::string NcfParser::free_text() {
    TraceScope scope(*this, "free_text");
    expect(KwFreeText, "free_text");
    expect(LeftBrace, "{");
    std::string text = parseString();
    expect(RightBrace, "}");
    return text;
}

}  // namespace ncf

/*
 * Parses an NCF diagnostic block into NcfDiagnosticDef. NAD is required. The other fields are
 * optional and accepted only in the fixed order of the grammar comment, each closed by expectEnd.
 */
#include "ncf/parser.h"

namespace ncf {

// diagnostic "{" NAD "=" Integer [to Integer | ("," Integer)...] ";"
//   [diagnostic_class] [P2_min] [ST_min] [N_As_timeout] [N_Cr_timeout]
//   [support_sid] [max_message_length] "}"
NcfDiagnosticDef NcfParser::diagnostic_definition() {
    TraceScope scope(*this, "diagnostic_definition");
    NcfDiagnosticDef diagnostic;
    expect(KwDiagnostic, "diagnostic");
    expect(LeftBrace, "{");
    expectAssign(KwNad, "NAD");
    diagnostic.nad_lhs = parseInteger();
    // After the first NAD value, "to" makes it a range ending at nad_rhs, while a comma starts
    // further values appended to nad_list. nad_lhs keeps the first value in every case.
    if (accept(KwTo)) {
        diagnostic.nad_rhs = parseInteger();
    } else if (accept(Comma)) {
        appendIntegers(diagnostic.nad_list);
    }
    expectEnd();
    if (acceptAssign(KwDiagnosticClass)) {
        diagnostic.diagnostic_class = parseInteger();
        expectEnd();
    }
    // A field given out of order is not accepted here, so parsing carries on to the closing-brace
    // check with that field still unread.
    if (acceptAssign(KwP2Min)) {
        diagnostic.p2_min = numberInMs();
        expectEnd();
    }
    if (acceptAssign(KwStMin)) {
        diagnostic.st_min = numberInMs();
        expectEnd();
    }
    if (acceptAssign(KwNAsTimeout)) {
        diagnostic.n_as_timeout = numberInMs();
        expectEnd();
    }
    if (acceptAssign(KwNCrTimeout)) {
        diagnostic.n_cr_timeout = numberInMs();
        expectEnd();
    }
    // support_sid has no "=".
    if (accept(KwSupportSid)) {
        expect(LeftBrace, "{");
        appendIntegers(diagnostic.support_sids);
        expect(RightBrace, "}");
        expectEnd();
    }
    if (acceptAssign(KwMaxMessageLength)) {
        diagnostic.max_message_length = parseInteger();
        expectEnd();
    }
    expect(RightBrace, "}");
    return diagnostic;
}

// Number "ms"
double NcfParser::numberInMs() {
    // Timing fields need the ms keyword after their number; the value is returned as written, not
    // scaled.
    double value = parseNumber();
    expect(KwMs, "ms");
    return value;
}

}  // namespace ncf

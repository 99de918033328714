/*
 * Token readers shared by every rule. Each one reports a mismatch through reportFound.
 * parseInteger and parseNumber use the scanned value when the token has one and fall back to full
 * conversion of the text otherwise. Both always advance, so a rule moves one token forward even on
 * an error.
 */
#include <cstdint>

#include "common/number_scan.h"
#include "ncf/conversions.h"
#include "ncf/parser.h"

namespace ncf {

void NcfParser::reportFound(std::string_view expected) {
    addError(std::string("Expected ").append(expected).append(", found '").append(current_token.text).append("'"));
}

void NcfParser::expect(int32_t type, std::string_view text) {
    // expect consumes only on a match; on a mismatch the token stays current for the next step.
    if (!accept(type)) reportFound(text);
}

std::string NcfParser::parseString() {
    std::string text;
    parseString(text);
    return text;
}

int32_t NcfParser::parseInteger() {
    int32_t value = 0;
    if (at(Integer)) {
        // A decimal one the scan decides: 0 outside the signed 32-bit range.
        int64_t scanned;
        if (scannedSigned(current_token.number, scanned)) {
            value = scanned >= INT32_MIN && scanned <= INT32_MAX ? static_cast<int32_t>(scanned) : 0;
        } else {
            // Tokens that the scan leaves undecided, such as hexadecimal ones marked unscanned, go
            // through full text conversion.
            value = toInteger(current_token.text);
        }
    } else {
        reportFound("integer");
    }
    // This advances even after a mismatch, so the wrong token is skipped rather than read again.
    advance();
    return value;
}

double NcfParser::parseNumber() {
    double value = 0.0;
    if (at(Integer) || at(Float)) {
        if (!scannedDouble(current_token.number, value)) value = toNumber(current_token.text);
    } else {
        reportFound("number");
    }
    advance();
    return value;
}

void NcfParser::appendIntegers(std::vector<int32_t>& out) {
    size_t mark = integers_.size();
    do integers_.push_back(parseInteger());
    while (accept(Comma));
    // The integers are gathered in the shared scratch buffer and then appended to out. The resize
    // gives the buffer back its earlier length, and out's existing elements are kept.
    out.insert(out.end(), integers_.begin() + static_cast<std::ptrdiff_t>(mark), integers_.end());
    integers_.resize(mark);
}

}  // namespace ncf

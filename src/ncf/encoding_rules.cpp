/*
 * Reads a node's encoding block. encoding_definition reads entries while an identifier follows,
 * and encoding_entry reads values while one of the four value keywords follows. encoding_value
 * picks its shape from that keyword and ends at ';'. Each list is appended to a member buffer from
 * a saved mark, and takeFrom then hands back only what this call added.
 */
#include "ncf/parser.h"

namespace ncf {

namespace {

// These are exactly the keywords that encoding_value branches on. Any other token ends
// encoding_entry's loop, and the closing-brace expect then reports it.
bool isValueKeyword(int32_t type) {
    return type == KwLogicalValue || type == KwPhysicalValue || type == KwBcdValue || type == KwAsciiValue;
}

}  // namespace

// encoding "{" encoding_entry... "}"
std::vector<NcfEncodingEntry> NcfParser::encoding_definition() {
    TraceScope scope(*this, "encoding_definition");
    std::vector<NcfEncodingEntry> encodings;
    expect(KwEncoding, "encoding");
    expect(LeftBrace, "{");
    // The mark limits the take to entries gathered by this call, whatever the buffer already held.
    size_t mark = encodings_.size();
    while (at(Identifier)) gather(encodings_, [this] { return encoding_entry(); });
    encodings = takeFrom(encodings_, mark);
    expect(RightBrace, "}");
    return encodings;
}

// Identifier "{" encoding_value... "}"
NcfEncodingEntry NcfParser::encoding_entry() {
    TraceScope scope(*this, "encoding_entry");
    NcfEncodingEntry entry;
    takeText(entry.name);
    expect(LeftBrace, "{");
    size_t mark = values_.size();
    while (isValueKeyword(current_token.type)) gather(values_, [this] { return encoding_value(); });
    entry.values = takeFrom(values_, mark);
    expect(RightBrace, "}");
    return entry;
}

// logical_value "," ... ";" | physical_value "," ... ";" | bcd_value ";" | ascii_value ";"
NcfEncodingValue NcfParser::encoding_value() {
    TraceScope scope(*this, "encoding_value");
    NcfEncodingValue value;
    if (accept(KwLogicalValue)) {
        value.type = "logical";
        expect(Comma, ",");
        // emplace creates the optional's value so logicalValue fills it in place; the type string
        // and the matching optional are always set together.
        logicalValue(value.logical_value.emplace());
    } else if (accept(KwPhysicalValue)) {
        value.type = "physical";
        expect(Comma, ",");
        physicalRange(value.physical_range.emplace());
    } else if (accept(KwBcdValue)) {
        // bcd_value and ascii_value take nothing before the ';', so both optionals stay empty.
        value.type = "bcd";
    } else if (accept(KwAsciiValue)) {
        value.type = "ascii";
    }
    expectEnd();
    return value;
}

// Integer ["," String]
void NcfParser::logicalValue(NcfLogicalValue& logical) {
    // "logical_value, 1, \"on\";" gives signal_value 1 and text_info "on"; with no comma,
    // text_info stays nullopt.
    logical.signal_value = parseInteger();
    if (accept(Comma)) parseString(logical.text_info);
}

// Integer "," Integer "," Number "," Number ["," String]
void NcfParser::physicalRange(NcfPhysicalRange& range) {
    // "physical_value, 0, 200, 0.5, 10, \"V\";" gives min 0, max 200, scale 0.5 and offset 10.
    // scale and offset go through parseNumber, so an integer token is also accepted there.
    range.min_value = parseInteger();
    expect(Comma, ",");
    range.max_value = parseInteger();
    expect(Comma, ",");
    range.scale = parseNumber();
    expect(Comma, ",");
    range.offset_val = parseNumber();
    if (accept(Comma)) parseString(range.text_info);
}

}  // namespace ncf

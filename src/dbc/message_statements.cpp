#include <algorithm>
#include <string>
#include <string_view>

#include "dbc/parser.h"

namespace dbc {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "m" and a multiplexer value, optionally ending in "M" (m0, m12, m3M).
bool isMultiplexedIndicator(std::string_view text) {
    if (text.size() < 2 || text.front() != 'm') return false;
    text.remove_prefix(1);
    if (text.back() == 'M') text.remove_suffix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

}  // namespace

// BO_ id name ':' size transmitter { SG_ ... }
void DbcParser::parseMessage(DbcFile& file) {
    TraceScope scope(*this, "parseMessage");
    advance();
    Message message;
    takeUnsigned(message.id);
    take(Identifier, message.name);
    expect(Colon, "Expected ':' after message name");
    takeSigned(message.size);
    take(Identifier, message.transmitter);
    const size_t mark = signals_.size();
    while (at(KwSg)) parseSignal();
    message.signals = takeFrom<Signal>(signals_, mark);
    file.messages.push_back(std::move(message));
}

// SG_ name [indicator] ':' start '|' size '@' order sign '(' factor ',' offset ')'
//     '[' min '|' max ']' unit receivers
void DbcParser::parseSignal() {
    TraceScope scope(*this, "parseSignal");
    advance();
    // Built in place at the end of the message's signals; nothing else adds
    // to them while the line is read.
    Signal& signal = signals_.emplace_back();
    if (take(Identifier, signal.name)) takeMultiplexerIndicator(signal.multiplexer_indicator);
    expect(Colon, "Expected ':' after signal name");
    takeSigned(signal.start_bit);
    expect(Pipe, "Expected '|'");
    takeSigned(signal.size);
    expect(At, "Expected '@'");
    takeSigned(signal.byte_order);
    if (accept(Plus)) {
        signal.sign = '+';
    } else if (accept(Minus)) {
        signal.sign = '-';
    }
    expect(LeftParen, "Expected '('");
    takeDouble(signal.factor);
    expect(Comma, "Expected ','");
    takeDouble(signal.offset);
    expect(RightParen, "Expected ')'");
    expect(LeftBracket, "Expected '['");
    takeDouble(signal.minimum);
    expect(Pipe, "Expected '|'");
    takeDouble(signal.maximum);
    expect(RightBracket, "Expected ']'");
    take(String, signal.unit);
    signal.receivers = takeCommaList(Identifier);
}

// M, m<value>[M], or m followed by a separate value number. Any other word is
// left for the ':' step to report.
void DbcParser::takeMultiplexerIndicator(std::string& indicator) {
    if (!at(Identifier)) return;
    const std::string_view text = current_token.text;
    if (text == "m") {
        // "m 3" is the same indicator as "m3".
        advance();
        indicator.assign(1, 'm');
        if (at(Integer)) indicator.append(takeView());
    } else if (text == "M" || isMultiplexedIndicator(text)) {
        indicator = takeView();
    }
}

// VAL_TABLE_ name { value [description] } ';'
void DbcParser::parseValueTable(DbcFile& file) {
    TraceScope scope(*this, "parseValueTable");
    advance();
    ValueTable table;
    take(Identifier, table.name);
    table.descriptions = takeValueDescriptions();
    expect(Semicolon, "Expected ';' after VAL_TABLE_");
    file.value_tables.push_back(std::move(table));
}

// VAL_ (id signal | name) { value [description] } ';'
void DbcParser::parseObjectValueTable(DbcFile& file) {
    TraceScope scope(*this, "parseObjectValueTable");
    advance();
    ValueTable table;
    uint32_t id = 0;
    // A signal's table is named by its message id and the signal name.
    if (!take(Identifier, table.name) && takeUnsigned(id) && at(Identifier)) {
        const std::string number = std::to_string(id);
        const std::string_view name = takeView();
        table.name.reserve(number.size() + 1 + name.size());
        table.name.append(number).append(1, ' ').append(name);
    }
    table.descriptions = takeValueDescriptions();
    expect(Semicolon, "Expected ';' after VAL_");
    file.value_tables.push_back(std::move(table));
}

std::vector<ValueDescription> DbcParser::takeValueDescriptions() {
    const size_t mark = descriptions_.size();
    while (atNumber()) {
        ValueDescription& pair = descriptions_.emplace_back();
        takeDouble(pair.value);
        take(String, pair.description);
    }
    return takeFrom<ValueDescription>(descriptions_, mark);
}

}  // namespace dbc

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "dbc/line_cursor.h"
#include "dbc/parser.h"

namespace dbc {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Bounds what a wrong guess can reserve for a while (a stretch of SG_ lines
// inside a block comment, say).
constexpr size_t kMostSignalsGuessed = 1 << 14;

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
    // Signals are built in place: sized from the signal lines that follow,
    // and trimmed should the guess have been high or grown.
    if (at(KwSg)) message.signals.reserve(1 + std::min(lexer_.linesOpeningWith("SG_"), kMostSignalsGuessed));
    while (at(KwSg)) parseSignal(message.signals);
    if (message.signals.capacity() > message.signals.size()) message.signals.shrink_to_fit();
    file.messages.push_back(std::move(message));
}

// SG_ name [indicator] ':' start '|' size '@' order sign '(' factor ',' offset ')'
//     '[' min '|' max ']' unit receivers
void DbcParser::parseSignal(std::vector<Signal>& signals) {
    TraceScope scope(*this, "parseSignal");
    if (!trace_enabled) {
        switch (scanSignalLine(signals)) {
            case SignalLine::Receivers:
                gatherAfterCommas(Identifier);
                storeNames(signals.back().receivers);
                return;
            case SignalLine::Unit: takeCommaList(Identifier, signals.back().receivers); return;
            case SignalLine::Range:
                take(String, signals.back().unit);
                takeCommaList(Identifier, signals.back().receivers);
                return;
            case SignalLine::None: break;
        }
    }
    Signal& signal = signals.emplace_back();
    advance();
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
    takeCommaList(Identifier, signal.receivers);
}

// The signal's line read straight from the text, from after SG_. The signal
// is stored only when the line reads through ']'; the receivers read so far
// stay in names_.
DbcParser::SignalLine DbcParser::scanSignalLine(std::vector<Signal>& signals) {
    LineCursor in(lexer_);
    std::string_view indicator;
    int32_t start, size, order;
    char sign = '+';
    double factor, offset, minimum, maximum;
    const std::string_view name = in.identifier();
    if (name.empty()) return SignalLine::None;
    if (!in.atByte(':')) {
        indicator = in.identifier();
        if (!(indicator == "M" || isMultiplexedIndicator(indicator))) return SignalLine::None;
    }
    if (!(in.punct(':') && in.integer(start) && in.punct('|') && in.integer(size) && in.punct('@') &&
          in.integer(order))) {
        return SignalLine::None;
    }
    in.sign(sign);
    if (!(in.punct('(') && in.real(factor) && in.punct(',') && in.real(offset) && in.punct(')') &&
          in.punct('[') && in.real(minimum) && in.punct('|') && in.real(maximum) && in.punct(']'))) {
        return SignalLine::None;
    }
    SignalLine reached = SignalLine::Range;
    uint64_t committed = in.offset();
    std::string_view unit;
    if (in.string(unit)) {
        reached = SignalLine::Unit;
        committed = in.offset();
    }
    Signal& signal = signals.emplace_back();
    signal.name = name;
    if (!indicator.empty()) signal.multiplexer_indicator = indicator;
    signal.start_bit = start;
    signal.size = size;
    signal.byte_order = order;
    signal.sign = sign;
    signal.factor = factor;
    signal.offset = offset;
    signal.minimum = minimum;
    signal.maximum = maximum;
    if (!unit.empty()) signal.unit = unit;
    names_.clear();
    if (std::string_view receiver = in.identifier(); !receiver.empty()) {
        reached = SignalLine::Receivers;
        for (;;) {
            names_.push_back(receiver);
            committed = in.offset();
            if (!in.punct(',')) break;
            receiver = in.identifier();
            if (receiver.empty()) break;
        }
    }
    lexer_.skipWithinLine(committed);
    if (!lexer_.nextLineKeyword("SG_", KwSg, current_token)) advance();
    return reached;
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
    takeValueDescriptions(table.descriptions);
    expect(Semicolon, "Expected ';' after VAL_TABLE_");
    file.value_tables.push_back(std::move(table));
}

// VAL_ (id signal | name) { value [description] } ';'
void DbcParser::parseObjectValueTable(DbcFile& file) {
    TraceScope scope(*this, "parseObjectValueTable");
    if (!trace_enabled && scanValueTableLine(file)) return;
    advance();
    ValueTable table;
    uint32_t id = 0;
    // A signal's table is named by its message id and the signal name.
    if (!take(Identifier, table.name) && takeUnsigned(id) && at(Identifier)) {
        table.name = std::to_string(id);
        table.name += ' ';
        table.name += takeView();
    }
    takeValueDescriptions(table.descriptions);
    expect(Semicolon, "Expected ';' after VAL_");
    file.value_tables.push_back(std::move(table));
}

bool DbcParser::scanValueTableLine(DbcFile& file) {
    LineCursor in(lexer_);
    ValueTable table;
    uint32_t id;
    if (std::string_view name = in.identifier(); !name.empty()) {
        table.name = name;
    } else if (!in.unsignedInteger(id) || (name = in.identifier()).empty()) {
        return false;
    } else {
        table.name = std::to_string(id);
        table.name += ' ';
        table.name += name;
    }
    while (in.atNumber()) {
        ValueDescription& pair = table.descriptions.emplace_back();
        std::string_view description;
        if (!in.real(pair.value)) return false;
        if (in.atByte('"')) {
            if (!in.string(description)) return false;
            pair.description = description;
        }
    }
    if (!in.punct(';')) return false;
    file.value_tables.push_back(std::move(table));
    finishLine(in);
    return true;
}

void DbcParser::takeValueDescriptions(std::vector<ValueDescription>& descriptions) {
    while (atNumber()) {
        ValueDescription pair;
        takeDouble(pair.value);
        take(String, pair.description);
        descriptions.push_back(std::move(pair));
    }
}

}  // namespace dbc

#include <algorithm>
#include <string>
#include <string_view>

#include "common/chars.h"
#include "dbc/parser.h"

namespace dbc {

namespace {

// "m" and a multiplexer value, optionally ending in "M" (m0, m12, m3M).
bool isMultiplexedIndicator(std::string_view text) {
    if (text.size() < 2 || text.front() != 'm') return false;
    text.remove_prefix(1);
    if (text.back() == 'M') text.remove_suffix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), chars::isDigit);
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
    const size_t mark = signal_lines_.size();
    while (at(KwSg)) parseSignal();
    message.signals = takeSignals(mark);
    file.messages.push_back(std::move(message));
}

// SG_ name [indicator] ':' start '|' size '@' order sign '(' factor ',' offset ')'
//     '[' min '|' max ']' unit receivers
void DbcParser::parseSignal() {
    TraceScope scope(*this, "parseSignal");
    advance();
    // Nothing else adds to the scratch lists while the line is read.
    SignalLine& line = signal_lines_.emplace_back();
    if (at(Identifier)) {
        line.name = takeView();
        takeMultiplexerIndicator(line);
    }
    expect(Colon, "Expected ':' after signal name");
    takeSigned(line.start_bit);
    expect(Pipe, "Expected '|'");
    takeSigned(line.size);
    expect(At, "Expected '@'");
    takeSigned(line.byte_order);
    if (accept(Plus)) {
        line.sign = '+';
    } else if (accept(Minus)) {
        line.sign = '-';
    }
    expect(LeftParen, "Expected '('");
    takeDouble(line.factor);
    expect(Comma, "Expected ','");
    takeDouble(line.offset);
    expect(RightParen, "Expected ')'");
    expect(LeftBracket, "Expected '['");
    takeDouble(line.minimum);
    expect(Pipe, "Expected '|'");
    takeDouble(line.maximum);
    expect(RightBracket, "Expected ']'");
    if (at(String)) line.unit = takeView();
    line.receivers = items_.size();
    gatherCommaList(Identifier);
    line.receiversEnd = items_.size();
}

// The signals of the lines from mark on, in a list of their exact size.
std::vector<Signal> DbcParser::takeSignals(size_t mark) {
    if (signal_lines_.size() == mark) return {};
    std::vector<Signal> signals(signal_lines_.size() - mark);
    for (size_t i = 0; i < signals.size(); ++i) {
        const SignalLine& line = signal_lines_[mark + i];
        Signal& signal = signals[i];
        // New strings moved in, as take() does; most signals have no indicator.
        signal.name = std::string(line.name);
        if (!line.indicator.empty()) {
            signal.multiplexer_indicator.reserve(line.indicator.size() + line.indicatorValue.size());
            signal.multiplexer_indicator.append(line.indicator).append(line.indicatorValue);
        }
        signal.start_bit = line.start_bit;
        signal.size = line.size;
        signal.byte_order = line.byte_order;
        signal.sign = line.sign;
        signal.factor = line.factor;
        signal.offset = line.offset;
        signal.minimum = line.minimum;
        signal.maximum = line.maximum;
        signal.unit = std::string(line.unit);
        signal.receivers.assign(items_.begin() + static_cast<std::ptrdiff_t>(line.receivers),
                                items_.begin() + static_cast<std::ptrdiff_t>(line.receiversEnd));
    }
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(signal_lines_[mark].receivers), items_.end());
    signal_lines_.erase(signal_lines_.begin() + static_cast<std::ptrdiff_t>(mark), signal_lines_.end());
    return signals;
}

// M, m<value>[M], or m followed by a separate value number. Any other word is
// left for the ':' step to report.
void DbcParser::takeMultiplexerIndicator(SignalLine& line) {
    if (!at(Identifier)) return;
    const std::string_view text = current_token.text;
    if (text == "m") {
        // "m 3" is the same indicator as "m3".
        line.indicator = takeView();
        if (at(Integer)) line.indicatorValue = takeView();
    } else if (text == "M" || isMultiplexedIndicator(text)) {
        line.indicator = takeView();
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

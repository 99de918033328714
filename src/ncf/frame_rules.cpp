/*
 * Reads a node's frames block. A frame starts at publish or subscribe and holds its properties and
 * an optional signals block. Properties and signal entries are read in a fixed shape. Any item out
 * of place ends its list early, and the enclosing closing-brace expect reports the stray token.
 * Frames and signals go through separate scratch buffers, so the nested lists never share one.
 */
#include "ncf/parser.h"

namespace ncf {

// frames "{" single_frame... "}"
std::vector<NcfSingleFrame> NcfParser::frame_definition() {
    TraceScope scope(*this, "frame_definition");
    std::vector<NcfSingleFrame> frames;
    expect(KwFrames, "frames");
    expect(LeftBrace, "{");
    size_t mark = frames_.size();
    while (at(KwPublish) || at(KwSubscribe)) gather(frames_, [this] { return single_frame(); });
    frames = takeFrom(frames_, mark);
    expect(RightBrace, "}");
    return frames;
}

// (publish | subscribe) name "{" frame_properties [signal_definition] "}"
NcfSingleFrame NcfParser::single_frame() {
    TraceScope scope(*this, "single_frame");
    NcfSingleFrame frame;
    // The kind comes from the keyword still current, and advance then consumes it without a check.
    frame.kind = at(KwPublish) ? "publish" : "subscribe";
    advance();
    // takeText accepts a token of any type as the name.
    takeText(frame.name);
    expect(LeftBrace, "{");
    frame.properties = frame_properties();
    if (at(KwSignals)) frame.signals = signal_definition();
    expect(RightBrace, "}");
    return frame;
}

// length "=" Integer ";" [min_period] [max_period] [event_triggered_frame]
NcfFrameProperties NcfParser::frame_properties() {
    TraceScope scope(*this, "frame_properties");
    NcfFrameProperties properties;
    expectAssign(KwLength, "length");
    properties.length = parseInteger();
    expectEnd();
    // The optional items are tried only in this order. For example, a min_period placed after
    // max_period is not taken, and single_frame's closing brace reports it.
    if (acceptAssign(KwMinPeriod)) {
        properties.min_period = integerInMs();
        expectEnd();
    }
    if (acceptAssign(KwMaxPeriod)) {
        properties.max_period = integerInMs();
        expectEnd();
    }
    if (acceptAssign(KwEventTriggeredFrame)) {
        takeText(properties.event_triggered_frame);
        expectEnd();
    }
    return properties;
}

// signals "{" signal_entry... "}"
std::vector<NcfSignalDef> NcfParser::signal_definition() {
    TraceScope scope(*this, "signal_definition");
    std::vector<NcfSignalDef> signals;
    expect(KwSignals, "signals");
    expect(LeftBrace, "{");
    size_t mark = signals_.size();
    while (at(Identifier)) gather(signals_, [this] { return signal_entry(); });
    signals = takeFrom(signals_, mark);
    expect(RightBrace, "}");
    return signals;
}

// Identifier "{" signal_properties "}"
NcfSignalDef NcfParser::signal_entry() {
    TraceScope scope(*this, "signal_entry");
    NcfSignalDef signal;
    takeText(signal.name);
    expect(LeftBrace, "{");
    signal.properties = signal_properties();
    expect(RightBrace, "}");
    return signal;
}

// init_value, size and offset in any order, each at most once, then
// optionally the encoding name: Identifier ";". Any other token ends the list
// unreported; the caller's closing brace reports it.
NcfSignalProperties NcfParser::signal_properties() {
    TraceScope scope(*this, "signal_properties");
    NcfSignalProperties properties;
    // The flags let each keyword appear at most once. A second "size =" fails its branch, and
    // because size is a keyword rather than an Identifier, the list ends there.
    bool haveInitValue = false, haveSize = false, haveOffset = false;
    for (;;) {
        if (!haveInitValue && acceptAssign(KwInitValue)) {
            initValue(properties.init_value);
            expectEnd();
            haveInitValue = true;
        } else if (!haveSize && acceptAssign(KwSize)) {
            properties.size = parseInteger();
            expectEnd();
            haveSize = true;
        } else if (!haveOffset && acceptAssign(KwOffset)) {
            properties.offset = parseInteger();
            expectEnd();
            haveOffset = true;
        } else if (at(Identifier)) {
            takeText(properties.encoding_name);
            expectEnd();
            return properties;
        } else {
            return properties;
        }
    }
}

// Integer | "{" Integer ("," Integer)... "}"
void NcfParser::initValue(NcfInitValue& value) {
    // "init_value = {1, 2};" appends 1 and 2 to array_values and sets is_array. "init_value = 3;"
    // sets only scalar, leaving is_array false.
    if (at(LeftBrace)) {
        expect(LeftBrace, "{");
        appendIntegers(value.array_values);
        expect(RightBrace, "}");
        value.is_array = true;
    } else {
        value.scalar = parseInteger();
    }
}

// Integer "ms"
int32_t NcfParser::integerInMs() {
    // "min_period = 10 ms;" yields 10; without the "ms", the value is kept and an error is added.
    int32_t value = parseInteger();
    expect(KwMs, "ms");
    return value;
}

}  // namespace ncf

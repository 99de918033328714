#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "ncf/token_type.h"

namespace ncf {

// The keyword table, in its order.
inline constexpr std::pair<std::string_view, int32_t> kKeywords[] = {
    {"node_capability_file", KwNodeCapabilityFile},
    {"LIN_language_version", KwLinLanguageVersion},
    {"node", KwNode},
    {"general", KwGeneral},
    {"LIN_protocol_version", KwLinProtocolVersion},
    {"supplier", KwSupplier},
    {"function", KwFunction},
    {"variant", KwVariant},
    {"bitrate", KwBitrate},
    {"automatic", KwAutomatic},
    {"min", KwMin},
    {"max", KwMax},
    {"select", KwSelect},
    {"kbps", KwKbps},
    {"sends_wake_up_signal", KwSendsWakeUpSignal},
    {"yes", KwYes},
    {"no", KwNo},
    {"volt_range", KwVoltRange},
    {"temp_range", KwTempRange},
    {"conformance", KwConformance},
    {"diagnostic", KwDiagnostic},
    {"NAD", KwNad},
    {"to", KwTo},
    {"diagnostic_class", KwDiagnosticClass},
    {"P2_min", KwP2Min},
    {"ST_min", KwStMin},
    {"N_As_timeout", KwNAsTimeout},
    {"N_Cr_timeout", KwNCrTimeout},
    {"support_sid", KwSupportSid},
    {"max_message_length", KwMaxMessageLength},
    {"ms", KwMs},
    {"frames", KwFrames},
    {"publish", KwPublish},
    {"subscribe", KwSubscribe},
    {"length", KwLength},
    {"min_period", KwMinPeriod},
    {"max_period", KwMaxPeriod},
    {"event_triggered_frame", KwEventTriggeredFrame},
    {"signals", KwSignals},
    {"size", KwSize},
    {"init_value", KwInitValue},
    {"offset", KwOffset},
    {"encoding", KwEncoding},
    {"logical_value", KwLogicalValue},
    {"physical_value", KwPhysicalValue},
    {"bcd_value", KwBcdValue},
    {"ascii_value", KwAsciiValue},
    {"status_management", KwStatusManagement},
    {"response_error", KwResponseError},
    {"fault_state_signals", KwFaultStateSignals},
    {"free_text", KwFreeText},
};

namespace keyword_slots {

inline constexpr size_t kLongest = 24;  // sameBytes compares at most three words of 8 bytes
inline constexpr size_t kCount = 128;

struct Slot {
    const char* word = "";
    size_t size = 0;
    int32_t type = 0;
};

constexpr size_t slotOf(const char* w, size_t n) {
    auto b = [&](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(w[i])); };
    return (n * 4 + b(n / 4) * 25 + b(n / 2) * 7 + b(n - 1) + b(0) * 3) % kCount;
}

// a and b hold n bytes each, 2 <= n <= 24: loads that may overlap but never
// reach past either.
inline bool sameBytes(const char* a, const char* b, size_t n) {
    auto load8 = [](const char* p) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    };
    if (n >= 8) {
        if (load8(a) != load8(b) || load8(a + n - 8) != load8(b + n - 8)) return false;
        return n <= 16 || load8(a + 8) == load8(b + 8);
    }
    if (n >= 4) {
        uint32_t x, y, u, v;
        std::memcpy(&x, a, 4);
        std::memcpy(&y, b, 4);
        std::memcpy(&u, a + n - 4, 4);
        std::memcpy(&v, b + n - 4, 4);
        return x == y && u == v;
    }
    return a[0] == b[0] && a[1] == b[1] && a[n - 1] == b[n - 1];
}

// The length and the bytes at a quarter, the middle and both ends give every
// keyword a slot of its own; building the table at compile time checks it.
inline constexpr auto kSlots = [] {
    std::array<Slot, kCount> slots{};
    for (const auto& [word, type] : kKeywords) {
        if (word.size() < 2 || word.size() > kLongest) throw "keyword length outside the slots' range";
        Slot& slot = slots[slotOf(word.data(), word.size())];
        if (slot.size != 0) throw "two keywords share a slot";
        slot = {word.data(), word.size(), type};
    }
    return slots;
}();

}  // namespace keyword_slots

// A word's keyword type in one probe, or fallback when it is no keyword: a
// word is a keyword only if it equals the one keyword in its slot.
inline int32_t findKeyword(std::string_view word, int32_t fallback) {
    using namespace keyword_slots;
    if (word.size() < 2 || word.size() > kLongest) return fallback;
    const Slot& slot = kSlots[slotOf(word.data(), word.size())];
    if (slot.size != word.size() || !sameBytes(slot.word, word.data(), word.size())) return fallback;
    return slot.type;
}

}  // namespace ncf

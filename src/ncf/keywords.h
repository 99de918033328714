#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "common/keyword_slots.h"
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

// One probe per word; the seed gives every keyword a slot of its own.
inline constexpr keyword_slots::SlotTable<7> kKeywordSlots(kKeywords, 0x595fb1deeb8fe0abu);

}  // namespace ncf

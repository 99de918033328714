/*
 * Numbers the NCF token types. Brackets, operators, end of file, Unknown and then the keywords
 * follow on from the seven shared types, in the order written here.
 */
#pragma once

#include <cstdint>

#include "common/token_type.h"

namespace ncf {

// Identifier, Integer, Float, String, Colon, Semicolon and Comma, as both
// formats number them.
using enum lexing::SharedTokenType;

enum NcfTokenType : int32_t {
    // Starting at lexing::kFormatTypes keeps NCF values clear of the shared ones. With
    // KwNodeCapabilityFile at 18, LeftBrace is 7. Inserting or moving any member renumbers every
    // member after it, the two numbered keywords included.
    LeftBrace = lexing::kFormatTypes,
    RightBrace,
    LeftParen,
    RightParen,
    LeftBracket,
    RightBracket,
    Equals,
    Plus,
    Minus,
    EndOfFile,
    Unknown,
    KwNodeCapabilityFile,  // 18
    KwLinLanguageVersion,
    KwNode,
    KwGeneral,
    KwLinProtocolVersion,
    KwSupplier,
    KwFunction,
    KwVariant,
    KwBitrate,
    KwAutomatic,
    KwMin,
    KwMax,
    KwSelect,
    KwKbps,
    KwSendsWakeUpSignal,
    KwYes,
    KwNo,
    KwVoltRange,
    KwTempRange,
    KwConformance,
    KwDiagnostic,
    KwNad,
    KwTo,
    KwDiagnosticClass,
    KwP2Min,
    KwStMin,
    KwNAsTimeout,
    KwNCrTimeout,
    KwSupportSid,
    KwMaxMessageLength,
    KwMs,
    KwFrames,
    KwPublish,
    KwSubscribe,
    KwLength,
    KwMinPeriod,
    KwMaxPeriod,
    KwEventTriggeredFrame,
    KwSignals,
    KwSize,
    KwInitValue,
    KwOffset,
    KwEncoding,
    KwLogicalValue,
    KwPhysicalValue,
    KwBcdValue,
    KwAsciiValue,
    KwStatusManagement,
    KwResponseError,
    KwFaultStateSignals,
    KwFreeText,  // 68
};

}  // namespace ncf

/*
 * Numbers the DBC token types after those the two formats share. The keywords form one contiguous
 * range.
 */
#pragma once

#include <cstdint>

#include "common/token_type.h"

namespace dbc {

// Identifier, Integer, Float, String, Colon, Semicolon and Comma, as both
// formats number them.
using enum lexing::SharedTokenType;

// Starting at lexing::kFormatTypes keeps these values clear of the shared ones.
enum DbcTokenType : int32_t {
    LeftBracket = lexing::kFormatTypes,
    RightBracket,
    LeftParen,
    RightParen,
    Pipe,
    At,
    Plus,
    Minus,
    EndOfFile,
    Unknown,
    KwVersion,  // 17
    KwBu,
    KwBo,
    KwSg,
    KwSigValtype,
    KwBoTxBu,
    KwValTable,
    KwNs,
    KwBs,
    KwEv,
    KwEnvvarData,
    KwVal,
    KwCm,
    KwBaDef,
    KwBaDefRel,
    KwBaDefDef,
    KwBaDefDefRel,
    KwBa,
    KwBaRel,
    KwSigGroup,
    KwCatDef,
    KwCat,
    KwSgtype,
    KwInt,
    KwHex,
    KwFloat,
    KwString,
    KwEnum,
    KwSgMulVal,
    KwBuSgRel,
    KwBuEvRel,
    KwBuBoRel,  // 48
};

// This check relies on KwVersion being the first keyword and KwBuBoRel the last, so a new keyword
// must be placed between them.
inline bool isKeyword(int32_t type) { return type >= KwVersion && type <= KwBuBoRel; }

}  // namespace dbc

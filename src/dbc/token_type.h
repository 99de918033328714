#pragma once

#include <cstdint>

namespace dbc {

enum DbcTokenType : int32_t {
    Identifier = 0,
    Integer,
    Float,
    String,
    Colon,
    Semicolon,
    Comma,
    LeftBracket,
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

inline bool isKeyword(int32_t type) { return type >= KwVersion && type <= KwBuBoRel; }

}  // namespace dbc

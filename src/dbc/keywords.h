#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "common/keyword_slots.h"
#include "dbc/token_type.h"

namespace dbc {

// The keyword table, in its order.
inline constexpr std::pair<std::string_view, int32_t> kKeywords[] = {
    {"VERSION", KwVersion},
    {"BU_", KwBu},
    {"BO_", KwBo},
    {"SG_", KwSg},
    {"SIG_VALTYPE_", KwSigValtype},
    {"BO_TX_BU_", KwBoTxBu},
    {"VAL_TABLE_", KwValTable},
    {"NS_", KwNs},
    {"BS_", KwBs},
    {"EV_", KwEv},
    {"ENVVAR_DATA_", KwEnvvarData},
    {"VAL_", KwVal},
    {"CM_", KwCm},
    {"BA_DEF_", KwBaDef},
    {"BA_DEF_REL_", KwBaDefRel},
    {"BA_DEF_DEF_", KwBaDefDef},
    {"BA_DEF_DEF_REL_", KwBaDefDefRel},
    {"BA_", KwBa},
    {"BA_REL_", KwBaRel},
    {"SIG_GROUP_", KwSigGroup},
    {"CAT_DEF_", KwCatDef},
    {"CAT_", KwCat},
    {"SGTYPE_", KwSgtype},
    {"INT", KwInt},
    {"HEX", KwHex},
    {"FLOAT", KwFloat},
    {"STRING", KwString},
    {"ENUM", KwEnum},
    {"SG_MUL_VAL_", KwSgMulVal},
    {"BU_SG_REL_", KwBuSgRel},
    {"BU_EV_REL_", KwBuEvRel},
    {"BU_BO_REL_", KwBuBoRel},
};

// The lexer looks up only words that begin with an upper-case letter or '_'.
static_assert([] {
    for (const auto& [word, type] : kKeywords) {
        if (!((word.front() >= 'A' && word.front() <= 'Z') || word.front() == '_')) return false;
    }
    return true;
}());

// One probe per word; the seed gives every keyword a slot of its own.
inline constexpr keyword_slots::SlotTable<7> kKeywordSlots(kKeywords, 0xeea6c16b83d5bed3u);

}  // namespace dbc

#pragma once

#include <string>

#include "common/scanner.h"
#include "common/start_class.h"
#include "dbc/keywords.h"
#include "dbc/token_type.h"

namespace dbc {

// Words, numbers and strings as Scanner reads them: a DBC text has no
// hexadecimal numbers and converts no string.
class Lexer : public Scanner<Lexer> {
public:
    Lexer(std::string content, std::string filename);

private:
    friend Scanner<Lexer>;
    static constexpr lexing::TokenTypes kTypes{Plus, Minus, EndOfFile, Unknown};
    static constexpr const auto& kKeywordSlots = dbc::kKeywordSlots;
};

}  // namespace dbc

extern template void Scanner<dbc::Lexer>::scan(Token&);

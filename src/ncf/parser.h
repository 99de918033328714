#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/parser_base.h"
#include "ncf/lexer.h"
#include "ncf/model.h"

namespace ncf {

// Recursive-descent reader of one node capability file: one token of
// lookahead, no backtracking and no skipping. Every problem is a diagnostic
// and the rule goes on with its next step. Grammar rules carry the snake_case
// names that the trace prints; the camelCase helpers read parts of a rule and
// print no trace.
class NcfParser : public TokenParser<Lexer> {
public:
    NcfParser(std::string filename, std::string content, OnInterrupt onInterrupt = nullptr);

    NcfFile parse();

    // The readers every rule is built on. expect consumes only the expected
    // token; the other three consume one token whatever it is.
    void expect(int32_t type, std::string_view text);
    std::string parseString();
    int32_t parseInteger();
    double parseNumber();

private:
    // A name is the current token's text, whatever its type; it goes
    // straight from the token into its member.
    template <class Text>
    void takeText(Text& into) {
        into = current_token.text;
        advance();
    }
    // parseString into a member.
    template <class Text>
    void parseString(Text& into) {
        if (!at(String)) addError("Expected string literal");
        takeText(into);
    }
    // keyword "=" of a mandatory entry; of an optional one, only when present.
    void expectAssign(int32_t keyword, std::string_view text) {
        expect(keyword, text);
        expect(Equals, "=");
    }
    bool acceptAssign(int32_t keyword) {
        if (!accept(keyword)) return false;
        expect(Equals, "=");
        return true;
    }
    void expectEnd() { expect(Semicolon, ";"); }
    void reportFound(std::string_view expected);
    // Integer ("," Integer)...
    void appendIntegers(std::vector<int32_t>& out);

    // gather appends a rule's result to a buffer. emplace_back builds the
    // element from a Built, whose conversion returns the rule's value
    // straight into the element's place instead of moving it there. The
    // rule runs while the buffer may be growing, so it must not gather into
    // the same buffer: lists of one kind never nest.
    template <class Rule>
    struct Built {
        Rule rule;
        operator std::invoke_result_t<Rule&>() { return rule(); }
    };
    template <class T, class Rule>
    static void gather(std::vector<T>& buffer, Rule rule) {
        buffer.emplace_back(Built<Rule>{rule});
    }

    // File.
    NcfFile ncf_file();
    std::string language_version();

    // Node, general section and bit rate.
    NcfNodeDef node_definition();
    NcfGeneralDef general_definition();
    std::optional<bool> wakeUpSignal();
    NcfBitrateDefinition bitrate_definition();
    double kbps();

    // Diagnostic section.
    NcfDiagnosticDef diagnostic_definition();
    double numberInMs();

    // Frames and signals.
    std::vector<NcfSingleFrame> frame_definition();
    NcfSingleFrame single_frame();
    NcfFrameProperties frame_properties();
    int32_t integerInMs();
    std::vector<NcfSignalDef> signal_definition();
    NcfSignalDef signal_entry();
    NcfSignalProperties signal_properties();
    void initValue(NcfInitValue& value);

    // Encodings, status management and free text.
    std::vector<NcfEncodingEntry> encoding_definition();
    NcfEncodingEntry encoding_entry();
    NcfEncodingValue encoding_value();
    void logicalValue(NcfLogicalValue& logical);
    void physicalRange(NcfPhysicalRange& range);
    NcfStatusManagement status_management();
    std::string free_text();

    std::vector<NcfNodeDef> nodes_;
    std::vector<NcfSingleFrame> frames_;
    std::vector<NcfSignalDef> signals_;
    std::vector<NcfEncodingEntry> encodings_;
    std::vector<NcfEncodingValue> values_;
    std::vector<int32_t> integers_;
    std::vector<double> rates_;
    std::vector<std::string> names_;
};

}  // namespace ncf

// A trace only prints: with it on, a parse gives the same document, the same
// diagnostics in the same order and at the same positions, and leaves the
// lexer at the same place (a second parse goes on from there). Each input is
// parsed traced and untraced and the results compared.

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ncf/parser.h"

using namespace ncf;

namespace {

struct Outcome {
    NcfFile first, second;
    std::vector<Diagnostic> firstDiagnostics, secondDiagnostics;
};

Outcome parseWith(const std::string& text, bool traced) {
    NcfParser parser("f.ncf", text.empty() ? std::string(" ") : text);
    parser.set_trace(traced);
    // The trace lines go to a buffer that is dropped.
    std::ostringstream trace;
    std::streambuf* standardOutput = std::cout.rdbuf(trace.rdbuf());
    Outcome out;
    out.first = parser.parse();
    out.firstDiagnostics = parser.get_diagnostics();
    out.second = parser.parse();
    out.secondDiagnostics = parser.get_diagnostics();
    std::cout.rdbuf(standardOutput);
    return out;
}

std::string describe(const std::vector<Diagnostic>& list) {
    std::string out;
    for (const Diagnostic& d : list) {
        out += std::to_string(d.line) + ":" + std::to_string(d.column) + " " + d.message + " [" + d.file + "]\n";
    }
    return out;
}

void expectSameTracedAndUntraced(const std::string& text) {
    Outcome traced = parseWith(text, true);
    Outcome untraced = parseWith(text, false);
    EXPECT_TRUE(traced.first == untraced.first) << text;
    EXPECT_TRUE(traced.second == untraced.second) << text;
    EXPECT_EQ(describe(traced.firstDiagnostics), describe(untraced.firstDiagnostics)) << text;
    EXPECT_EQ(describe(traced.secondDiagnostics), describe(untraced.secondDiagnostics)) << text;
}

const char* const kHeader = "node_capability_file;\nLIN_language_version = \"2.1\";\n";

std::string node(const std::string& signalLines, const std::string& encodingLines) {
    return std::string(kHeader) +
           "node N {\n  general { LIN_protocol_version = \"2.1\"; supplier = 1; function = 2; variant = 3;\n"
           "    bitrate = 19.2 kbps; }\n  diagnostic { NAD = 1; }\n  frames {\n    publish F {\n      length = 8;\n"
           "      signals {\n" +
           signalLines + "      }\n    }\n  }\n  encoding {\n" + encodingLines +
           "  }\n  status_management { response_error = S0; }\n}\n";
}

const std::string kSignals =
    "        S0 { size = 2; init_value = 0; offset = 0; E0; }\n"
    "        S1 { init_value = { 0, 1, -2 }; size = 16; offset = 2; }\n"
    "        S2 {\tsize=8;offset = +4 ; init_value = 7 ;E1;}\n"
    "        S3 { offset = 0; }\n"
    "        S4 { }\n";
const std::string kEncodings =
    "    E0 {\n      logical_value, 0, \"off\";\n      logical_value, 1, \"on\";\n"
    "      physical_value, 2, 250, 0.5, -40, \"degC\";\n    }\n"
    "    E1 { physical_value, 0, 10, 1, 0; bcd_value; ascii_value; logical_value, 3; }\n"
    "    E2 { }\n";

// Pieces that break the plain shapes: comments, escapes, other bytes, number
// shapes, keywords in odd places, missing and doubled punctuation, line ends.
const char* const kPieces[] = {
    " ", "\t", "\n", "\r\n", "\r", ";", ",", "{", "}", "=", "//c\n", "/* c */", "/*\n*/", "/", "\"", "\"s\"",
    "\"a\\\"b\"", "\"\xE9\"", "\"x\ny\"", "\xE9", "\x80", "0", "7", "-3", "+5", "-", "+", ".", ".5", "-.5", "1.",
    "1.5", "1e5", "1E", "2e+3", "0x1F", "0X", "12ab", "2147483648", "-2147483649", "99999999999", "size",
    "init_value", "offset", "logical_value", "physical_value", "bcd_value", "ascii_value", "node", "signals",
    "encoding", "Name", "_n9", "x", "{ 1, 2 }", "{ }", "{ 1 2 }"};

TEST(NcfTracing, PlainShapesParseAlike) {
    expectSameTracedAndUntraced(node(kSignals, kEncodings));
    expectSameTracedAndUntraced(node("", ""));
}

TEST(NcfTracing, EveryCutOfThePlainShapesParsesAlike) {
    std::string text = node(kSignals, kEncodings);
    for (size_t end = 0; end <= text.size(); ++end) expectSameTracedAndUntraced(text.substr(0, end));
}

TEST(NcfTracing, MutatedEntriesParseAlike) {
    const std::string base = node(kSignals, kEncodings);
    // Edits land inside the signal and encoding entries.
    const size_t from = base.find("signals {"), to = base.find("status_management");
    std::mt19937 rng(20261218);
    for (int round = 0; round < 4000; ++round) {
        std::string text = base;
        int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            size_t at = from + rng() % (to - from);
            std::string piece = kPieces[rng() % std::size(kPieces)];
            switch (rng() % 3) {
                case 0: text.insert(at, piece); break;
                case 1: text.erase(at, 1 + rng() % 6); break;
                default: text.replace(at, 1 + rng() % 3, piece); break;
            }
        }
        expectSameTracedAndUntraced(text);
        if (HasFailure()) break;
    }
}

// A NUL byte and numbers that the end of input cuts, inside an entry and as
// its last bytes.
TEST(NcfTracing, NulBytesAndCutNumbersParseAlike) {
    const std::string base = node(kSignals, kEncodings);
    for (std::string piece : {std::string("\0", 1), std::string("1\0", 2), std::string("-"), std::string("1.")}) {
        for (const char* after : {"logical_value, 1", "size = ", "init_value = {"}) {
            size_t at = base.find(after) + std::string(after).size();
            expectSameTracedAndUntraced(base.substr(0, at) + piece + base.substr(at));
            expectSameTracedAndUntraced(base.substr(0, at) + piece);
        }
    }
}

}  // namespace

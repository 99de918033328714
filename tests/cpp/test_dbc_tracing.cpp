/*
 * Checks that turning on the DBC parser's trace changes only what reaches standard output. Each
 * text is parsed twice, traced and untraced, with std::cout captured into a string. The two runs
 * must give equal documents and the same diagnostics, compared as text lines with severity, file,
 * line, column and message, and only the traced run may print. Parameterised suites wrap single
 * signal lines or single statements in a fixed message context, and a last test puts every prefix
 * and many one-byte edits of a small file through the same comparison.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "dbc/parser.h"

using dbc::DbcParser;

// Tracing only prints: traced and untraced, every text gives the same
// document and the same diagnostics at the same positions.
namespace {

// What one parse yields: the document, the diagnostics read after parsing, and whatever was
// printed to std::cout meanwhile.
struct Result {
    dbc::DbcFile file;
    std::vector<Diagnostic> diagnostics;
    std::string trace;
};

// std::cout's buffer is swapped for a string stream only around parse(), so trace output lands in
// result.trace and gtest output outside that window is untouched. The file name "t.dbc" is the
// same in both runs, so it cannot make their diagnostics differ.
Result parse(const std::string& text, bool trace) {
    DbcParser parser("t.dbc", text);
    parser.set_trace(trace);
    std::streambuf* saved = std::cout.rdbuf();
    std::ostringstream printed;
    std::cout.rdbuf(printed.rdbuf());
    // Diagnostics and trace start empty here and are filled only after the stream is restored.
    Result result{parser.parse(), {}, {}};
    // Restored before anything else runs, so later prints, assertion messages included, reach the
    // real console again.
    std::cout.rdbuf(saved);
    result.diagnostics = parser.get_diagnostics();
    result.trace = printed.str();
    return result;
}

// Writes one line per diagnostic as "severity file line:column message", with severity as its
// integer value. A mismatch then shows as a readable string diff, and positions are compared along
// with the messages.
std::string describe(const std::vector<Diagnostic>& diagnostics) {
    std::ostringstream out;
    for (const Diagnostic& d : diagnostics) {
        out << static_cast<int>(d.severity) << ' ' << d.file << ' ' << d.line << ':' << d.column << ' ' << d.message
            << '\n';
    }
    return out.str();
}

// Because the ASSERTs sit in a helper, a failure returns only from this function, so a calling
// loop goes on with its next text. Each failure message carries the text that caused it.
void expectSameBothWays(const std::string& text) {
    const Result untraced = parse(text, false);
    const Result traced = parse(text, true);
    // Silence when untraced and some output when traced show that set_trace reached the parser and
    // that the capture worked.
    ASSERT_TRUE(untraced.trace.empty() && !traced.trace.empty()) << "text: " << text;
    // Compares whole documents with DbcFile's operator==.
    ASSERT_TRUE(untraced.file == traced.file) << "text: " << text;
    ASSERT_EQ(describe(untraced.diagnostics), describe(traced.diagnostics)) << "text: " << text;
}

class SignalLine : public ::testing::TestWithParam<const char*> {};

// A value that has its own line breaks or stops mid-statement is still followed by the same fixed
// tail.
TEST_P(SignalLine, ReadsTheSameTracedOrNot) {
    // Each line stands between a message header and a later message, so a
    // wrong position after the line shows too.
    expectSameBothWays(std::string("BO_ 100 M1: 8 ECU1\n") + GetParam() + "\nBO_ 200 M2: 8 ECU2\n" +
                       " SG_ After : 0|8@1+ (1,0) [0|255] \"\" ECU3\nCM_ \"done\";\n");
}

// Each value is a raw string without a trailing newline. Several carry their own line breaks,
// carriage returns or bytes above 0x7F, or stop before the line is complete, so both runs must
// also agree on the diagnostics these produce.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SignalLine,
    ::testing::Values(
        // Indicators, names and keywords.
        " SG_ S : 0|8@1+ (1,0) [0|255] \"km/h\" A,B", " SG_ S M : 0|8@1+ (1,0) [0|1] \"\" A",
        " SG_ S m3 : 8|8@1+ (1,0) [0|1] \"\" A", " SG_ S m12M : 8|8@1+ (1,0) [0|1] \"\" A",
        " SG_ S m 3 : 8|8@1+ (1,0) [0|1] \"\" A", " SG_ S mx : 8|8@1+ (1,0) [0|1] \"\" A",
        " SG_ S M3 : 8|8@1+ (1,0) [0|1] \"\" A", " SG_ INT : 0|8@1+ (1,0) [0|1] \"\" A",
        " SG_ S_ALL_UPPER : 0|8@1+ (1,0) [0|1] \"\" VECTOR__XXX", " SG_ S : 0|8@1+ (1,0) [0|1] \"\" BO_",
        " SG_ _s9 : 0|8@1+ (1,0) [0|1] \"\" A", " SG_ 9s : 0|8@1+ (1,0) [0|1] \"\" A",
        " SG_ S\xe4 : 0|8@1+ (1,0) [0|1] \"\" A", " SG_ S : 0|8@1+ (1,0) [0|1] \"\" A\xe4",
        // Numbers: signs, fractions, exponents, long and out-of-range texts.
        " SG_ S : 0|8@0- (0.03125,-40) [-40|215.96875] \"degC\" A",
        " SG_ S : -1|-8@-1+ (+1,+0) [-0.5|.5] \"\" A", " SG_ S : 0|8@1+ (1e-05,1E3) [0|2.5e+2] \"\" A",
        " SG_ S : 0|8@1+ (1e,0) [0|1] \"\" A", " SG_ S : 0|8@1+ (1.,0.) [0|1] \"\" A",
        " SG_ S : 0|8@1+ (1.5.5,0) [0|1] \"\" A", " SG_ S : 0|8@1+ (0.1234567890123456789,0) [0|1] \"\" A",
        " SG_ S : 0|8@1+ (1,0) [0|18446744073709551615] \"\" A", " SG_ S : 0|8@1+ (1e999,0) [0|1] \"\" A",
        " SG_ S : 4294967304|99999999999999999999@1+ (1,0) [0|1] \"\" A",
        " SG_ S : 123456789012345678|8@1+ (1,0) [0|1] \"\" A", " SG_ S : 1.5|8@1+ (1,0) [0|1] \"\" A",
        " SG_ S : 1e3|8@1+ (1,0) [0|1] \"\" A", " SG_ S : 0x10|8@1+ (1,0) [0|1] \"\" A",
        " SG_ S : 0|8@1 (1,0) [0|1] \"\" A", " SG_ S : 0|8@1+5 (1,0) [0|1] \"\" A",
        " SG_ S : 0|8@1 + (1,0) [0|1] \"\" A", " SG_ S : 0|8@1+. (1,0) [0|1] \"\" A",
        // Separators: tabs, CRLF, comments, lines split anywhere.
        "\tSG_\tS\t:\t0|8@1+\t(1,0)\t[0|1]\t\"\"\tA,\tB", " SG_ S : 0|8@1+ (1,0) [0|1] \"\" A\r",
        " SG_ S : 0|8@1+ (1,0) [0|1] \"\"\r\n A", " SG_ S : 0|8@1+ (1,0)\r [0|1] \"\" A",
        " SG_ S : 0|8@1+ /* c */ (1,0) [0|1] \"\" A", " SG_ S : 0|8@1+ (1,0) [0|1] \"\" A // c",
        " SG_ S : 0|8@1+ (1,0) [0|1] \"\" A/*x*/,B", " SG_ S :\n 0|8@1+ (1,0)\n [0|1] \"\" A",
        // Units: escapes, line breaks, missing or unterminated.
        " SG_ S : 0|8@1+ (1,0) [0|1] \"a\\\"b\" A", " SG_ S : 0|8@1+ (1,0) [0|1] \"a\nb\" A",
        " SG_ S : 0|8@1+ (1,0) [0|1] A,B", " SG_ S : 0|8@1+ (1,0) [0|1]", " SG_ S : 0|8@1+ (1,0) [0|1] \"\"",
        " SG_ S : 0|8@1+ (1,0) [0|1] \"\"\"\" A", " SG_ S : 0|8@1+ (1,0) [0|1] \"\xe4\" A",
        // Receivers: spacing, empty items, commas on later lines, odd items.
        " SG_ S : 0|8@1+ (1,0) [0|1] \"\" A , B ,C", " SG_ S : 0|8@1+ (1,0) [0|1] \"\" A,,B",
        " SG_ S : 0|8@1+ (1,0) [0|1] \"\" A,\n B", " SG_ S : 0|8@1+ (1,0) [0|1] \"\" A\n ,B",
        " SG_ S : 0|8@1+ (1,0) [0|1] \"\" A,", " SG_ S : 0|8@1+ (1,0) [0|1] \"\" A,5,B",
        " SG_ S : 0|8@1+ (1,0) [0|1] \"\" A,\"x\"", " SG_ S : 0|8@1+ (1,0) [0|1] \"\" A B",
        " SG_ S : 0|8@1+ (1,0) [0|1] \"\" ,A", " SG_ S : 0|8@1+ (1,0) [0|1] \"\" A,SG_",
        // Lines in a row, and what may follow a line.
        " SG_ S1 : 0|8@1+ (1,0) [0|1] \"\" A\n SG_ S2 : 8|8@1+ (1,0) [0|1] \"\" B",
        " SG_ S1 : 0|8@1+ (1,0) [0|1] \"\" A \t\r\n\tSG_ S2 : 8|8@1+ (1,0) [0|1] \"\" B",
        " SG_ S1 : 0|8@1+ (1,0) [0|1] \"u\"\nSG_ S2 : 8|8@1+ (1,0) [0|1]\n  SG_ S3 :",
        " SG_ S1 : 0|8@1+ (1,0) [0|1] \"\" A\n\n SG_ S2 : 8|8@1+ (1,0) [0|1] \"\" B",
        " SG_ S1 : 0|8@1+ (1,0) [0|1] \"\" A\n SG_S2 : 8|8@1+ (1,0) [0|1] \"\" B",
        " SG_ S1 : 0|8@1+ (1,0) [0|1] \"\" A\n SG_MUL_VAL_ 100 S1 S2 1-1;",
        " SG_ S1 : 0|8@1+ (1,0) [0|1] \"\" A\n SG_\xe4 : 8|8@1+ (1,0) [0|1] \"\" B",
        " SG_ S1 : 0|8@1+ (1,0) [0|1] \"\" A\n SG_:8|8@1+ (1,0) [0|1] \"\" B",
        " SG_ S1 : 0|8@1+ (1,0) [0|1] \"\" A\n SG_",
        // Signal lines apart, or lines that only look like signal lines.
        " SG_ S1 : 0|8@1+ (1,0) [0|1] \"\" A\n// c\n\n SG_ S2 : 8|8@1+ (1,0) [0|1] \"\" B",
        " SG_ S1 : 0|8@1+ (1,0) [0|1] \"\" A /*\n SG_ in\n SG_ comment */\n SG_ S2 : 8|8@1+ (1,0) [0|1] \"\" B",
        " SG_ S1 : 0|8@1+ (1,0) [0|1] \"a\n SG_ in\n SG_ unit\" A\n SG_ S2 : 8|8@1+ (1,0) [0|1] \"\" B"));

// The same check for statements other than signal lines, each placed after one message header.
class StatementLine : public ::testing::TestWithParam<const char*> {};

// The trailing CM_ BO_ 7 comment must come out the same in both runs, so a statement that consumes
// too much or too little input in only one of them changes the document.
TEST_P(StatementLine, ReadsTheSameTracedOrNot) {
    expectSameBothWays(std::string("BO_ 100 M1: 8 ECU1\n") + GetParam() + "\nCM_ BO_ 7 \"after\";\n");
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, StatementLine,
    ::testing::Values(
        // Comments: every selector, missing parts, odd texts and ends.
        "CM_ \"file\";", "CM_ BU_ Node \"n\";", "CM_ EV_ Var \"v\";", "CM_ BO_ 2364540158 \"m\";",
        "CM_ SG_ 100 Sig \"s\";", "CM_ SG_ 100 \"no name\";", "CM_ BU_ \"no name\";", "CM_ BO_ \"no id\";",
        "CM_ BO_ -1 \"signed\";", "CM_ BO_ 4294967297 \"wide\";", "CM_ BO_ 1.5 \"float\";",
        "CM_ BO_ 99999999999999999999 \"too wide\";", "CM_ SG_ 100 Sig \"two\nlines\";",
        "CM_ SG_ 100 Sig \"a \\\"quote\\\"\";", "CM_ SG_ 100 Sig \"s\"", "CM_ SG_ 100 Sig \"s\" ;;",
        "CM_ SG_ 100 Sig;", "CM_ XX_ 100 \"s\";", "CM_ 100 \"s\";", "CM_ SG_ 100 BO_ \"s\";",
        "CM_ BO_ 100 \"unterminated;", "CM_\tSG_\t100\tSig\t\"s\"\t;", "CM_ SG_ 100 Sig \"s\"; // c",
        "CM_ BO_ 100 \"s\"; CM_ BO_ 101 \"t\";",
        // Attribute values: selectors, number and text values, missing parts.
        "BA_ \"A\" 1;", "BA_ \"A\" \"text\";", "BA_ \"A\" BO_ 100 20;", "BA_ \"A\" SG_ 100 Sig -1.5e3;",
        "BA_ \"A\" BU_ Node \"x\";", "BA_ \"A\" EV_ Var 0x10;", "BA_ \"A\" BO_ 100;", "BA_ \"A\" BO_ 100 20",
        "BA_ \"A\" BO_ 100 Name;", "BA_ \"A\" 1e999;", "BA_ \"A\" .5;", "BA_ \"A\" -.5;", "BA_ 1;",
        "BA_ \"A\" XX_ 100 1;", "BA_ \"A\" SG_ 100 1;", "BA_ \"A\" BO_ +100 1;", "BA_ \"A\" BO_ 100 1 2;",
        // Value tables: signal and named tables, values and descriptions.
        "VAL_ 100 Sig 0 \"Off\" 1 \"On\" ;", "VAL_ Table 0 \"a\" -1 \"b\";", "VAL_ 100 Sig ;",
        "VAL_ 100 Sig 0 1 2 \"two\" ;", "VAL_ 100 Sig 0.5 \"half\" 1e2 \"hundred\" ;", "VAL_ 100 0 \"x\" ;",
        "VAL_ 100 Sig 0 \"Off\" 1 \"On\"", "VAL_ 100 Sig 0 \"a\\\"b\" ;", "VAL_ 100 Sig 0 \"a\nb\" ;",
        "VAL_ 100 Sig 1e999 \"big\" ;", "VAL_ 100 Sig x \"y\" ;", "VAL_ 4294967396 Sig 0 \"wide\" ;",
        "VAL_ 100 INT 0 \"kw\" ;", "VAL_ ;", "VAL_ 100 Sig 0 \"Off\" ;VAL_ 101 Sig 0 \"Off\" ;"));

// Every cut (empty content would name a file) and many single-byte changes of a message, which between them
// stop each step of the line at each possible place.
TEST(SignalLines, CutsAndChangesReadTheSameTracedOrNot) {
    // A message, two signal lines (one with a multiplexer indicator, one with byte order 0, a
    // minus sign and a fractional factor), and a comment, an attribute value and a value table
    // that refer back to the message.
    const std::string text =
        "BO_ 2364540158 EEC1: 8 Engine\n"
        " SG_ Speed m2M : 24|16@1+ (0.125,-0.5) [0|8031.875] \"rpm\" Gateway,Dash\n"
        " SG_ Torque : 7|8@0- (1e-1,-125) [-125|125] \"%\" Gateway\n"
        "CM_ SG_ 2364540158 Speed \"s\";\n"
        "BA_ \"GenMsgCycleTime\" BO_ 2364540158 100;\n"
        "VAL_ 2364540158 Speed 0 \"Off\" 1.5 \"On\" ;\n";
    // Sixteen bytes, each a separator, a number character or a mark of the format. Putting one of
    // them in place of a single byte moves a token boundary or breaks a token.
    const char replacements[] = {' ', '\n', '\t', '"', ',', ':', '|', '@', '+', '-', '.', 'e', '0', 'M', '\\', '/'};
    // Prefixes of 1 to text.size() bytes, so the last cut is the whole text.
    for (size_t cut = 1; cut <= text.size(); ++cut) expectSameBothWays(text.substr(0, cut));
    // For an n-byte text this makes 16n edited copies, which with the prefixes gives 17n texts,
    // each parsed twice.
    for (size_t at = 0; at < text.size(); ++at) {
        for (char c : replacements) {
            std::string changed = text;
            // When c equals the byte already there, the copy is just the unchanged text again.
            changed[at] = c;
            expectSameBothWays(changed);
        }
    }
}

}  // namespace

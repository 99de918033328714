/*
 * Checks how DbcParser stores the BS_ baud rate and the two bit-timing values. Each keeps only its
 * low 32 bits, a missing value stays 0, and the number of diagnostics is checked for each case.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "dbc/parser.h"

using dbc::DbcParser;

namespace {

// The bit-timing values are kept in the document but never reach Python.
struct BitTimingCase {
    const char* text;
    uint32_t baudrate;
    int32_t btr1;
    int32_t btr2;
    size_t diagnostics;
};

void PrintTo(const BitTimingCase& c, std::ostream* os) { *os << c.text; }

class BitTiming : public ::testing::TestWithParam<BitTimingCase> {};

TEST_P(BitTiming, StoresLow32Bits) {
    const auto& c = GetParam();
    DbcParser parser("", c.text);
    dbc::DbcFile file = parser.parse();
    EXPECT_EQ(file.baudrate, c.baudrate);
    EXPECT_EQ(file.btr1, c.btr1);
    EXPECT_EQ(file.btr2, c.btr2);
    EXPECT_EQ(parser.get_diagnostics().size(), c.diagnostics);
}

// Worked cases: "-1" wraps to 4294967295. 4294967297 is 2^32 + 1, so it is stored as 1. 4294967295
// and -4294967297 both reduce to -1 as int32. The 21-digit baud rate exceeds 64 bits, so it gives
// 0 and one diagnostic.
INSTANTIATE_TEST_SUITE_P(
    Cases, BitTiming,
    ::testing::Values(BitTimingCase{"BS_: 500 : 12,34", 500, 12, 34, 0}, BitTimingCase{"BS_:", 0, 0, 0, 0},
                      BitTimingCase{"BS_: -1 : 0,0", 4294967295u, 0, 0, 0},
                      BitTimingCase{"BS_: 4294967297 : 4294967295,-4294967297", 1, -1, -1, 0},
                      BitTimingCase{"BS_: 123456789012345678901 : 1,2", 0, 1, 2, 1},
                      BitTimingCase{"BS_: 500 : ,7", 500, 0, 7, 0},
                      BitTimingCase{"BS_: 500 BU_: A", 500, 0, 0, 2}));

}  // namespace

#pragma once

// Where the scanners and readers are inlined, and why.
//
// A scan's common path is inlined into its caller (BUSPARSERS_INLINE); its
// rarer paths stay out of line (BUSPARSERS_NOINLINE), so that the common one
// saves and restores no registers for them. That is why these stay out of
// line although each is called from one place: the number readers after the
// whole digits, the keyword lookup, the rest of a word from a byte of 0x80
// or above (the locale's classification is a call), an unterminated string's diagnostic,
// the full number conversions behind the values a scan decides alone, and
// TokenParser::advance (one copy of the scan per parser; inlined into every
// rule it would crowd the rules' registers). For the same reason the
// first-byte table is a copy inside the lexer state (read through the state's
// own pointer it needs no register of its own), and emit works out every
// value before its first store (a store into the token could change the
// input's pointer, as far as the compiler knows).
//
// These choices go stale silently as the code and the compiler change:
// measure any change to them, never guess. Build a small driver that parses
// the benchmark texts (`python3 bench/generate.py`: 5 MB of DBC, 4 MB of NCF)
// against a Release build of the cores (IPO on), with `parse()` called from a
// noinline function `run`, and count the instructions inside it:
//   valgrind --tool=callgrind --toggle-collect='run*' ./driver dbc bench.dbc
// The same driver on the tree before and after the change; a count more than
// 1 % higher is a regression.
#if defined(__GNUC__)
#define BUSPARSERS_INLINE inline __attribute__((always_inline))
#define BUSPARSERS_NOINLINE __attribute__((noinline))
#define BUSPARSERS_UNREACHABLE() __builtin_unreachable()
#else
#include <cstdlib>
#define BUSPARSERS_INLINE inline
#define BUSPARSERS_NOINLINE
#define BUSPARSERS_UNREACHABLE() std::abort()
#endif

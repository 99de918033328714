#pragma once

// A scan's common path is inlined into its caller; its rarer paths stay out
// of line, so that the common one saves no registers for them.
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

#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

// A format's keyword table as slots, found in one probe: every keyword has a
// slot of its own, picked from its first and last bytes and its length, and
// a word is a keyword only if it equals the one keyword in its slot. The
// table is built at compile time, which checks that no two keywords share a
// slot (a table that fails is given another seed) and that no keyword ends
// in a digit: the lexers look up no word that does.
namespace keyword_slots {

using Keyword = std::pair<std::string_view, int32_t>;

inline constexpr size_t kShortest = 2;
inline constexpr size_t kLongest = 24;

// A word's bytes as three numbers: its first and last eight (four for words
// under eight bytes, bytes 0, 1 and the last under four), and the eight after
// the first eight for words over sixteen. Together they hold every byte.
struct Shape {
    uint64_t head = 0;
    uint64_t tail = 0;
    uint64_t middle = 0;
};

// Little-endian loads. At compile time byte by byte; at run time one load,
// which gives the same number on a little-endian host.
template <size_t kBytes>
constexpr uint64_t load(const char* p) {
    if (!std::is_constant_evaluated() && std::endian::native == std::endian::little) {
        uint64_t v = 0;
        std::memcpy(&v, p, kBytes);
        return v;
    }
    uint64_t v = 0;
    for (size_t i = kBytes; i-- > 0;) v = v << 8 | static_cast<unsigned char>(p[i]);
    return v;
}

// w holds n bytes, kShortest <= n <= kLongest; no load reaches past them.
constexpr Shape shapeOf(const char* w, size_t n) {
    if (n >= 8) return {load<8>(w), load<8>(w + n - 8), n > 16 ? load<8>(w + 8) : 0};
    if (n >= 4) return {load<4>(w), load<4>(w + n - 4), 0};
    auto b = [w](size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(w[i])); };
    return {b(0) | b(1) << 8 | b(n - 1) << 16, 0, 0};
}

template <unsigned kBits>
class SlotTable {
public:
    template <size_t N>
    consteval SlotTable(const Keyword (&keywords)[N], uint64_t seed) : seed_(seed) {
        for (const auto& [word, type] : keywords) {
            if (word.size() < kShortest || word.size() > kLongest) throw "keyword length outside the slots' range";
            if (word.back() >= '0' && word.back() <= '9') throw "a keyword that ends in a digit";
            Slot& slot = slots_[slotOf(shapeOf(word.data(), word.size()), word.size())];
            if (slot.size != 0) throw "two keywords share a slot: choose another seed";
            slot = {shapeOf(word.data(), word.size()), static_cast<uint32_t>(word.size()), type};
        }
    }

    // The word's keyword type, or fallback when it is no keyword.
    int32_t find(std::string_view word, int32_t fallback) const {
        const size_t n = word.size();
        if (n < kShortest || n > kLongest) return fallback;
        const Shape shape = shapeOf(word.data(), n);
        const Slot& slot = slots_[slotOf(shape, n)];
        if (slot.size != n || slot.shape.head != shape.head || slot.shape.tail != shape.tail ||
            slot.shape.middle != shape.middle) {
            return fallback;
        }
        return slot.type;
    }

private:
    struct Slot {
        Shape shape;
        uint32_t size = 0;
        int32_t type = 0;
    };

    constexpr size_t slotOf(const Shape& shape, size_t n) const {
        const uint64_t mixed = shape.head ^ (shape.tail * 0x9E3779B97F4A7C15u) ^ n;
        return static_cast<size_t>((mixed * seed_) >> (64 - kBits));
    }

    uint64_t seed_;
    std::array<Slot, size_t{1} << kBits> slots_{};
};

}  // namespace keyword_slots

// The key range: every one-character key lies in U+0400..U+047F, whose UTF-8
// form is the lead byte 0xD0 or 0xD1 and one continuation byte, so a key
// character's place in the range indexes a 128-entry table directly.
#pragma once

#include <bitset>
#include <cstddef>
#include <string_view>

namespace velmora {

constexpr char32_t kKeyRangeFirst = 0x400;
constexpr std::size_t kKeyRangeSize = 128;
using KeyRangeSet = std::bitset<kKeyRangeSize>;

inline bool inKeyRange(char32_t c) {
    return c >= kKeyRangeFirst && c < kKeyRangeFirst + kKeyRangeSize;
}

// The key letters that a letter without a key of its own is read as: ѝ and Ѝ
// as и and И (the grave only tells the pronoun apart), ѐ and Ѐ as е and Е
// followed by the grave, a stress mark like any other. Empty for every other
// character. Both the engine and the growth limit read them so.
inline std::u32string_view keyLettersOf(char32_t c) {
    switch (c) {
    case U'ѝ':
        return U"и";
    case U'Ѝ':
        return U"И";
    case U'ѐ':
        return U"е\u0300";
    case U'Ѐ':
        return U"Е\u0300";
    default:
        return {};
    }
}

} // namespace velmora

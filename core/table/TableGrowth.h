// How much text a table can make of one character. The entries apply one after
// another, each to what the ones before it inserted, so a table whose values
// hold letters that later values expand (А -> "ББ", Б -> "ВВ", ...) can turn
// one letter into megabytes: a profile received as a file must not be able to
// stop the program that way. Every conversion checks its table first
// (CyrillicToLatin does), and refuses one past the limit before converting.
#pragma once

#include "core/table/MappingTable.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace velmora {

// The most bytes (UTF-8) that one character of the text may become, at any
// step of a conversion. Every value of a profile holds at most 2047 bytes of
// its file, at most 6141 bytes of UTF-8 (2047 characters such as "…" or "№");
// twice that and more leaves room for letters in a value that later values
// convert. A table that multiplies values by values goes far past it.
constexpr std::size_t kMaxCharacterGrowth = 16 * 1024;

struct CharacterGrowth {
    // An upper bound of the bytes one character of the text can become at any
    // step (the largest over all characters), at least 2; saturates at
    // kSaturated.
    std::size_t bytes = 0;
    // The character that can become the most, as the text holds it: a key
    // letter, or ѐ, which is read as е and a grave.
    char32_t character = 0;
    // The entry whose value makes it grow: the one whose key is that
    // character or the letter it is read as.
    std::size_t entry = 0;

    static constexpr std::size_t kSaturated = std::size_t{1} << 50;
};

// The bound is exact for a table of one-letter keys: each character's text
// after every entry in application order, measured. For a two-letter key it
// assumes that every occurrence of either letter could be half of a match.
// So a text of n characters never becomes more than n * bytes bytes, nor does
// anything the engine builds on the way.
CharacterGrowth measureGrowth(const TMappingTable& table);

// The table can make more than kMaxCharacterGrowth bytes of one character.
// what() is a text in Bulgarian for the user (see growthErrorText).
class GrowthLimitError : public std::runtime_error {
public:
    GrowthLimitError(const TMappingTable& table, CharacterGrowth growth);
    const std::string& entryName() const { return m_entryName; }
    const std::string& key() const { return m_key; }
    std::size_t bytes() const { return m_bytes; }

private:
    std::string m_entryName;
    std::string m_key;
    std::size_t m_bytes;
};

// measureGrowth, throwing GrowthLimitError for a table past the limit.
CharacterGrowth checkGrowth(const TMappingTable& table);

} // namespace velmora

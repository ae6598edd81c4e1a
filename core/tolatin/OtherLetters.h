// The Cyrillic letters beyond the table's 60: ѝ and ѐ, which are read as
// key letters (core/table/KeyRange.h), and the letters of other Cyrillic
// alphabets, with ISO 9:1995's Latin letters for them where the option asks
// for them.
#pragma once

#include "core/table/KeyRange.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::cyrillic {

// A letter of U+0400..U+052F (the block's signs and combining marks are no
// letters).
bool isLetter(char32_t c);

// A Cyrillic letter that the table has no key for and that no rule takes for
// one of its letters (ѝ and ѐ are и and е): the table leaves it as it is.
bool isOutsideTable(char32_t c);

// ISO 9:1995's Latin text for a letter outside the table, or empty where the
// standard has no row for it.
std::u32string_view iso9(char32_t c);

// What a letter is converted as before the table: ѝ and ѐ as their key
// letters; with iso9, a letter outside the table as its ISO 9 text. Empty for
// every other character.
std::u32string_view takenAs(char32_t c, bool iso9);

// What each character of the key range is taken for before the table, the
// character itself where nothing else.
std::array<std::u32string, kKeyRangeSize> keyRangeAsTaken(bool iso9);

// ISO 9 letters past the key range (U+0480..U+052F) take a pass of their own
// before the table, for no key holds their Latin letters; the letters of the
// key range come in through the table's first substitution. Whether the text
// may hold one (by its lead byte):
bool mayHoldLettersBeyondKeys(std::string_view text);
// Appends the text with those letters written by ISO 9; bytes that are not
// UTF-8 stay.
void appendIso9BeyondKeys(std::string_view text, std::string& out);
// The bytes that pass adds to the text's length.
std::size_t iso9GrowthBeyondKeys(std::string_view text);

} // namespace velmora::cyrillic

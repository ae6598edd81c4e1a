// String search for the engine's replace-all stages: the leftmost,
// non-overlapping occurrences of a key, on UTF-8 bytes or on code points.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// Where key occurs in text from pos on, or npos.
std::size_t findKey(std::string_view text, std::string_view key, std::size_t pos);

// Appends text to out with every occurrence of key replaced by value.
void replaceAllAppend(std::string_view text, std::string_view key, std::string_view value,
                      std::string& out);
void replaceAllAppend(std::u32string_view text, std::u32string_view key, std::u32string_view value,
                      std::u32string& out);

} // namespace velmora

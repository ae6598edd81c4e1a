// Numbers as the word data file holds them: little-endian, read where they
// lie (one load on a little-endian machine, whatever their alignment) and
// appended to the bytes of a file being made.
#pragma once

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <type_traits>

namespace velmora {

template <typename T> T readLittleEndian(const unsigned char* bytes) {
    static_assert(std::is_integral_v<T>);
    unsigned char ordered[sizeof(T)];
    std::memcpy(ordered, bytes, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) {
        std::reverse(ordered, ordered + sizeof(T));
    }
    T value;
    std::memcpy(&value, ordered, sizeof(T));
    return value;
}

template <typename T> void appendLittleEndian(std::string& out, T value) {
    static_assert(std::is_integral_v<T>);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out += static_cast<char>((static_cast<std::make_unsigned_t<T>>(value) >> (8 * i)) & 0xFF);
    }
}

} // namespace velmora

// Windows-1251 text converted straight into Windows-1251 text. Where the
// table converts each character by itself and every character's conversion
// has Windows-1251 bytes, each input byte stands for one character and has
// one output, so one pass over the bytes does what decoding into UTF-8,
// converting and encoding back would do, with the same result.
#pragma once

#include "core/Engine.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class Cp1251Route {
public:
    // The route of a converter that follows the table alone (Rules::Table),
    // or nullopt when the converter looks at more than one character at a
    // time, or some character's conversion has no Windows-1251 form or is
    // longer than seven bytes.
    static std::optional<Cp1251Route> of(const Converter& converter);

    // Appends the conversion of Windows-1251 bytes to out, in Windows-1251.
    void convertAppend(std::string_view bytes, std::string& out) const;

private:
    Cp1251Route() = default;

    // Each byte's conversion, with its length in the last byte
    // (core/FastPath.h).
    std::array<std::uint64_t, 256> m_units{};
    std::size_t m_longest = 1;
    // ASCII bytes convert to themselves (no key is ASCII, but a value may
    // still be such that this fails).
    bool m_asciiUnchanged = true;
};

} // namespace velmora

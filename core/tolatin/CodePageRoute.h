// Text in a single-byte code page (Windows-1251, CP866) converted straight
// into text in the same code page. Where the table converts each character
// by itself and every character's conversion has bytes in the code page, each
// input byte stands for one character and has one output, so one pass over
// the bytes does what decoding into UTF-8, converting and encoding back would
// do, with the same result.
#pragma once

#include "core/text/CodePage.h"
#include "core/tolatin/CyrillicToLatin.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class CodePageRoute {
public:
    // The route of a converter for text in codePage, or nullopt when the
    // converter looks at more than one character at a time (a letter
    // combination in effect, or the official rules, which read whole words),
    // or some character's conversion has no form in the code page or is
    // longer than seven bytes.
    static std::optional<CodePageRoute> of(const CyrillicToLatin& converter,
                                           const CodePage& codePage);

    // Writes the conversion of the code page's bytes, in the code page, into a
    // buffer of outputBound(bytes.size()) bytes or more, which the caller can
    // reuse from piece to piece without clearing it. Gives the end of what it
    // wrote, and whether a byte's conversion holds a Cyrillic letter that the
    // table leaves as it is (see cyrillic::LeftLetters), so that the caller
    // knows when to look for such letters: Windows-1251 has a few dozen
    // (Ђ, Ѓ, Ё, Є, ...) beside the Bulgarian alphabet, CP866 a few.
    struct Written {
        char* end;
        bool leftLetters;
    };
    Written convert(std::string_view bytes, char* out) const;
    // Room for the conversion of n bytes, the reach of the last store too.
    std::size_t outputBound(std::size_t n) const { return n * m_longest + 8; }

private:
    CodePageRoute() = default;

    // The high bit of the length byte: a unit's length is at most seven.
    static constexpr std::uint64_t kLeftLetter =
        std::endian::native == std::endian::little ? std::uint64_t(1) << 63 : 0x80;

    // Each byte's conversion, with its length in the last byte
    // (core/kernels/UnitTable.h), and kLeftLetter in it where the conversion holds a
    // letter that the table leaves.
    std::array<std::uint64_t, 256> m_units{};
    std::size_t m_longest = 1;
};

} // namespace velmora

// The single-byte code pages of Bulgarian text: ASCII in the lower half, a
// table of our own for the upper one, so that text reads and writes the same
// on every system. One codec serves them all.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class CodePage {
public:
    // Windows-1251: Windows's code page for Cyrillic, and the encoding of
    // profile files. The one byte that it leaves unassigned, 0x98, maps to
    // U+0098 so that every byte round-trips.
    static const CodePage& windows1251();
    // CP866 (IBM866): the code page of a Bulgarian console (cmd's pipes
    // carry it) and of DOS. It assigns every byte.
    static const CodePage& cp866();

    // As messages name it: "Windows-1251", "CP866".
    std::string_view name() const { return m_name; }

    // Every byte decodes: the result is valid UTF-8.
    std::string toUtf8(std::string_view bytes) const;
    // The encoding of a UTF-8 text, or nullopt when some character has no
    // byte (or the text is not valid UTF-8); then *firstUnencodable, when
    // given, receives that character as UTF-8 text (the offending bytes for
    // invalid UTF-8).
    std::optional<std::string> fromUtf8(std::string_view text,
                                        std::string* firstUnencodable = nullptr) const;

    // Every code point of an upper half is below this.
    static constexpr char32_t kReverseLimit = 0x2600;
    using HighHalf = std::array<char32_t, 128>;

    // The code points of the bytes 0x80..0xFF.
    constexpr CodePage(std::string_view name, const HighHalf& highHalf)
        : m_name(name), m_highHalf(highHalf) {
        for (std::size_t i = 0; i < highHalf.size(); ++i) {
            m_reverse[highHalf[i]] = static_cast<std::uint8_t>(0x80 + i);
        }
    }

private:
    std::string_view m_name;
    HighHalf m_highHalf;
    // Code point -> byte for the upper half; 0 marks "no byte" (the byte 0
    // is ASCII and never looked up here).
    std::array<std::uint8_t, kReverseLimit> m_reverse{};
};

} // namespace velmora

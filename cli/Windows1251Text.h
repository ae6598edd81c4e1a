// Windows-1251 text on the command line: writing converted text in it, and
// telling a Windows-1251 file given as UTF-8 by its bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// A character of converted text that Windows-1251 has no byte for.
struct UnencodableCharacter {
    std::size_t offset; // in the UTF-8 text
    std::string character;
};

// Appends the Windows-1251 form of the UTF-8 text to out. When a character
// has no byte, appends the text before it and returns that character.
std::optional<UnencodableCharacter> appendAsCp1251(std::string_view utf8, std::string& out);

// Says whether a text read as UTF-8 is rather Windows-1251 Cyrillic, by its
// first kSampleSize bytes. In UTF-8 no two bytes from 0xC0 to 0xFF stand side
// by side (such a byte starts a sequence, and continuation bytes are below
// 0xC0), while in Windows-1251 those bytes are the Cyrillic letters and every
// word of two letters or more is a run of them. So the text looks like
// Windows-1251 when there is such a run and most of its bytes above 0x7F lie
// in runs; being in a run, it is never valid UTF-8.
class Cp1251Sniffer {
public:
    static constexpr std::size_t kSampleSize = 1 << 20;

    void feed(std::string_view bytes);
    bool looksLikeCp1251() const { return m_inRuns >= 2 && 2 * m_inRuns > m_high; }

private:
    std::size_t m_seen = 0;
    std::size_t m_high = 0;   // bytes from 0x80
    std::size_t m_inRuns = 0; // bytes from 0xC0 beside another one
    bool m_previousLetter = false;
    bool m_previousCounted = false;
};

} // namespace velmora

// Text in a single-byte code page (Windows-1251, CP866) on the command line:
// writing converted text in it, and telling such a text given as UTF-8 by
// its bytes.
#pragma once

#include "cli/Utf16Text.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class CodePage;

// A character of converted text that the code page has no byte for.
struct UnencodableCharacter {
    std::size_t offset; // in the UTF-8 text
    std::string character;
};

// Appends the code page's form of the UTF-8 text to out. When a character
// has no byte, appends the text before it and returns that character.
std::optional<UnencodableCharacter> appendInCodePage(const CodePage& codePage,
                                                     std::string_view utf8, std::string& out);

// Says whether a text read as UTF-8 is rather Cyrillic in Windows-1251 or in
// CP866 (what cmd pipes from a Bulgarian console), and in which, by its first
// kSampleSize bytes. Only the bytes that begin no well-formed UTF-8 sequence
// count as a code page's letters. In each code page every word of two letters
// or more is a run of its letter bytes (Windows-1251: 0xC0 to 0xFF; CP866:
// 0x80 to 0xAF and 0xE0 to 0xF1), while UTF-8 text, even with some of it
// broken, has almost none. So the text looks like a code page when there is
// such a run and most of its bytes from 0x80 lie in runs; where both fit,
// the one with more letters in runs, and Windows-1251 on a tie.
//
// UTF-16 text without a byte order mark is told apart first, by the high
// bytes of its characters: 0x00 for ASCII (a blank, a line end) and 0x04 for
// Cyrillic, each the second byte of a unit in UTF-16LE and the first in
// UTF-16BE, while a text in a code page or in UTF-8 has neither. Such a text
// looks like no code page, though its bytes may run like one's letters.
class CodePageSniffer {
public:
    static constexpr std::size_t kSampleSize = 1 << 20;

    void feed(std::string_view bytes);
    // The code page the text looks like, or nullptr.
    const CodePage* guess() const;
    // The byte order of the UTF-16 that the text looks like, or nullopt.
    std::optional<ByteOrder> utf16Guess() const;

private:
    static constexpr std::size_t kPages = 2;
    struct Runs {
        std::size_t inRuns = 0; // letter bytes beside another one
        bool previousLetter = false;
        bool previousCounted = false;
    };

    void takeStray(unsigned char byte);
    void takeOther(std::size_t highBytes);

    std::size_t m_seen = 0;
    // Bytes 0x00 and 0x04 at even and at odd offsets.
    std::array<std::size_t, 2> m_highBytes{};
    std::size_t m_high = 0; // bytes from 0x80
    std::array<Runs, kPages> m_runs{};
    // The start of a UTF-8 sequence that the last piece cut short.
    std::string m_cutShort;
};

} // namespace velmora

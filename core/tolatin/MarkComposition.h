// Letters written as a base letter and combining marks. A Cyrillic letter
// followed by combining marks is read as Unicode's canonical composition
// (NFC) reads it: the first mark of the run that is not blocked and composes
// with the letter is taken into it (и + U+0306 is й, е + U+0308 is ё); the
// other marks stay where they are. Marks are U+0300..U+036F (U+034F, which
// blocks, excepted); as in Unicode's stream-safe text, a letter looks at no
// more than 30 marks after it. The engine composes before anything else
// (core/tolatin/CyrillicToLatin.h).
#pragma once

#include "core/text/Utf8.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::cyrillic {

// The combining marks that stress marks and accents are written with.
inline bool isCombiningMark(char32_t c) {
    return c >= 0x300 && c <= 0x36F;
}

// Whether a combining mark's UTF-8 form (CC 80..BF or CD 80..AF) starts at p.
inline bool isMarkAt(const unsigned char* p, const unsigned char* end) {
    return p + 1 < end && utf8::isContinuation(p[1]) &&
           (p[0] == 0xCC || (p[0] == 0xCD && p[1] <= 0xAF));
}

// The composed letter of a letter and one mark, or 0.
char32_t composed(char32_t letter, char32_t mark);

// Whether the text may hold a letter and a mark that compose: whether it
// holds a mark at all.
bool mayCompose(std::string_view text);

// Appends the text with every such letter and mark composed. Bytes that are
// not UTF-8 pass through unchanged.
void appendComposed(std::string_view text, std::string& out);

// The largest cut at or before `cut` that does not part a letter from marks
// that may still compose with it, whatever follows the text.
std::size_t compositionSafeCut(std::string_view text, std::size_t cut);

} // namespace velmora::cyrillic

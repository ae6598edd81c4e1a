// Cyrillic as people really write it, beyond the table's 60 letters: ѝ and
// ѐ, letters written as a base letter and combining marks, and the letters
// of other Cyrillic alphabets, with ISO 9:1995's Latin letters for them.
// The engine (core/Engine.h) applies these rules; velmora-convert and the
// main window use the scan of what is left in Cyrillic.
#pragma once

#include "core/Utf8.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// A letter of U+0400..U+052F (the block's signs and combining marks are no
// letters).
bool isLetter(char32_t c);

// A Cyrillic letter that the table has no key for and that no rule takes for
// one of its letters (ѝ and ѐ are и and е): the table leaves it as it is.
bool isOutsideTable(char32_t c);

// ISO 9:1995's Latin text for a letter outside the table, or empty where the
// standard has no row for it.
std::u32string_view iso9(char32_t c);

// What a letter is converted as before the table: ѝ and Ѝ as и and И (the
// grave only tells the pronoun apart), ѐ and Ѐ as е and Е followed by the
// grave, a stress mark like any other; with iso9, a letter outside the table
// as its ISO 9 text. Empty for every other character.
std::u32string_view takenAs(char32_t c, bool iso9);

// ----------------------------------------------------- letters with marks
// A Cyrillic letter followed by combining marks is read as Unicode's
// canonical composition (NFC) reads it: the first mark of the run that is
// not blocked and composes with the letter is taken into it (и + U+0306 is
// й, е + U+0308 is ё); the other marks stay where they are. Marks are
// U+0300..U+036F (U+034F, which blocks, excepted); as in Unicode's
// stream-safe text, a letter looks at no more than 30 marks after it.

// The composed letter of a letter and one mark, or 0.
char32_t composed(char32_t letter, char32_t mark);

// Whether the text holds a byte from low to high: a quick look for the lead
// bytes of the characters these rules concern (marks start with 0xCC or
// 0xCD, letters beyond U+047F with 0xD2 to 0xD4), so that text without them
// takes the fast path alone.
bool holdsByteIn(std::string_view text, unsigned char low, unsigned char high);

// Whether the text may hold a letter and a mark that compose: whether it
// holds a mark at all.
bool mayCompose(std::string_view text);

// Appends the text with every such letter and mark composed. Bytes that are
// not UTF-8 pass through unchanged.
void appendComposed(std::string_view text, std::string& out);

// The largest cut at or before `cut` that does not part a letter from marks
// that may still compose with it, whatever follows the text.
std::size_t compositionSafeCut(std::string_view text, std::size_t cut);

// ---------------------------------------------------- letters left behind
// Hands the text (UTF-8) to piece in order, cut into pieces that are runs of
// letters outside the table (outside true) and the text between them, so
// that a window can mark the letters a reader of Latin letters cannot read.
void splitAtLettersOutsideTable(std::string_view text,
                                const std::function<void(std::string_view, bool outside)>& piece);

// The Cyrillic letters outside the table that a converted text holds, each
// with the line (from 1) where it first appears, in order of appearance.
class LeftLetters {
public:
    struct Letter {
        char32_t letter;
        std::size_t line;
    };

    // Takes the next piece of the text (UTF-8; it may be cut anywhere).
    void scan(std::string_view text);
    // Takes the next piece of the text, known to hold none of the letters
    // (and to end on a whole character), by its number of line breaks.
    void pass(std::size_t lineBreaks) { m_lineBreaks += lineBreaks; }

    const std::vector<Letter>& letters() const { return m_letters; }

private:
    std::vector<Letter> m_letters;
    std::size_t m_lineBreaks = 0;
    // The first byte of a letter that the piece's end cut short.
    std::string m_carry;
};

} // namespace velmora::cyrillic

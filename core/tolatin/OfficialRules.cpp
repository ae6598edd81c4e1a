#include "core/tolatin/OfficialRules.h"

#include "core/kernels/Kernels.h"
#include "core/text/Ascii.h"
#include "core/text/Utf8.h"
#include "core/tolatin/MarkComposition.h"
#include "core/tolatin/OtherLetters.h"

#include <algorithm>
#include <utility>

namespace velmora {

namespace official {

char32_t capitalOf(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
        return c - 0x20;
    }
    if (c == 0xFF) {
        return 0x178; // Ÿ
    }
    // Latin Extended-A pairs its letters, the capital first or second; ı, ĸ,
    // ŉ and ſ stand outside the pairs. ǎ..ǜ are pairs of Latin Extended-B.
    const bool smallIsOdd =
        (c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool smallIsEven =
        (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E) || (c >= 0x1CD && c <= 0x1DC);
    if ((smallIsOdd && c % 2 == 1) || (smallIsEven && c % 2 == 0)) {
        return c - 1;
    }
    return c;
}

std::string withCapitals(std::string_view value) {
    std::u32string units = utf8::decodeEscaped(value);
    std::transform(units.begin(), units.end(), units.begin(), capitalOf);
    std::string result;
    utf8::appendEscaped(units, result);
    return result;
}

} // namespace official

namespace {

// Places in U+0400..U+047F of the letters the rules name.
constexpr unsigned kSmallI = 0x38;    // и
constexpr unsigned kCapitalI = 0x18;  // И
constexpr unsigned kSmallYa = 0x4F;   // я
constexpr unsigned kCapitalYa = 0x2F; // Я
constexpr unsigned kSmallA = 0x30;    // а
constexpr unsigned kCapitalA = 0x10;  // А
constexpr unsigned kSmallHard = 0x4A; // ъ
constexpr unsigned kSmallU = 0x43;    // у
constexpr unsigned kCapitalU = 0x23;  // У
// "Ъ": in "БЪЛГАРИЯ" it takes the value of "У".
constexpr unsigned kCapitalHard = 0x2A;

constexpr std::string_view kBulgaria = "България";
constexpr std::string_view kBulgariaCapitals = "БЪЛГАРИЯ";
// The byte after which the name's second letter ends.
constexpr std::size_t kBulgariaSecondLetterEnd = 4;

// A character of U+0400..U+047F: lead byte 0xD0 or 0xD1 and a continuation.
bool isCyrillicLetter(const unsigned char* p, const unsigned char* end) {
    return kernels::isKeyCharAt(p, end);
}

unsigned cyrillicPlace(const unsigned char* p) {
    return unsigned(kernels::keyIndexAt(p));
}

bool isCapitalPlace(unsigned place) {
    return place < 0x30 || (place >= 0x60 && place % 2 == 0);
}

// One word as the rules see it.
struct Word {
    const unsigned char* end = nullptr;
    // Where the last letter and the second letter end: the letters that the
    // rules may take for others.
    const unsigned char* lastLetterEnd = nullptr;
    const unsigned char* secondLetterEnd = nullptr;
    std::size_t letters = 0;
    bool capitals = true;  // every letter so far a capital
    bool finalIa = false;  // ends in "ия"
    bool bulgaria = false; // "България" or "БЪЛГАРИЯ"

    bool allCapitals() const { return letters >= 2 && capitals; }
};

bool endsInIa(int last, int beforeLast) {
    return (beforeLast == int(0x100 + kSmallI) || beforeLast == int(0x100 + kCapitalI)) &&
           (last == int(0x100 + kSmallYa) || last == int(0x100 + kCapitalYa));
}

bool isBulgaria(std::string_view letters) {
    return letters == kBulgaria || letters == kBulgariaCapitals;
}

// What the last two letters and the bytes of a word of letters alone (ending
// at end) say.
void finishWord(Word& word, int last, int beforeLast, const unsigned char* start,
                const unsigned char* end) {
    word.end = end;
    word.lastLetterEnd = end;
    word.secondLetterEnd = start + kBulgariaSecondLetterEnd;
    word.finalIa = endsInIa(last, beforeLast);
    word.bulgaria = isBulgaria(
        std::string_view(reinterpret_cast<const char*>(start), std::size_t(end - start)));
}

// The letter at p: its code (the byte of an ASCII letter, 0x100 + its place
// for U+0400..U+047F) and its length, or length 0 for no letter.
struct Letter {
    int code = 0;
    int length = 0;
    bool capital = false;
};

Letter letterAt(const unsigned char* p, const unsigned char* end) {
    if (ascii::isLetter(*p)) {
        return {*p, 1, *p <= 'Z'};
    }
    if (isCyrillicLetter(p, end)) {
        const unsigned place = cyrillicPlace(p);
        return {int(0x100 + place), 2, isCapitalPlace(place)};
    }
    return {};
}

// The word that starts at p, a letter: letters, and the combining marks
// after them, which the rules do not count.
Word scanWord(const unsigned char* p, const unsigned char* end) {
    Word word;
    int last = -1;
    int beforeLast = -1;
    std::string letters; // the word's letters, to compare with Bulgaria's name
    for (;;) {
        if (cyrillic::isMarkAt(p, end)) {
            p += 2;
            continue;
        }
        const Letter letter = p < end ? letterAt(p, end) : Letter{};
        if (letter.length == 0) {
            break;
        }
        letters.append(reinterpret_cast<const char*>(p), std::size_t(letter.length));
        p += letter.length;
        word.capitals = word.capitals && letter.capital;
        ++word.letters;
        beforeLast = last;
        last = letter.code;
        word.lastLetterEnd = p;
        if (word.letters == 2) {
            word.secondLetterEnd = p;
        }
    }
    word.end = p;
    word.finalIa = endsInIa(last, beforeLast);
    word.bulgaria = isBulgaria(letters);
    return word;
}

// Whether the word that ends at wordEnd, where the search stopped at ruled,
// ends in "ия" or "иЯ" with a small "и" there: such a word is no word of
// capitals alone, so the rules take only its last letter for another. It is
// not Bulgaria's name either, whose "Бъ" the search stops at first.
bool endsInSmallIa(const unsigned char* ruled, const unsigned char* wordEnd) {
    constexpr std::ptrdiff_t kIa = 4;
    if (wordEnd - ruled != kIa || !isCyrillicLetter(ruled, wordEnd) ||
        cyrillicPlace(ruled) != kSmallI || !isCyrillicLetter(ruled + 2, wordEnd)) {
        return false;
    }
    const unsigned ya = cyrillicPlace(ruled + 2);
    return ya == kSmallYa || ya == kCapitalYa;
}

// The end of the run of non-letters that starts at p.
const unsigned char* gapEnd(const unsigned char* p, const unsigned char* end) {
    while (p < end && !ascii::isLetter(*p) && !isCyrillicLetter(p, end)) {
        ++p;
    }
    return p;
}

// The place whose value a letter takes under the rules: "я" at the end of an
// "ия" word takes "а"'s, Bulgaria's "ъ" takes "у"'s.
unsigned placeTaken(unsigned place, const Word& word, const unsigned char* letterEnd) {
    if (word.finalIa && letterEnd == word.lastLetterEnd) {
        return place == kSmallYa ? kSmallA : kCapitalA;
    }
    if (word.bulgaria && letterEnd == word.secondLetterEnd) {
        return place == kSmallHard ? kSmallU : kCapitalU;
    }
    return place;
}

using kernels::put;

// The input bytes converted at a time, at least (a block ends at an ASCII
// gap).
constexpr std::size_t kBlock = 16 * 1024;

// An ASCII byte that is no letter: a word ends before it and after it,
// whatever the bytes around it.
bool isAsciiGap(unsigned char b) {
    return b < 0x80 && !ascii::isLetter(b);
}

// The plan of the all-capital words: the values, and the letters taken for
// ISO 9 text before the table, written in capitals.
Plan capitalPlan(const TMappingTable& table, bool iso9) {
    TMappingTable capitalTable = table;
    for (std::size_t i = 0; i < capitalTable.size(); ++i) {
        capitalTable.setValue(i, official::withCapitals(table[i].Value));
    }
    Plan::Start start = cyrillic::keyRangeAsTaken(iso9);
    for (std::u32string& taken : start) {
        std::transform(taken.begin(), taken.end(), taken.begin(), official::capitalOf);
    }
    return Plan(capitalTable, std::move(start));
}

} // namespace

const std::array<OfficialPlan::Taken, 4> OfficialPlan::kTakenLetters = {{
    {kSmallYa, kSmallA},
    {kCapitalYa, kCapitalA},
    {kSmallHard, kSmallU},
    {kCapitalHard, kCapitalU},
}};

OfficialPlan::OfficialPlan(std::shared_ptr<const Plan> plain, const TMappingTable& table, bool iso9)
    : m_plain(std::move(plain)), m_capitals(capitalPlan(table, iso9)), m_iso9(iso9) {
    m_fast = m_plain->perCharacter() && m_capitals.perCharacter();
    for (std::size_t place = 0; m_fast && place < kKeyRangeSize; ++place) {
        std::string letter;
        utf8::append(kKeyRangeFirst + char32_t(place), letter);
        // Character by character, a letter's conversion is its image.
        std::string image;
        std::string capitalImage;
        m_plain->convert(letter, image);
        m_capitals.convert(letter, capitalImage);
        m_fast =
            image.size() <= kernels::kShortImage && capitalImage.size() <= kernels::kShortImage;
        if (m_fast) {
            m_plainUnits.set(kernels::kUnitKeyChar + place, image);
            m_capitalUnits[place] = kernels::unitOf(capitalImage);
        }
    }
}

std::size_t OfficialPlan::safePrefix(std::string_view text) {
    // After a character that is neither a letter nor a mark (a byte that is
    // not UTF-8 included) a word has ended and none has begun: the words
    // after it, and the marks that follow it, are the same whatever comes
    // before. Composing is the caller's concern.
    const unsigned char* const begin = utf8::bytesOf(text);
    const unsigned char* const end = begin + text.size();
    for (const unsigned char* p = end; p > begin;) {
        const unsigned char* const unitEnd = p;
        const utf8::Unit unit = utf8::unitAt(begin, p - 1, end);
        p = unit.start;
        if (unit.length == utf8::kCutShort) {
            continue;
        }
        if (unit.length == 0) {
            return std::size_t(unitEnd - begin);
        }
        const char32_t c = utf8::decode(unit.start, unit.length);
        const bool letter =
            c < 0x80 ? ascii::isLetter(static_cast<unsigned char>(c)) : inKeyRange(c);
        if (!letter && !cyrillic::isCombiningMark(c)) {
            return std::size_t(unitEnd - begin);
        }
    }
    return 0;
}

void OfficialPlan::convert(std::string_view text, std::string& out, bool mayHoldMarks) const {
    // Combining marks (lead byte 0xCC or 0xCD) belong to words, and ISO 9
    // letters beyond U+047F (lead byte 0xD2 to 0xD4) stand between words:
    // both go word by word.
    const bool plainText = !(mayHoldMarks && cyrillic::mayCompose(text)) &&
                           !(m_iso9 && cyrillic::mayHoldLettersBeyondKeys(text));
    if (m_fast && plainText) {
        convertFast(text, out);
    } else {
        convertByWords(text, out);
    }
}

void OfficialPlan::convertFast(std::string_view text, std::string& out) const {
    const kernels::Kernel& kernel = kernels::active();
    const unsigned char* p = utf8::bytesOf(text);
    const unsigned char* const end = p + text.size();
    std::size_t written = out.size();
    out.reserve(written + m_plain->sizeHint(text.size()));
    // Block by block, each ending after an ASCII gap, so that the room the
    // output grows by is still in cache when written.
    while (p < end) {
        const unsigned char* blockEnd = p + std::min<std::size_t>(kBlock, std::size_t(end - p));
        while (blockEnd < end && !isAsciiGap(blockEnd[-1])) {
            ++blockEnd;
        }
        // The plain converter's bound holds any conversion by images of at
        // most seven bytes, the reach of the last store included; the
        // capitals have the same lengths. The room is kept from block to
        // block, as in Substitution::applyShort.
        const std::size_t room = written + m_plain->sizeHint(std::size_t(blockEnd - p));
        if (out.size() < room) {
            out.resize(room);
        }
        char* const start = out.data() + written;
        written += std::size_t(convertBlock(kernel, p, blockEnd, start) - start);
        p = blockEnd;
    }
    out.resize(written);
}

// Most words convert letter by letter, as the plain table's substitution
// does: the kernel converts the text up to the next place where a word that
// the rules concern may be, and the words around that place, from the ASCII
// gap before it to the one after it, go word by word.
char* OfficialPlan::convertBlock(const kernels::Kernel& kernel, const unsigned char* p,
                                 const unsigned char* end, char* w) const {
    while (p < end) {
        const unsigned char* const ruled = kernel.findRuledWord(p, end);
        // Most words the rules concern end in "ия": the kernel converts up to
        // the word's end, and the word's last letter is put right. The search
        // starts where no word is under way (at an ASCII gap or just after
        // one), so it stops at a word's first place that the rules concern.
        if (ruled != end && end - ruled >= 4 && (ruled + 4 == end || isAsciiGap(ruled[4])) &&
            endsInSmallIa(ruled, ruled + 4)) {
            const unsigned char* const wordEnd = ruled + 4;
            w = kernel.substitute(m_plainUnits, p, wordEnd, wordEnd, w).written;
            const unsigned ya = cyrillicPlace(wordEnd - 2);
            const std::uint64_t* const units = &m_plainUnits.units[kernels::kUnitKeyChar];
            w = put(w - kernels::imageLength(units[ya]),
                    units[ya == kSmallYa ? kSmallA : kCapitalA]);
            p = wordEnd;
            continue;
        }
        const unsigned char* wordsStart = ruled;
        while (ruled != end && wordsStart > p && !isAsciiGap(wordsStart[-1])) {
            --wordsStart;
        }
        // No character spans an ASCII byte, so the kernel stops at it.
        w = kernel.substitute(m_plainUnits, p, wordsStart, wordsStart, w).written;
        if (ruled == end) {
            break;
        }
        p = ruled;
        while (p < end && !isAsciiGap(*p)) {
            ++p;
        }
        w = convertWords(wordsStart, p, w);
    }
    return w;
}

// The words from p to end (which neither starts nor ends inside a word), one
// by one: each is written as it is read, by the plain images; the rare word
// that the rules concern is put right at its end.
char* OfficialPlan::convertWords(const unsigned char* p, const unsigned char* end, char* w) const {
    while (p < end) {
        // The gap before a word, copied as it is read: it is mostly none.
        while (p < end && !ascii::isLetter(*p) && !isCyrillicLetter(p, end)) {
            *w++ = char(*p++);
        }
        if (p == end) {
            break;
        }
        const unsigned char* const wordStart = p;
        char* const wordOut = w;
        char* lastOut = w;
        Word word;
        int last = -1;
        int beforeLast = -1;
        for (Letter letter; p < end && (letter = letterAt(p, end)).length > 0; p += letter.length) {
            lastOut = w;
            if (letter.length == 1) {
                *w++ = char(*p); // ASCII letters are no keys
            } else {
                w = put(
                    w,
                    m_plainUnits.units[kernels::kUnitKeyChar + std::size_t(letter.code - 0x100)]);
            }
            word.capitals = word.capitals && letter.capital;
            ++word.letters;
            beforeLast = last;
            last = letter.code;
        }
        finishWord(word, last, beforeLast, wordStart, p);
        if (word.allCapitals() || word.bulgaria) {
            w = wordOut;
            for (const unsigned char* q = wordStart; q < p;) {
                if (*q < 0x80) {
                    *w++ = char(*q++);
                    continue;
                }
                const unsigned place = cyrillicPlace(q);
                q += 2;
                const unsigned taken = placeTaken(place, word, q);
                w = put(w, word.allCapitals() ? m_capitalUnits[taken]
                                              : m_plainUnits.units[kernels::kUnitKeyChar + taken]);
            }
        } else if (word.finalIa) {
            const unsigned taken = last == int(0x100 + kSmallYa) ? kSmallA : kCapitalA;
            w = put(lastOut, m_plainUnits.units[kernels::kUnitKeyChar + taken]);
        }
    }
    return w;
}

void OfficialPlan::convertByWords(std::string_view text, std::string& out) const {
    const unsigned char* const begin = utf8::bytesOf(text);
    const unsigned char* const end = begin + text.size();
    std::string taken;
    for (const unsigned char* p = begin; p < end;) {
        const unsigned char* const gapStart = p;
        p = gapEnd(p, end);
        const std::string_view gap(text.data() + (gapStart - begin), std::size_t(p - gapStart));
        if (m_iso9) {
            cyrillic::appendIso9BeyondKeys(gap, out); // no key, but maybe ISO 9 letters
        } else {
            out += gap;
        }
        if (p == end) {
            break;
        }
        const unsigned char* const wordStart = p;
        const Word word = scanWord(p, end);
        taken.assign(text.data() + (wordStart - begin), std::size_t(word.end - wordStart));
        if (word.finalIa || word.bulgaria) {
            // Both places are two-byte letters of U+0400..U+047F; ASCII
            // letters and marks stay.
            for (const unsigned char* q = wordStart; q < word.end;) {
                if (!isCyrillicLetter(q, word.end)) {
                    q += *q < 0x80 ? 1 : 2;
                    continue;
                }
                const unsigned place = placeTaken(cyrillicPlace(q), word, q + 2);
                char* letter = taken.data() + (q - wordStart);
                utf8::encode(char32_t(0x400 + place), letter);
                q += 2;
            }
        }
        (word.allCapitals() ? m_capitals : *m_plain).convert(taken, out);
        p = word.end;
    }
}

} // namespace velmora

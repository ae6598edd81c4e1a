#include "core/CyrillicLetters.h"

#include "core/MappingTable.h"
#include "core/TextLines.h"
#include "core/Utf8.h"
#include "core/kernels/Kernels.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>

namespace velmora::cyrillic {

namespace {

constexpr char32_t kBlockFirst = 0x400;
constexpr char32_t kBlockLast = 0x52F;
using BlockSet = std::bitset<kBlockLast - kBlockFirst + 1>;

// The letters the table has keys for: its one-letter keys.
BlockSet tableLetters() {
    BlockSet letters;
    for (const auto& entry : TMappingTable()) {
        if (const auto letter = utf8::singleCodePoint(entry.Key)) {
            letters.set(*letter - kBlockFirst);
        }
    }
    return letters;
}

struct Iso9Row {
    char32_t letter;
    std::u32string_view latin;
};

// ISO 9:1995's rows for the letters outside the table, capital and small.
// The letters of the table's alphabet (Bulgarian) are left to the table.
constexpr Iso9Row kIso9[] = {
    // Contemporary Slavic alphabets.
    {U'Ѓ', U"Ǵ"},
    {U'ѓ', U"ǵ"},
    {U'Ђ', U"Đ"},
    {U'ђ', U"đ"},
    {U'Ё', U"Ë"},
    {U'ё', U"ë"},
    {U'Є', U"Ê"},
    {U'є', U"ê"},
    {U'Ѕ', U"Ẑ"},
    {U'ѕ', U"ẑ"},
    {U'І', U"Ì"},
    {U'і', U"ì"},
    {U'Ї', U"Ï"},
    {U'ї', U"ï"},
    {U'Ј', U"J\u030C"},
    {U'ј', U"ǰ"},
    {U'Љ', U"L\u0302"},
    {U'љ', U"l\u0302"},
    {U'Њ', U"N\u0302"},
    {U'њ', U"n\u0302"},
    {U'Ћ', U"Ć"},
    {U'ћ', U"ć"},
    {U'Ќ', U"Ḱ"},
    {U'ќ', U"ḱ"},
    // ISO/R 9:1968 wrote ŭ; copies of the 1995 table differ between ŭ and
    // ǔ, and without the standard's own text Velmora keeps the ǔ it has
    // always written.
    {U'Ў', U"Ǔ"},
    {U'ў', U"ǔ"},
    {U'Џ', U"D\u0302"},
    {U'џ', U"d\u0302"},
    {U'Ы', U"Y"},
    {U'ы', U"y"},
    {U'Э', U"È"},
    {U'э', U"è"},
    {U'Ґ', U"G\u0300"},
    {U'ґ', U"g\u0300"},
    // Old Slavic orthographies.
    {U'Ѣ', U"Ě"},
    {U'ѣ', U"ě"},
    {U'Ѫ', U"Ǎ"},
    {U'ѫ', U"ǎ"},
    {U'Ѳ', U"F\u0300"},
    {U'ѳ', U"f\u0300"},
    {U'Ѵ', U"Ỳ"},
    {U'ѵ', U"ỳ"},
    // Other languages written in Cyrillic.
    {U'Ӑ', U"Ă"},
    {U'ӑ', U"ă"},
    {U'Ӓ', U"Ä"},
    {U'ӓ', U"ä"},
    {U'Ӕ', U"Æ"},
    {U'ӕ', U"æ"},
    {U'Ә', U"A\u030B"},
    {U'ә', U"a\u030B"},
    {U'Ғ', U"Ġ"},
    {U'ғ', U"ġ"},
    {U'Ҕ', U"Ğ"},
    {U'ҕ', U"ğ"},
    {U'Һ', U"Ḥ"},
    {U'һ', U"ḥ"},
    {U'Ӗ', U"Ĕ"},
    {U'ӗ', U"ĕ"},
    // The mark under Җ, Ҫ, Ҭ, Ҳ and Ҷ: public copies of the table print it
    // as a comma below or as a cedilla, letter by letter; all five take the
    // comma below (U+0326), Җ's mark since Velmora first wrote it, written
    // as the precomposed letter where Unicode has one (Ș, Ț).
    {U'Җ', U"Ž\u0326"},
    {U'җ', U"ž\u0326"},
    {U'Ҫ', U"Ș"},
    {U'ҫ', U"ș"},
    {U'Ҭ', U"Ț"},
    {U'ҭ', U"ț"},
    {U'Ҳ', U"H\u0326"},
    {U'ҳ', U"h\u0326"},
    {U'Ҷ', U"C\u0326"},
    {U'ҷ', U"c\u0326"},
    {U'Қ', U"Ķ"},
    {U'қ', U"ķ"},
    {U'Ҡ', U"Ǩ"},
    {U'ҡ', U"ǩ"},
    {U'Ң', U"Ņ"},
    {U'ң', U"ņ"},
    {U'Ӈ', U"Ň"},
    {U'ӈ', U"ň"},
    {U'Ү', U"Ù"},
    {U'ү', U"ù"},
    {U'Ұ', U"U\u0307"},
    {U'ұ', U"u\u0307"},
    {U'Ӛ', U"À"},
    {U'ӛ', U"à"},
    {U'Ӥ', U"Î"},
    {U'ӥ', U"î"},
    {U'Ӫ', U"Ő"},
    {U'ӫ', U"ő"},
    {U'Ӳ', U"Ű"},
    {U'ӳ', U"ű"},
    {U'Ҹ', U"Ĉ"},
    {U'ҹ', U"ĉ"},
    {U'Ӝ', U"Z\u0304"},
    {U'ӝ', U"z\u0304"},
    {U'Ӂ', U"Z\u0306"},
    {U'ӂ', U"z\u0306"},
    {U'Ӟ', U"Z\u0308"},
    {U'ӟ', U"z\u0308"},
    {U'Ӡ', U"Ź"},
    {U'ӡ', U"ź"},
    {U'Ӣ', U"Ī"},
    {U'ӣ', U"ī"},
    {U'Ӧ', U"Ö"},
    {U'ӧ', U"ö"},
    {U'Ө', U"Ô"},
    {U'ө', U"ô"},
    {U'Ӯ', U"Ū"},
    {U'ӯ', U"ū"},
    {U'Ӱ', U"Ü"},
    {U'ӱ', U"ü"},
    {U'Ӹ', U"Ÿ"},
    {U'ӹ', U"ÿ"},
    {U'Ӏ', U"‡"},
    {U'ӏ', U"‡"},
};

// Unicode's canonical compositions of a Cyrillic letter and one mark.
struct Composition {
    char32_t letter;
    char32_t mark;
    char32_t composed;
};

constexpr Composition kCompositions[] = {
    {0x415, 0x300, 0x400}, {0x415, 0x308, 0x401}, {0x413, 0x301, 0x403}, {0x406, 0x308, 0x407},
    {0x41A, 0x301, 0x40C}, {0x418, 0x300, 0x40D}, {0x423, 0x306, 0x40E}, {0x418, 0x306, 0x419},
    {0x438, 0x306, 0x439}, {0x435, 0x300, 0x450}, {0x435, 0x308, 0x451}, {0x433, 0x301, 0x453},
    {0x456, 0x308, 0x457}, {0x43A, 0x301, 0x45C}, {0x438, 0x300, 0x45D}, {0x443, 0x306, 0x45E},
    {0x474, 0x30F, 0x476}, {0x475, 0x30F, 0x477}, {0x416, 0x306, 0x4C1}, {0x436, 0x306, 0x4C2},
    {0x410, 0x306, 0x4D0}, {0x430, 0x306, 0x4D1}, {0x410, 0x308, 0x4D2}, {0x430, 0x308, 0x4D3},
    {0x415, 0x306, 0x4D6}, {0x435, 0x306, 0x4D7}, {0x4D8, 0x308, 0x4DA}, {0x4D9, 0x308, 0x4DB},
    {0x416, 0x308, 0x4DC}, {0x436, 0x308, 0x4DD}, {0x417, 0x308, 0x4DE}, {0x437, 0x308, 0x4DF},
    {0x418, 0x304, 0x4E2}, {0x438, 0x304, 0x4E3}, {0x418, 0x308, 0x4E4}, {0x438, 0x308, 0x4E5},
    {0x41E, 0x308, 0x4E6}, {0x43E, 0x308, 0x4E7}, {0x4E8, 0x308, 0x4EA}, {0x4E9, 0x308, 0x4EB},
    {0x42D, 0x308, 0x4EC}, {0x44D, 0x308, 0x4ED}, {0x423, 0x304, 0x4EE}, {0x443, 0x304, 0x4EF},
    {0x423, 0x308, 0x4F0}, {0x443, 0x308, 0x4F1}, {0x423, 0x30B, 0x4F2}, {0x443, 0x30B, 0x4F3},
    {0x427, 0x308, 0x4F4}, {0x447, 0x308, 0x4F5}, {0x42B, 0x308, 0x4F8}, {0x44B, 0x308, 0x4F9},
};

// As in Unicode's stream-safe text: no letter looks further for its marks.
constexpr std::size_t kMarksLooked = 30;

// The combining class 230 (marks above), the class of every mark that
// composes with a Cyrillic letter: such a mark blocks every later one.
bool isAbove(char32_t mark) {
    return (mark <= 0x314) || (mark >= 0x33D && mark <= 0x344) || mark == 0x346 ||
           (mark >= 0x34A && mark <= 0x34C) || (mark >= 0x350 && mark <= 0x352) || mark == 0x357 ||
           mark == 0x35B || mark >= 0x363;
}

using utf8::isContinuation;

// A letter of U+0400..U+04FF at p, the letters that marks compose with.
bool isBaseAt(const unsigned char* p, const unsigned char* end) {
    return p[0] >= 0xD0 && p[0] <= 0xD3 && p + 1 < end && isContinuation(p[1]);
}

char32_t twoByteAt(const unsigned char* p) {
    return (char32_t(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
}

// What the marks after a letter (starting at p) decide, as far as end.
struct Decision {
    bool decided = false; // nothing after end can change it
    char32_t composed = 0;
    const unsigned char* markStart = nullptr; // the mark taken into the letter
    const unsigned char* markEnd = nullptr;
    char32_t rest = 0; // what stays of that mark (U+0344 is U+0308 U+0301)
};

Decision decide(char32_t letter, const unsigned char* p, const unsigned char* end) {
    Decision decision;
    std::size_t looked = 0;
    for (; looked < kMarksLooked && isMarkAt(p, end); ++looked, p += 2) {
        const char32_t mark = twoByteAt(p);
        if (mark == 0x34F) {
            decision.decided = true; // the grapheme joiner is no mark to NFC
            return decision;
        }
        if (!isAbove(mark)) {
            continue;
        }
        decision.decided = true;
        // Marks that NFC writes as others: U+0340, U+0341, U+0343, U+0344.
        char32_t first = mark;
        switch (mark) {
        case 0x340:
            first = 0x300;
            break;
        case 0x341:
            first = 0x301;
            break;
        case 0x343:
            first = 0x313;
            break;
        case 0x344:
            first = 0x308;
            decision.rest = 0x301;
            break;
        default:
            break;
        }
        decision.composed = composed(letter, first);
        decision.markStart = p;
        decision.markEnd = p + 2;
        return decision;
    }
    // Undecided only when the text ends before a mark that may still come.
    decision.decided = looked == kMarksLooked || (p < end && !(*p == 0xCC || *p == 0xCD));
    return decision;
}

} // namespace

bool isLetter(char32_t c) {
    return c >= kBlockFirst && c <= kBlockLast && !(c >= 0x482 && c <= 0x489);
}

bool isOutsideTable(char32_t c) {
    static const BlockSet inTable = tableLetters();
    return isLetter(c) && !inTable[c - kBlockFirst] && c != U'ѝ' && c != U'Ѝ' && c != U'ѐ' &&
           c != U'Ѐ';
}

std::u32string_view iso9(char32_t c) {
    for (const auto& row : kIso9) {
        if (row.letter == c) {
            return row.latin;
        }
    }
    return {};
}

std::u32string_view takenAs(char32_t c, bool withIso9) {
    switch (c) {
    case U'ѝ':
        return U"и";
    case U'Ѝ':
        return U"И";
    case U'ѐ':
        return U"е\u0300";
    case U'Ѐ':
        return U"Е\u0300";
    default:
        return withIso9 ? iso9(c) : std::u32string_view();
    }
}

char32_t composed(char32_t letter, char32_t mark) {
    for (const auto& row : kCompositions) {
        if (row.letter == letter && row.mark == mark) {
            return row.composed;
        }
    }
    return 0;
}

bool holdsByteIn(std::string_view text, unsigned char low, unsigned char high) {
    const unsigned char* const p = utf8::bytesOf(text);
    return kernels::active().holdsByteIn(p, p + text.size(), low, high);
}

bool mayCompose(std::string_view text) {
    return holdsByteIn(text, 0xCC, 0xCD);
}

void appendComposed(std::string_view text, std::string& out) {
    const unsigned char* const begin = utf8::bytesOf(text);
    const unsigned char* const end = begin + text.size();
    const unsigned char* copied = begin;
    const unsigned char* p = begin;
    while (p < end) {
        const unsigned char* const q =
            std::find_if(p, end, [](unsigned char b) { return (b & 0xFE) == 0xCC; });
        if (q == end) {
            break;
        }
        if (!isMarkAt(q, end)) {
            p = q + 1;
            continue;
        }
        // Each run of marks is looked at once, from its start.
        const unsigned char* run = q;
        while (run - p >= 2 && isMarkAt(run - 2, end)) {
            run -= 2;
        }
        const unsigned char* runEnd = q;
        while (isMarkAt(runEnd, end)) {
            runEnd += 2;
        }
        if (run - begin >= 2 && isBaseAt(run - 2, end)) {
            const Decision decision = decide(twoByteAt(run - 2), run, end);
            if (decision.composed != 0) {
                out.append(text.data() + (copied - begin), std::size_t(run - 2 - copied));
                utf8::append(decision.composed, out);
                out.append(text.data() + (run - begin), std::size_t(decision.markStart - run));
                if (decision.rest != 0) {
                    utf8::append(decision.rest, out);
                }
                copied = decision.markEnd;
            }
        }
        p = runEnd;
    }
    out.append(text.data() + (copied - begin), std::size_t(end - copied));
}

std::size_t compositionSafeCut(std::string_view text, std::size_t cut) {
    const unsigned char* const begin = utf8::bytesOf(text);
    const unsigned char* const end = begin + text.size();
    // A mark can only follow where the text ends or holds one.
    if (cut < text.size() && !(begin[cut] == 0xCC || begin[cut] == 0xCD)) {
        return cut;
    }
    const unsigned char* run = begin + cut;
    while (run - begin >= 2 && isMarkAt(run - 2, end)) {
        run -= 2;
    }
    if (run - begin < 2 || !isBaseAt(run - 2, end)) {
        return cut;
    }
    // Whatever the marks before the cut decide stands; otherwise the letter
    // waits for the rest.
    if (decide(twoByteAt(run - 2), run, begin + cut).decided) {
        return cut;
    }
    return std::size_t(run - 2 - begin);
}

void splitAtLettersOutsideTable(std::string_view text,
                                const std::function<void(std::string_view, bool outside)>& piece) {
    // Latin text, the common case, holds no lead byte of U+0400..U+052F.
    if (!holdsByteIn(text, 0xD0, 0xD4)) {
        if (!text.empty()) {
            piece(text, false);
        }
        return;
    }
    const unsigned char* const begin = utf8::bytesOf(text);
    const unsigned char* const end = begin + text.size();
    auto outsideAt = [end](const unsigned char* p) {
        // Every letter of U+0400..U+052F takes two bytes.
        return *p >= 0xD0 && *p <= 0xD4 && p + 1 < end && isContinuation(p[1]) &&
               isOutsideTable(twoByteAt(p));
    };
    const unsigned char* pieceStart = begin;
    const unsigned char* p = begin;
    while (p < end) {
        if (!outsideAt(p)) {
            ++p;
            continue;
        }
        const unsigned char* runEnd = p;
        while (runEnd < end && outsideAt(runEnd)) {
            runEnd += 2;
        }
        auto view = [&](const unsigned char* from, const unsigned char* to) {
            return text.substr(std::size_t(from - begin), std::size_t(to - from));
        };
        if (p > pieceStart) {
            piece(view(pieceStart, p), false);
        }
        piece(view(p, runEnd), true);
        pieceStart = p = runEnd;
    }
    if (end > pieceStart) {
        piece(text.substr(std::size_t(pieceStart - begin)), false);
    }
}

void LeftLetters::scan(std::string_view text) {
    std::string joined;
    if (!m_carry.empty()) {
        joined = m_carry + std::string(text);
        m_carry.clear();
        text = joined;
    }
    if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xD0 &&
        static_cast<unsigned char>(text.back()) <= 0xD4) {
        m_carry = text.back();
        text.remove_suffix(1);
    }
    splitAtLettersOutsideTable(text, [this](std::string_view piece, bool outside) {
        if (!outside) {
            m_lineBreaks += countLineBreaks(piece);
            return;
        }
        for (std::size_t i = 0; i < piece.size(); i += 2) {
            const char32_t letter = twoByteAt(utf8::bytesOf(piece) + i);
            if (std::none_of(m_letters.begin(), m_letters.end(),
                             [letter](const Letter& known) { return known.letter == letter; })) {
                m_letters.push_back({letter, m_lineBreaks + 1});
            }
        }
    });
}

} // namespace velmora::cyrillic

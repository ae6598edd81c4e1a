#include "core/tolatin/OtherLetters.h"

#include "core/kernels/Scans.h"
#include "core/table/MappingTable.h"
#include "core/text/Utf8.h"

#include <bitset>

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

} // namespace

bool isLetter(char32_t c) {
    return c >= kBlockFirst && c <= kBlockLast && !(c >= 0x482 && c <= 0x489);
}

bool isOutsideTable(char32_t c) {
    static const BlockSet inTable = tableLetters();
    return isLetter(c) && !inTable[c - kBlockFirst] && keyLettersOf(c).empty();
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
    const std::u32string_view keyLetters = keyLettersOf(c);
    return !keyLetters.empty() ? keyLetters : withIso9 ? iso9(c) : std::u32string_view();
}

std::array<std::u32string, kKeyRangeSize> keyRangeAsTaken(bool withIso9) {
    std::array<std::u32string, kKeyRangeSize> taken;
    for (std::size_t i = 0; i < kKeyRangeSize; ++i) {
        const char32_t c = kKeyRangeFirst + char32_t(i);
        const std::u32string_view as = takenAs(c, withIso9);
        taken[i] = as.empty() ? std::u32string(1, c) : std::u32string(as);
    }
    return taken;
}

bool mayHoldLettersBeyondKeys(std::string_view text) {
    return kernels::holdsLeadIn(text, kernels::kBeyondKeysLeads);
}

namespace {

// ISO 9's text for a letter past the key range, or empty.
std::u32string_view iso9BeyondKeys(char32_t c) {
    return c >= kKeyRangeFirst + kKeyRangeSize && isOutsideTable(c) ? iso9(c)
                                                                    : std::u32string_view();
}

} // namespace

void appendIso9BeyondKeys(std::string_view text, std::string& out) {
    std::u32string latin;
    for (const char32_t c : utf8::decodeEscaped(text)) {
        const std::u32string_view iso = iso9BeyondKeys(c);
        if (iso.empty()) {
            latin += c;
        } else {
            latin += iso;
        }
    }
    utf8::appendEscaped(latin, out);
}

std::size_t iso9GrowthBeyondKeys(std::string_view text) {
    // Each such letter takes two bytes and becomes its Latin text.
    std::size_t growth = 0;
    const unsigned char* p = utf8::bytesOf(text);
    const unsigned char* const end = p + text.size();
    while (p < end) {
        const int length = utf8::sequenceLength(p, end);
        if (length != 2) {
            p += length > 0 ? length : 1;
            continue;
        }
        const std::u32string_view iso = iso9BeyondKeys(utf8::decode(p, length));
        p += 2;
        if (!iso.empty()) {
            std::string latin;
            utf8::appendEscaped(iso, latin);
            growth += latin.size() - 2;
        }
    }
    return growth;
}

} // namespace velmora::cyrillic

// The conversion as literally as it can be written: for each entry in
// application order, a leftmost, non-overlapping, case-sensitive replace-all of
// its key on the result so far; before it, letters and marks composed and the
// letters taken for others (ѝ, ѐ, ISO 9); and the official rules word by word
// on top of it. Slow by design; the tests check the fast converter against it
// and the benchmark measures it as a peer.
#pragma once

#include "core/table/MappingTable.h"
#include "core/tolatin/MarkComposition.h"
#include "core/tolatin/OtherLetters.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::reference {

template <typename String>
String replaceAll(const String& text, const String& key, const String& value) {
    if (text.empty() || key.empty()) {
        return text;
    }
    String result;
    typename String::size_type pos = 0;
    for (typename String::size_type hit; (hit = text.find(key, pos)) != String::npos;
         pos = hit + key.size()) {
        result.append(text, pos, hit - pos);
        result += value;
    }
    result.append(text, pos, String::npos);
    return result;
}

// On bytes. Exact for valid UTF-8, where UTF-8 being self-synchronising makes
// matching bytes the same as matching characters. A whole text converts like
// its lines one by one, since no key holds a line break.
inline std::string convert(std::string_view text, const TMappingTable& table) {
    std::string current(text);
    for (const auto& entry : table) {
        current = replaceAll(current, entry.Key, entry.Value);
    }
    return current;
}

// Code points, with every byte that is not part of a well-formed UTF-8
// sequence as the lone surrogate U+DC00 + byte: such a unit is no character,
// so it matches no key and no deletion can join it to its neighbours.
// This UTF-8 coding is written apart from core/Utf8 on purpose: the
// reference must not share a fault with the code it checks.
inline std::u32string decodeEscaped(std::string_view text) {
    std::u32string result;
    std::size_t i = 0;
    auto byteAt = [&](std::size_t k) { return k < text.size() ? (unsigned char)text[k] : 0u; };
    while (i < text.size()) {
        const unsigned b = byteAt(i);
        std::size_t length = 0;
        char32_t c = 0;
        if (b < 0x80) {
            length = 1;
            c = b;
        } else if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            c = b & 0x07;
        }
        bool ok = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; ok && k < length; ++k) {
            const unsigned next = byteAt(i + k);
            ok = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points above U+10FFFF.
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        ok = ok && c >= least[length] && !(c >= 0xD800 && c <= 0xDFFF) && c <= 0x10FFFF;
        if (ok) {
            result += c;
            i += length;
        } else {
            result += char32_t(0xDC00 + b);
            ++i;
        }
    }
    return result;
}

inline std::string encodeEscaped(const std::u32string& text) {
    std::string result;
    for (const char32_t c : text) {
        if (c >= 0xDC80 && c <= 0xDCFF) {
            result += char(c - 0xDC00);
        } else if (c < 0x80) {
            result += char(c);
        } else if (c < 0x800) {
            result += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
        } else if (c < 0x10000) {
            result +=
                {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
        } else {
            result += {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)),
                       char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
        }
    }
    return result;
}

// The literal algorithm on code points, invalid bytes opaque.
inline std::u32string convertUnits(std::u32string current, const TMappingTable& table) {
    for (const auto& entry : table) {
        const std::u32string key = decodeEscaped(entry.Key);
        current = replaceAll(current, key, decodeEscaped(entry.Value));
    }
    return current;
}

// ------------------------------------------------------ Cyrillic as written
// Written from the rules' words (core/tolatin/CyrillicToLatin.h); only the rows of Unicode's
// compositions and of ISO 9 come from core/tolatin/OtherLetters.h, as data.

// The combining class of a mark of U+0300..U+036F, as Unicode's data gives it.
inline int combiningClass(char32_t mark) {
    struct Range {
        char32_t first;
        char32_t last;
        int combiningClass;
    };
    constexpr Range kOther[] = {
        {0x315, 0x315, 232}, {0x316, 0x319, 220}, {0x31A, 0x31A, 232}, {0x31B, 0x31B, 216},
        {0x31C, 0x320, 220}, {0x321, 0x322, 202}, {0x323, 0x326, 220}, {0x327, 0x328, 202},
        {0x329, 0x333, 220}, {0x334, 0x338, 1},   {0x339, 0x33C, 220}, {0x345, 0x345, 240},
        {0x347, 0x349, 220}, {0x34D, 0x34E, 220}, {0x34F, 0x34F, 0},   {0x353, 0x356, 220},
        {0x358, 0x358, 232}, {0x359, 0x35A, 220}, {0x35C, 0x35C, 233}, {0x35D, 0x35E, 234},
        {0x35F, 0x35F, 233}, {0x360, 0x361, 234}, {0x362, 0x362, 233},
    };
    for (const auto& range : kOther) {
        if (mark >= range.first && mark <= range.last) {
            return range.combiningClass;
        }
    }
    return 230;
}

// Each Cyrillic letter (U+0400..U+04FF) followed by marks: the first mark
// that no earlier mark of the same class blocks is taken into the letter
// where the two compose, looking at no more than 30 marks.
inline std::u32string composeLetters(const std::u32string& text) {
    std::u32string result;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t letter = text[i++];
        result += letter;
        if (letter < 0x400 || letter > 0x4FF) {
            continue;
        }
        for (std::size_t j = i; j < text.size() && j - i < 30 && text[j] >= 0x300 &&
                                text[j] <= 0x36F && combiningClass(text[j]) != 0;
             ++j) {
            if (combiningClass(text[j]) != 230) {
                continue; // neither blocks nor is blocked by a mark above
            }
            // The mark as canonical decomposition writes it.
            const char32_t mark = text[j];
            const std::u32string decomposed = mark == 0x340   ? U"̀"
                                              : mark == 0x341 ? U"́"
                                              : mark == 0x343 ? U"̓"
                                              : mark == 0x344 ? U"̈́"
                                                              : std::u32string(1, mark);
            if (const char32_t composed = cyrillic::composed(letter, decomposed[0])) {
                result.back() = composed;
                result += text.substr(i, j - i);
                result += decomposed.substr(1);
                i = j + 1;
            }
            break; // every later mark above is blocked
        }
    }
    return result;
}

inline bool isCyrillicLetter(char32_t c) {
    return c >= 0x400 && c <= 0x52F && !(c >= 0x482 && c <= 0x489);
}

// What a letter is taken for before the table: ѝ Ѝ ѐ Ѐ always, the letters
// that no one-letter key holds with ISO 9.
inline std::u32string takenLetters(const std::u32string& text, const TMappingTable& table,
                                   bool iso9) {
    std::u32string oneLetterKeys;
    for (const TMapping& entry : table) {
        if (const std::u32string key = decodeEscaped(entry.Key); key.size() == 1) {
            oneLetterKeys += key;
        }
    }
    std::u32string result;
    for (const char32_t c : text) {
        const bool keyed = oneLetterKeys.find(c) != std::u32string::npos;
        if (c == U'ѝ' || c == U'Ѝ') {
            result += c == U'ѝ' ? U'и' : U'И';
        } else if (c == U'ѐ' || c == U'Ѐ') {
            result += c == U'ѐ' ? U'е' : U'Е';
            result += U'\u0300';
        } else if (iso9 && isCyrillicLetter(c) && !keyed && !cyrillic::iso9(c).empty()) {
            result += cyrillic::iso9(c);
        } else {
            result += c;
        }
    }
    return result;
}

// For any bytes: the literal algorithm on code points, invalid bytes opaque.
inline std::string convertEscaped(std::string_view text, const TMappingTable& table,
                                  bool iso9 = false) {
    return encodeEscaped(
        convertUnits(takenLetters(composeLetters(decodeEscaped(text)), table, iso9), table));
}

// ----------------------------------------------------------- official rules
// Written from the rules' own words, one step each, with nothing shared with
// the engine: the words, the two letters taken for others, the literal
// algorithm on each word alone, and the capitals.

inline bool isOfficialLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0x400 && c <= 0x47F);
}

inline bool isOfficialCapital(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= 0x400 && c <= 0x42F) ||
           (c >= 0x460 && c <= 0x47F && c % 2 == 0);
}

// The small Latin letters that an all-capital word writes as capitals, each
// above its capital.
inline const std::u32string kSmallLatin =
    U"abcdefghijklmnopqrstuvwxyzàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿāăąćĉċčďđēĕėęěĝğġģĥħĩīĭįĳĵķĺļľŀł"
    U"ńņňŋōŏőœŕŗřśŝşšţťŧũūŭůűųŵŷźżžǎǐǒǔǖǘǚǜ";
inline const std::u32string kCapitalLatin =
    U"ABCDEFGHIJKLMNOPQRSTUVWXYZÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞŸĀĂĄĆĈĊČĎĐĒĔĖĘĚĜĞĠĢĤĦĨĪĬĮĲĴĶĹĻĽĿŁ"
    U"ŃŅŇŊŌŎŐŒŔŖŘŚŜŞŠŢŤŦŨŪŬŮŰŲŴŶŹŻŽǍǏǑǓǕǗǙǛ";

// A word: letters, and the combining marks after them, which the rules do
// not count.
inline std::u32string officialWord(std::u32string word, const TMappingTable& table, bool iso9) {
    std::vector<std::size_t> letters; // where the word's letters are
    std::u32string spelled;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (isOfficialLetter(word[i])) {
            letters.push_back(i);
            spelled += word[i];
        }
    }
    const bool allCapitals =
        spelled.size() >= 2 && std::all_of(spelled.begin(), spelled.end(), isOfficialCapital);
    if (spelled == U"България") {
        word[letters[1]] = U'у';
    } else if (spelled == U"БЪЛГАРИЯ") {
        word[letters[1]] = U'У';
    }
    const std::size_t n = spelled.size();
    if (n >= 2 && (spelled[n - 2] == U'и' || spelled[n - 2] == U'И')) {
        if (spelled[n - 1] == U'я') {
            word[letters[n - 1]] = U'а';
        } else if (spelled[n - 1] == U'Я') {
            word[letters[n - 1]] = U'А';
        }
    }
    std::u32string converted = convertUnits(takenLetters(word, table, iso9), table);
    if (allCapitals) {
        for (char32_t& c : converted) {
            const std::size_t small = kSmallLatin.find(c);
            if (small != std::u32string::npos) {
                c = kCapitalLatin[small];
            }
        }
    }
    return converted;
}

// The conversion with the official rules on (see core/tolatin/CyrillicToLatin.h).
inline std::string convertOfficial(std::string_view text, const TMappingTable& table,
                                   bool iso9 = false) {
    const std::u32string units = composeLetters(decodeEscaped(text));
    const auto isMark = [](char32_t c) { return c >= 0x300 && c <= 0x36F; };
    std::u32string result;
    for (std::size_t i = 0; i < units.size();) {
        std::size_t end = i;
        while (end < units.size() &&
               (isOfficialLetter(units[end]) || (end > i && isMark(units[end])))) {
            ++end;
        }
        if (end > i) {
            result += officialWord(units.substr(i, end - i), table, iso9);
            i = end;
            continue;
        }
        while (end < units.size() && !isOfficialLetter(units[end])) {
            ++end;
        }
        result += convertUnits(takenLetters(units.substr(i, end - i), table, iso9), table);
        i = end;
    }
    return encodeEscaped(result);
}

} // namespace velmora::reference

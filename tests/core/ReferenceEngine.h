// The conversion as literally as it can be written: for each entry in
// application order, a leftmost, non-overlapping, case-sensitive replace-all of
// its key on the result so far; and the official rules word by word on top of
// it. Slow by design; the tests check the fast converter against it and the
// benchmark measures it as a peer.
#pragma once

#include "core/MappingTable.h"

#include <algorithm>
#include <string>
#include <string_view>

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

// For any bytes: the literal algorithm on code points, invalid bytes opaque.
inline std::string convertEscaped(std::string_view text, const TMappingTable& table) {
    return encodeEscaped(convertUnits(decodeEscaped(text), table));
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

inline std::u32string officialWord(std::u32string word, const TMappingTable& table) {
    const bool allCapitals =
        word.size() >= 2 && std::all_of(word.begin(), word.end(), isOfficialCapital);
    if (word == U"България") {
        word[1] = U'у';
    } else if (word == U"БЪЛГАРИЯ") {
        word[1] = U'У';
    }
    const std::size_t n = word.size();
    if (n >= 2 && (word[n - 2] == U'и' || word[n - 2] == U'И')) {
        if (word[n - 1] == U'я') {
            word[n - 1] = U'а';
        } else if (word[n - 1] == U'Я') {
            word[n - 1] = U'А';
        }
    }
    std::u32string converted = convertUnits(word, table);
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

// The conversion with the official rules on (see Engine.h).
inline std::string convertOfficial(std::string_view text, const TMappingTable& table) {
    const std::u32string units = decodeEscaped(text);
    std::u32string result;
    for (std::size_t i = 0; i < units.size();) {
        std::size_t end = i;
        while (end < units.size() && isOfficialLetter(units[end])) {
            ++end;
        }
        if (end > i) {
            result += officialWord(units.substr(i, end - i), table);
            i = end;
            continue;
        }
        while (end < units.size() && !isOfficialLetter(units[end])) {
            ++end;
        }
        result += convertUnits(units.substr(i, end - i), table);
        i = end;
    }
    return encodeEscaped(result);
}

} // namespace velmora::reference

// What a chat message has besides words, each a stretch of text between
// blanks: emoticons and @handles, which stay as they are typed, and the
// units and abbreviations that a number or an abbreviation's point shows
// to be Bulgarian ("5 km" 5 км, "j.k. Mladost" ж.к. Младост), which a
// word's spelling alone would leave in Latin letters or misread.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace velmora::chat {

// The bytes that what the functions below find may start with: a number's
// digits, an emoticon's or a handle's first bytes, an abbreviation's.
inline constexpr std::array<bool, 256> kFirstBytes = [] {
    std::array<bool, 256> table{};
    for (const char c : std::string_view("0123456789:;=<^-@xXjz")) {
        table[static_cast<unsigned char>(c)] = true;
    }
    return table;
}();

// Whether a stretch of text between blanks (not empty) may be any of the
// below, by its first bytes (afterNumber: whether the stretch before it was
// a number): most are words, which are not, and this look is all they cost.
inline bool mayBeToken(std::string_view chunk, bool afterNumber) {
    const auto first = static_cast<unsigned char>(chunk[0]);
    if (afterNumber || !kFirstBytes[first]) {
        return afterNumber;
    }
    // A letter or a dash starts one only with what follows it.
    const char second = chunk.size() > 1 ? chunk[1] : '\0';
    switch (first) {
    case 'x':
    case 'X':
        return second == 'D' || second == 'd';
    case 'j':
        return second == '.';
    case 'z':
        return second == 'h' && chunk.size() > 2 && chunk[2] == '.';
    case '-':
        return second == '_';
    default:
        return true;
    }
}

// Whether a stretch of text between blanks is an emoticon (":D", ":-P",
// ";)", ":O", "xD", "<3", ":*", "^^", "-_-") or an @handle
// ("@niki_ivanova"), with only closing punctuation after it: typed in Latin
// letters in a Bulgarian message as well, it stays as it is.
bool isKeptToken(std::string_view chunk);

// Whether a stretch of text between blanks is a number ("5", "38.5",
// "10:30", "205/55", "0-6"), after which a unit may follow.
bool isNumber(std::string_view chunk);

// A unit or abbreviation that a stretch of text between blanks starts with,
// followed by punctuation alone: its Cyrillic, and how many bytes of the
// chunk it takes. Units are taken only after a number ("km," км, "lw." лв,
// "ch.l." ч.л); the abbreviations that their points show anywhere ("j.k."
// ж.к). An empty spelling when the chunk is none.
struct Unit {
    std::string_view cyrillic;
    std::size_t latinLength = 0;
};
Unit unitOrAbbreviation(std::string_view chunk, bool afterNumber);

// Whether a word (ASCII, in small letters) is one that Bulgarian messages
// write in Latin letters though it has a Bulgarian reading or none in the
// English list: chat's English abbreviations ("lol", "btw", "pls"),
// acronyms ("cv", "pdf"), and brands and services ("viber", "java",
// "samsung"). It stays as it is typed, in any case.
bool isKeptWord(std::string_view lowerWord);

} // namespace velmora::chat

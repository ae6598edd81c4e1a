#include "core/tocyrillic/ChatTokens.h"

#include <algorithm>
#include <array>

namespace velmora::chat {

namespace {

constexpr std::size_t kLongestNumber = 32;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Punctuation that may close a sentence or a bracket after a token.
bool isClosing(char c) {
    return std::string_view(".,;!?\"'").find(c) != std::string_view::npos;
}

std::string_view withoutClosing(std::string_view chunk) {
    while (!chunk.empty() && isClosing(chunk.back())) {
        chunk.remove_suffix(1);
    }
    return chunk;
}

// Eyes, an optional nose, and a mouth of one or more of the same kind
// (":)))", ":-D", ";P", "=(", ":O", ":*", ":3", ":/").
bool isFace(std::string_view token) {
    if (token.size() < 2 || std::string_view(":;=").find(token[0]) == std::string_view::npos) {
        return false;
    }
    std::size_t at = 1;
    if (std::string_view("-'^").find(token[at]) != std::string_view::npos) {
        ++at;
    }
    if (at == token.size()) {
        return false;
    }
    for (; at < token.size(); ++at) {
        if (std::string_view("DPpOo()[]*|/\\3$Ss@").find(token[at]) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

bool isEmoticon(std::string_view token) {
    constexpr std::array kOthers = {std::string_view("^^"), std::string_view("^_^"),
                                    std::string_view("-_-")};
    for (const std::string_view other : kOthers) {
        if (token == other) {
            return true;
        }
    }
    // "<3", "<33"
    if (token.size() >= 2 && token[0] == '<' &&
        token.find_first_not_of('3', 1) == std::string_view::npos) {
        return true;
    }
    // "xD", "XD", "xDDD", "xd"
    if (token.size() >= 2 && (token[0] == 'x' || token[0] == 'X') &&
        token.find_first_not_of("Dd", 1) == std::string_view::npos &&
        (token[1] == 'D' || token.size() == 2)) {
        return true;
    }
    return isFace(token);
}

bool isHandle(std::string_view token) {
    if (token.size() < 2 || token[0] != '@') {
        return false;
    }
    bool letter = false;
    for (const char c : token.substr(1)) {
        if (isAsciiLetter(c)) {
            letter = true;
        } else if (!isDigit(c) && c != '_' && c != '.') {
            return false;
        }
    }
    return letter;
}

struct Entry {
    std::string_view latin;
    std::string_view cyrillic;
    bool afterNumber;
};

// Lower-case, as they are written; Cyrillic in UTF-8.
constexpr std::array kUnits = {
    Entry{"km", "км", true},      Entry{"kg", "кг", true},     Entry{"g", "г", true},
    Entry{"gr", "гр", true},      Entry{"mg", "мг", true},     Entry{"ml", "мл", true},
    Entry{"l", "л", true},        Entry{"min", "мин", true},   Entry{"ch", "ч", true},
    Entry{"sek", "сек", true},    Entry{"m", "м", true},       Entry{"cm", "см", true},
    Entry{"sm", "см", true},      Entry{"mm", "мм", true},     Entry{"lv", "лв", true},
    Entry{"lw", "лв", true},      Entry{"st", "ст", true},     Entry{"br", "бр", true},
    Entry{"kv.m", "кв.м", true},  Entry{"ch.l", "ч.л", true},  Entry{"s.l", "с.л", true},
    Entry{"km/ch", "км/ч", true}, Entry{"km/h", "км/ч", true}, Entry{"j.k", "ж.к", false},
    Entry{"zh.k", "ж.к", false},
};

} // namespace

bool isKeptToken(std::string_view chunk) {
    // A chat digit starts words ("6te", "4ovek"), none of these.
    if (chunk.empty() || isDigit(chunk[0]) || !mayBeToken(chunk, false)) {
        return false;
    }
    const std::string_view token = withoutClosing(chunk);
    return isEmoticon(token) || isHandle(token);
}

bool isNumber(std::string_view chunk) {
    // A measure's number is short; a long run of digits and points is none
    // (nor, so, the part of a stretch without blanks that a stream cuts
    // off before a unit's letters).
    if (chunk.empty() || !isDigit(chunk[0]) || chunk.size() > kLongestNumber) {
        return false;
    }
    chunk = withoutClosing(chunk);
    if (!isDigit(chunk.back())) {
        return false;
    }
    for (const char c : chunk) {
        if (!isDigit(c) && std::string_view(".,:/-").find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

Unit unitOrAbbreviation(std::string_view chunk, bool afterNumber) {
    // Where no number is before, only "j.k." and "zh.k." may be one.
    if (chunk.empty() || (!afterNumber && chunk[0] != 'j' && chunk[0] != 'z') ||
        !mayBeToken(chunk, afterNumber)) {
        return {};
    }
    for (const Entry& entry : kUnits) {
        if ((entry.afterNumber && !afterNumber) ||
            chunk.substr(0, entry.latin.size()) != entry.latin) {
            continue;
        }
        const std::string_view rest = chunk.substr(entry.latin.size());
        // An abbreviation's point shows it; a unit may end its chunk.
        if ((!entry.afterNumber && (rest.empty() || rest[0] != '.')) ||
            withoutClosing(rest).size() != 0) {
            continue;
        }
        return {entry.cyrillic, entry.latin.size()};
    }
    return {};
}

bool isKeptWord(std::string_view lowerWord) {
    // Sorted, for the binary search.
    static constexpr std::array<std::string_view, 30> kKept = {
        "btw",       "cv",     "facebook", "fb",      "gmail",     "google",   "gps", "iban",
        "instagram", "iphone", "java",     "lol",     "messenger", "netflix",  "omg", "pdf",
        "pls",       "plz",    "python",   "samsung", "skype",     "telegram", "thx", "tiktok",
        "usb",       "viber",  "whatsapp", "wifi",    "wtf",       "youtube"};
    return std::binary_search(kKept.begin(), kKept.end(), lowerWord);
}

} // namespace velmora::chat

// ASCII, the part of every text that passes every table as it is. Where
// names or words compare without regard to case, the case is ASCII's: every
// byte above 0x7F stays as it is, so that a byte of a UTF-8 or Windows-1251
// letter never matches an ASCII one.
#pragma once

#include <string>
#include <string_view>

namespace velmora::ascii {

inline bool isCapital(unsigned char b) {
    return b >= 'A' && b <= 'Z';
}

inline bool isSmall(unsigned char b) {
    return b >= 'a' && b <= 'z';
}

inline bool isLetter(unsigned char b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

inline bool isDigit(unsigned char b) {
    return b >= '0' && b <= '9';
}

inline char toLower(char c) {
    return isCapital(static_cast<unsigned char>(c)) ? static_cast<char>(c - 'A' + 'a') : c;
}

inline void lowerInPlace(std::string& text) {
    for (char& c : text) {
        c = toLower(c);
    }
}

inline std::string toLower(std::string_view text) {
    std::string lower(text);
    lowerInPlace(lower);
    return lower;
}

} // namespace velmora::ascii

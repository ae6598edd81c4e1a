// UTF-8 coding, the one place for it: the engine, the Windows-1251 codec, the
// profile error texts and the text box all read and write UTF-8 through
// these. Well-formed means Unicode's definition: no overlong forms, no
// surrogates, nothing above U+10FFFF. The scans over whole texts that the
// kernels speed up are in core/kernels/Scans.h.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::utf8 {

// What sequenceLength answers for bytes that begin a well-formed sequence
// which the end of the text cuts short (a chunk may end inside a character).
constexpr int kCutShort = -1;

// A continuation byte: 10xxxxxx (kContinuationTag in the bits of
// kContinuationMask), never the first byte of a character; its other six
// bits (kContinuationBits) carry six bits of the code point.
constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuationTag = 0x80;
constexpr unsigned char kContinuationBits = 0x3F;

inline bool isContinuation(unsigned char b) {
    return (b & kContinuationMask) == kContinuationTag;
}

// The length (1 to 4) of the well-formed sequence at p, 0 when the byte at p
// begins none, or kCutShort. p < end.
inline int sequenceLength(const unsigned char* p, const unsigned char* end) {
    const unsigned char lead = *p;
    if (lead < 0x80) {
        return 1;
    }
    int tail;
    // The range of the second byte: narrower after some leads, which is what
    // rules out overlong forms, surrogates and code points above U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        tail = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        tail = 2;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        tail = 3;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    for (int i = 1; i <= tail; ++i) {
        if (p + i == end) {
            return kCutShort;
        }
        if (p[i] < low || p[i] > high) {
            return 0;
        }
        low = 0x80;
        high = 0xBF;
    }
    return tail + 1;
}

// Reading a text backwards: the unit that holds the byte at p (begin <= p <
// end), where a unit is a well-formed sequence, one that the end cuts short,
// or a byte that begins neither; its first byte and what sequenceLength says
// of it (0 for such a byte). Units tile the text, so the one before starts
// at the byte before start.
struct Unit {
    const unsigned char* start;
    int length;
};

inline Unit unitAt(const unsigned char* begin, const unsigned char* p, const unsigned char* end) {
    if (!isContinuation(*p)) {
        return {p, sequenceLength(p, end)};
    }
    // Part of a sequence that starts up to three bytes before, or a stray
    // byte of its own.
    for (std::ptrdiff_t back = 1; back <= 3 && p - back >= begin; ++back) {
        if (!isContinuation(p[-back])) {
            const int length = sequenceLength(p - back, end);
            if (length == kCutShort || length > back) {
                return {p - back, length};
            }
            break;
        }
    }
    return {p, 0};
}

// The code point of the well-formed sequence of the given length at p.
inline char32_t decode(const unsigned char* p, int length) {
    switch (length) {
    case 1:
        return p[0];
    case 2:
        return (char32_t(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    case 3:
        return (char32_t(p[0] & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    default:
        return (char32_t(p[0] & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) |
               (char32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    }
}

// Writes the UTF-8 form of c (at most 4 bytes) at out; returns the end.
// Constant too, so that a byte to look for can be named by its character.
constexpr char* encode(char32_t c, char* out) {
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xF0 | (c >> 18));
        *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

inline void append(char32_t c, std::string& out) {
    char bytes[4];
    out.append(bytes, std::size_t(encode(c, bytes) - bytes));
}

inline const unsigned char* bytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// The code point of a text that is exactly one well-formed character.
std::optional<char32_t> singleCodePoint(std::string_view text);

// For a byte at p that begins no well-formed sequence, how many bytes an error
// message names: a lead byte with the continuation bytes that follow it, as
// far as the length it announces; otherwise that byte alone.
std::size_t malformedLength(const unsigned char* p, const unsigned char* end);

// UTF-8 to UTF-16 (as a console takes text), writing at most one unit per
// byte at out and moving out on; a byte that begins no well-formed sequence
// becomes U+FFFD. Stops before a sequence that end cuts short, and returns
// where it stopped: the next piece of the text completes it.
const unsigned char* toUtf16(const unsigned char* p, const unsigned char* end, char16_t*& out);

// Code points with every byte that begins no well-formed sequence kept as the
// lone surrogate U+DC00 + byte (U+DC80..U+DCFF): such a unit is no character,
// so it matches no key and never merges with its neighbours, and it turns back
// into the same byte.
constexpr char32_t kEscapeBase = 0xDC00;
inline bool isEscapedByte(char32_t c) {
    return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF;
}
std::u32string decodeEscaped(std::string_view text);
void appendEscaped(std::u32string_view text, std::string& out);

// The length of text without a sequence cut short at its end (at most three
// bytes): what stays of a text whose reading failed inside a character.
inline std::size_t lengthWithoutCutShortEnd(std::string_view text) {
    const unsigned char* end = bytesOf(text) + text.size();
    for (std::size_t i = text.size() > 3 ? text.size() - 3 : 0; i < text.size(); ++i) {
        if (sequenceLength(bytesOf(text) + i, end) == kCutShort) {
            return i;
        }
    }
    return text.size();
}

} // namespace velmora::utf8

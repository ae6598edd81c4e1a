/*
 * Turns UTF-8 into code points or UTF-16, and escaped code points back into bytes. Bytes reach
 * decode(), which checks nothing, only after sequenceLength() has given a positive length. No
 * state is kept between calls, so a caller of toUtf16() carries on from the pointer it returns.
 */
#include "core/text/Utf8.h"

#include <cstdint>
#include <cstring>

namespace velmora::utf8 {

std::optional<char32_t> singleCodePoint(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const unsigned char* const p = bytesOf(text);
    const int length = sequenceLength(p, p + text.size());
    if (length <= 0 || std::size_t(length) != text.size()) {
        return std::nullopt;
    }
    return decode(p, length);
}

std::size_t malformedLength(const unsigned char* p, const unsigned char* end) {
    const unsigned char lead = *p;
    // Only continuation bits count here, not the narrower second-byte ranges: ED A0 80 gives 3, E2
    // 82 41 gives 2.
    const std::size_t announced = lead >= 0xC2 && lead <= 0xDF   ? 2
                                  : lead >= 0xE0 && lead <= 0xEF ? 3
                                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                 : 1;
    std::size_t length = 1;
    while (length < announced && p + length < end && isContinuation(p[length])) {
        ++length;
    }
    return length;
}

const unsigned char* toUtf16(const unsigned char* p, const unsigned char* end, char16_t*& out) {
    while (p < end) {
        if (*p < 0x80) {
            *out++ = *p++;
            continue;
        }
        const int length = sequenceLength(p, end);
        // Tested before 0 because the missing bytes may still come; U+FFFD here would split a good
        // character.
        if (length == kCutShort) {
            break;
        }
        if (length == 0) {
            *out++ = u'\uFFFD';
            ++p;
            continue;
        }
        const char32_t c = decode(p, length);
        p += length;
        if (c < 0x10000) {
            *out++ = static_cast<char16_t>(c);
        } else {
            *out++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return p;
}

std::u32string decodeEscaped(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    const unsigned char* p = bytesOf(text);
    const unsigned char* const end = p + text.size();
    while (p < end) {
        const int length = sequenceLength(p, end);
        if (length > 0) {
            result.push_back(decode(p, length));
            p += length;
        } else {
            // A cut-short sequence lands here too, byte by byte. ASCII never does, so FF becomes
            // U+DCFF and the result stays within isEscapedByte().
            result.push_back(kEscapeBase + *p++);
        }
    }
    return result;
}

void appendEscaped(std::u32string_view text, std::string& out) {
    for (const char32_t c : text) {
        // Unambiguous, as decode() of a well-formed sequence never yields a surrogate.
        if (isEscapedByte(c)) {
            out += char(c - kEscapeBase);
        } else {
            append(c, out);
        }
    }
}

} // namespace velmora::utf8

/*
 * Failure messages, repeatable pseudo-random numbers and a strict UTF-8 scan for fuzz checks. A
 * failed check usually builds its detail with difference(), which renders both texts through
 * quoted(), and fail() prints that and ends the process. validCharLength() decides what counts as
 * a character; invalidBytes() and toValidUtf8() walk a text by its answer, stepping one byte where
 * it gives 0. Only Random keeps state between calls.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace velmora::fuzz {

// The detail is printed as a C string, which ends at the first NUL; quoted() writes that byte as
// \x00, so quoted input cannot cut the message short.
void fail(const char* file, int line, const char* condition, const std::string& detail) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n%s\n", file, line, condition, detail.c_str());
    // abort() need not flush stdio buffers.
    std::fflush(stderr);
    std::abort();
}

std::string quoted(std::string_view bytes) {
    constexpr std::size_t kShown = 400;
    std::string out = "\"";
    const auto put = [&out](std::string_view part) {
        for (const char c : part) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (byte >= 0x20 && byte < 0x7F) {
                out += c;
            } else if (c == '\n') {
                out += "\\n";
            } else if (c == '\r') {
                out += "\\r";
            } else {
                static constexpr char kHex[] = "0123456789ABCDEF";
                out += "\\x";
                out += kHex[byte >> 4];
                out += kHex[byte & 0xF];
            }
        }
    };
    if (bytes.size() <= kShown) {
        put(bytes);
    } else {
        // 1000 bytes show the first 200, "(600 bytes)" and the last 200.
        put(bytes.substr(0, kShown / 2));
        out += "\" ... (" + std::to_string(bytes.size() - kShown) + " bytes) ... \"";
        put(bytes.substr(bytes.size() - kShown / 2));
    }
    out += "\" (" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

std::string difference(std::string_view expected, std::string_view actual) {
    // With both ends given, the scan stops at the shorter text: "abc" against "abcd" gives offset
    // 3.
    const auto mismatch =
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    const auto at = static_cast<std::size_t>(mismatch.first - expected.begin());
    // Starts up to 40 bytes early for context: a difference at 100 shows bytes 60 to 139.
    const std::size_t from = at > 40 ? at - 40 : 0;
    return "expected: " + quoted(expected) + "\n  actual: " + quoted(actual) +
           "\nfirst difference at byte " + std::to_string(at) + ": expected " +
           quoted(expected.substr(from, 80)) + "\n                     actual " +
           quoted(actual.substr(std::min(from, actual.size()), 80));
}

std::uint64_t Random::next() {
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t hashBytes(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        // Without the cast, a signed char from 0x80 up would sign-extend into the high bits of the
        // hash.
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

std::size_t validCharLength(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    const auto at = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    // Narrowed for four leads: E0 80 would be overlong, ED A0 a surrogate, F0 80 overlong and F4
    // 90 above U+10FFFF.
    unsigned char low = 0x80; // range of the second byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) {
            low = 0xA0;
        } else if (lead == 0xED) {
            high = 0x9F;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;
        }
    } else {
        return 0;
    }
    // The size is tested first, since at() checks no bounds; a character cut off by the end of
    // text gives 0.
    if (text.size() < length || at(1) < low || at(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (at(i) < 0x80 || at(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

std::string invalidBytes(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = validCharLength(text.substr(i));
        if (length == 0) {
            out += text[i];
            // Only one byte is skipped, so a character right after a broken one is still found: E2
            // 82 41 yields E2 82 and keeps 41 as valid.
            ++i;
        } else {
            i += length;
        }
    }
    return out;
}

std::string blanks(std::string_view text) {
    std::string result;
    for (const char c : text) {
        // Bytes can be compared singly, as multi-byte UTF-8 characters hold none below 0x80.
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            result += c;
        }
    }
    return result;
}

std::string toValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = validCharLength(text.substr(i));
        if (length == 0) {
            // Three bytes replace one, so the result can outgrow the reserved size.
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text, i, length);
            i += length;
        }
    }
    return out;
}

} // namespace velmora::fuzz

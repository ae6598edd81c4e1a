// The portable kernel: a character at a time, eight ASCII bytes at once. The
// other kernels use its loops for what their steps leave: a text's tail, and
// a text too short for a step.
#include "core/kernels/Kernels.h"
#include "core/text/Ascii.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <cstring>

namespace velmora::kernels {

Progress substituteBytes(const UnitTable& table, const unsigned char* p, const unsigned char* stop,
                         const unsigned char* end, char* w) {
    while (p < stop) {
        const unsigned char b = *p;
        if (b < 0x80 && end - p >= 8) {
            copyAsciiRun(p, w);
        } else if (isKeyCharAt(p, end)) {
            w = put(w, table.units[kUnitKeyChar + keyIndexAt(p)]);
            p += 2;
        } else {
            *w++ = char(b);
            ++p;
        }
    }
    return {p, w};
}

namespace {

// The byte at p, or 0 past the end.
unsigned char byteAt(const unsigned char* p, const unsigned char* end) {
    return p < end ? *p : 0;
}

// The bytes of a character of kCapitals or kOldLetters: a capital of the key
// range, or one of the old letters' small ones.
bool inCapitalRanges(unsigned char lead, unsigned char second) {
    return kCapitals.holds(lead, second) || kOldLetters.holds(lead, second);
}

} // namespace

const unsigned char* findRuledWordBytes(const unsigned char* p, const unsigned char* end) {
    for (; p < end; ++p) {
        const unsigned char b0 = *p;
        const unsigned char b1 = byteAt(p + 1, end);
        const unsigned char b2 = byteAt(p + 2, end);
        const unsigned char b3 = byteAt(p + 3, end);
        const bool capitalAfterAscii =
            ascii::isCapital(b0) && (ascii::isCapital(b1) || inCapitalRanges(b1, b2));
        const bool capitalAfterCyrillic =
            inCapitalRanges(b0, b1) && (ascii::isCapital(b2) || inCapitalRanges(b2, b3));
        const bool ia = (kSmallI.is(b0, b1) || kCapitalI.is(b0, b1)) &&
                        (kSmallYa.is(b2, b3) || kCapitalYa.is(b2, b3));
        const bool bulgaria = kCapitalBe.is(b0, b1) && kSmallHardSign.is(b2, b3);
        if (capitalAfterAscii || capitalAfterCyrillic || ia || bulgaria) {
            return p;
        }
    }
    return end;
}

const unsigned char* validRunEndBytes(const unsigned char* p, const unsigned char* stop,
                                      const unsigned char* end) {
    while (p < stop) {
        if (end - p >= 8 && allAscii(load8(p))) {
            p += 8; // eight ASCII bytes at once: most text is mostly ASCII
        } else if (*p < 0x80) {
            ++p;
        } else if (const int length = utf8::sequenceLength(p, end); length > 0) {
            p += length;
        } else {
            break;
        }
    }
    return p;
}

char* fromUtf16Units(const char16_t* p, const char16_t* end, char* out) {
    while (p != end) {
        const char32_t unit = *p++;
        if (unit < 0xD800 || unit > 0xDFFF) {
            out = utf8::encode(unit, out);
        } else if (unit < 0xDC00 && p != end && *p >= 0xDC00 && *p <= 0xDFFF) {
            out = utf8::encode(0x10000 + ((unit - 0xD800) << 10) + (*p++ - 0xDC00), out);
        } else {
            out = utf8::encode(0xFFFD, out);
        }
    }
    return out;
}

bool holdsByteInBytes(const unsigned char* p, const unsigned char* end, unsigned char low,
                      unsigned char high) {
    // Blocks without an early exit inside, so that the compiler vectorises
    // the inner loop.
    constexpr std::ptrdiff_t kBlock = 1024;
    const auto span = static_cast<unsigned char>(high - low);
    while (p < end) {
        const std::ptrdiff_t n = std::min(end - p, kBlock);
        unsigned char found = 0;
        for (std::ptrdiff_t i = 0; i < n; ++i) {
            found |= static_cast<unsigned char>(static_cast<unsigned char>(p[i] - low) <= span);
        }
        if (found != 0) {
            return true;
        }
        p += n;
    }
    return false;
}

const unsigned char* findPairBytes(const unsigned char* p, const unsigned char* end,
                                   unsigned char a, std::size_t distance, unsigned char b) {
    while (std::size_t(end - p) > distance) {
        const auto* at =
            static_cast<const unsigned char*>(std::memchr(p, a, std::size_t(end - p) - distance));
        if (at == nullptr) {
            break;
        }
        if (at[distance] == b) {
            return at;
        }
        p = at + 1;
    }
    return end;
}

namespace {

const unsigned char* validRunEnd(const unsigned char* p, const unsigned char* end) {
    return validRunEndBytes(p, end, end);
}

Progress substitute(const UnitTable& table, const unsigned char* p, const unsigned char* stop,
                    const unsigned char* end, char* w) {
    return substituteBytes(table, p, stop, end, w);
}

} // namespace

const Kernel kPortable{
    "portable",   0, substitute, findRuledWordBytes, validRunEnd, fromUtf16Units, holdsByteInBytes,
    findPairBytes};

} // namespace velmora::kernels

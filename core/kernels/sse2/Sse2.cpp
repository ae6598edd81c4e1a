// The SSE2 kernel (every x86-64 processor has SSE2): sixteen bytes a step.
#include "core/kernels/Kernels.h"

#ifdef VELMORA_KERNELS_X86

#include <emmintrin.h>

namespace velmora::kernels {

namespace {

constexpr std::ptrdiff_t kStep = 16;

__m128i bytes(int b) {
    return _mm_set1_epi8(char(b));
}

__m128i load(const unsigned char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

__m128i is(__m128i v, __m128i bits, __m128i value) {
    return _mm_cmpeq_epi8(_mm_and_si128(v, bits), value);
}

__m128i continuationBytes(__m128i v) {
    return is(v, bytes(utf8::kContinuationMask), bytes(utf8::kContinuationTag));
}

// Sixteen bytes at p (p[16] readable) without a branch per character: each
// byte is classified at once as the first byte of a key character, its second
// byte (which writes nothing), or a byte of its own, and turned into an index
// of the unit table. A key character that starts in the last byte is taken
// whole, so p moves on by 16 or 17, and p never starts at a second byte.
char* step(const UnitTable& table, const unsigned char*& p, char* w) {
    const __m128i x = load(p);
    if (_mm_movemask_epi8(x) == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(w), x);
        p += kStep;
        return w + kStep;
    }
    const __m128i next = load(p + 1);
    const __m128i first =
        _mm_and_si128(is(x, bytes(kKeyLeadMask), bytes(kKeyLeads.low)), continuationBytes(next));
    const __m128i second = _mm_slli_si128(first, 1);
    // keyIndexAt. The bits shifted across byte lanes are masked off.
    const __m128i pair = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(x, 6), bytes(kKeyLeadBit << 6)),
                                      _mm_and_si128(next, bytes(utf8::kContinuationBits)));
    // kUnitKeyChar + index, kUnitSecondByte and a byte's own value, as the
    // low and high byte of a 16-bit index.
    static_assert(kUnitKeyChar == 0x100 && kUnitSecondByte == 0x180);
    const __m128i own = _mm_or_si128(_mm_andnot_si128(second, x),
                                     _mm_and_si128(second, bytes(kUnitSecondByte & 0xFF)));
    const __m128i low = _mm_or_si128(_mm_and_si128(first, pair), _mm_andnot_si128(first, own));
    const __m128i high = _mm_and_si128(_mm_or_si128(first, second), bytes(1));
    alignas(16) std::uint16_t index[kStep];
    _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_unpacklo_epi8(low, high));
    _mm_store_si128(reinterpret_cast<__m128i*>(index + 8), _mm_unpackhi_epi8(low, high));
    for (const std::uint16_t i : index) {
        w = put(w, table.units[i]);
    }
    p += kStep + ((_mm_movemask_epi8(first) >> (kStep - 1)) & 1);
    return w;
}

} // namespace

Progress substituteSse2(const UnitTable& table, const unsigned char* p, const unsigned char* stop,
                        const unsigned char* end, char* w) {
    // The step looks at the byte after its sixteen.
    while (p < stop && end - p > kStep) {
        w = step(table, p, w);
    }
    return substituteBytes(table, p, stop, end, w);
}

namespace {

// v in lo..hi, unsigned.
__m128i inRange(__m128i v, int lo, int hi) {
    const __m128i shifted = _mm_sub_epi8(v, bytes(lo));
    return _mm_cmpeq_epi8(_mm_min_epu8(shifted, bytes(hi - lo)), shifted);
}

__m128i equals(__m128i v, int b) {
    return _mm_cmpeq_epi8(v, bytes(b));
}

// Where a letter of the key range is, from where the range's lead bytes are
// in the step (leads) and the bytes one place on (y).
__m128i letter(const __m128i (&leads)[2], __m128i y, TwoBytes c) {
    return _mm_and_si128(leads[keyLeadIndex(c.lead)], equals(y, c.second));
}

__m128i within(const __m128i (&leads)[2], __m128i y, TwoByteRange range) {
    return _mm_and_si128(leads[keyLeadIndex(range.lead)], inRange(y, range.low, range.high));
}

} // namespace

// As findRuledWordBytes does it, fourteen places a step.
const unsigned char* findRuledWordSse2(const unsigned char* p, const unsigned char* end) {
    for (; end - p > kStep; p += kStep - 2) {
        const __m128i x = load(p);
        const __m128i y = load(p + 1);
        const __m128i leads[] = {equals(x, kKeyLeads.low), equals(x, kKeyLeads.high)};
        const auto mask = [](__m128i v) { return std::uint64_t(unsigned(_mm_movemask_epi8(v))); };
        const LetterMasks m{
            mask(inRange(x, 'A', 'Z')),
            mask(_mm_or_si128(within(leads, y, kCapitals), within(leads, y, kOldLetters))),
            mask(_mm_or_si128(letter(leads, y, kSmallI), letter(leads, y, kCapitalI))),
            mask(_mm_or_si128(letter(leads, y, kSmallYa), letter(leads, y, kCapitalYa))),
            mask(letter(leads, y, kCapitalBe)),
            mask(letter(leads, y, kSmallHardSign)),
        };
        if (const std::uint64_t found = ruledPlaces(m, kStep); found != 0) {
            return p + std::countr_zero(found);
        }
    }
    return findRuledWordBytes(p, end);
}

// Sixteen bytes a step while the text is ASCII and two-byte sequences (as
// Cyrillic is); the byte-by-byte loop reads any other step.
const unsigned char* validRunEndSse2(const unsigned char* p, const unsigned char* end) {
    std::uint64_t carry = 0;
    while (end - p > kStep) {
        const __m128i x = load(p);
        const auto high = std::uint64_t(unsigned(_mm_movemask_epi8(x)));
        if (high == 0 && carry == 0) {
            p += kStep;
            continue;
        }
        const auto continuation = std::uint64_t(unsigned(_mm_movemask_epi8(continuationBytes(x))));
        const auto lead = std::uint64_t(
            unsigned(_mm_movemask_epi8(inRange(x, kTwoByteLeads.low, kTwoByteLeads.high))));
        const auto continuationNext =
            std::uint64_t(unsigned(_mm_movemask_epi8(continuationBytes(load(p + 1)))));
        if (twoByteStep(high, continuation, lead, continuationNext, kStep, carry)) {
            p += kStep;
            continue;
        }
        const unsigned char* const stop = p + kStep;
        p = validRunEndBytes(p - carry, stop, end);
        carry = 0;
        if (p < stop) {
            return p;
        }
    }
    return validRunEndBytes(p - carry, end, end);
}

// Sixteen places a step.
const unsigned char* findPairSse2(const unsigned char* p, const unsigned char* end, unsigned char a,
                                  std::size_t distance, unsigned char b) {
    for (; std::size_t(end - p) >= kStep + distance; p += kStep) {
        const unsigned found = unsigned(
            _mm_movemask_epi8(_mm_and_si128(equals(load(p), a), equals(load(p + distance), b))));
        if (found != 0) {
            return p + std::countr_zero(found);
        }
    }
    return findPairBytes(p, end, a, distance, b);
}

// Sixty-four bytes a step, with one test for the step.
bool holdsByteInSse2(const unsigned char* p, const unsigned char* end, unsigned char low,
                     unsigned char high) {
    constexpr std::ptrdiff_t kBytes = 4 * kStep;
    for (; end - p >= kBytes; p += kBytes) {
        __m128i found = _mm_setzero_si128();
        for (std::ptrdiff_t i = 0; i < kBytes; i += kStep) {
            found = _mm_or_si128(found, inRange(load(p + i), low, high));
        }
        if (_mm_movemask_epi8(found) != 0) {
            return true;
        }
    }
    return holdsByteInBytes(p, end, low, high);
}

const Kernel kSse2{"sse2",          0,
                   substituteSse2,  findRuledWordSse2,
                   validRunEndSse2, fromUtf16Units,
                   holdsByteInSse2, findPairSse2};

} // namespace velmora::kernels

#endif

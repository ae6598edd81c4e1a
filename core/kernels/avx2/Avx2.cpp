// The AVX2 kernel: thirty-two bytes a step. Only the functions in this file
// are compiled for AVX2 (the target attribute); the dispatcher picks the
// kernel only on a processor that has it. The substitution is the SSE2
// kernel's: it writes each byte's image by one store, which bounds the
// speed whatever the step (docs/performance.md has the measurements that
// chose the SSE2 kernel's step over one of thirty-two bytes).
#include "core/kernels/Kernels.h"

#ifdef VELMORA_KERNELS_X86

#include <immintrin.h>

// What this file is compiled for, and so what the dispatcher asks of the
// processor (Kernel::needs).
#define VELMORA_AVX2_TARGETS "avx2,bmi,bmi2,popcnt"
#define VELMORA_AVX2 __attribute__((target(VELMORA_AVX2_TARGETS)))

namespace velmora::kernels {

namespace {

constexpr std::ptrdiff_t kStep = 32;

VELMORA_AVX2 inline __m256i bytes(int b) {
    return _mm256_set1_epi8(char(b));
}

VELMORA_AVX2 inline __m256i load(const unsigned char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

VELMORA_AVX2 inline __m256i is(__m256i v, __m256i bits, __m256i value) {
    return _mm256_cmpeq_epi8(_mm256_and_si256(v, bits), value);
}

VELMORA_AVX2 inline __m256i inRange(__m256i v, int lo, int hi) {
    const __m256i shifted = _mm256_sub_epi8(v, bytes(lo));
    return _mm256_cmpeq_epi8(_mm256_min_epu8(shifted, bytes(hi - lo)), shifted);
}

VELMORA_AVX2 inline __m256i equals(__m256i v, int b) {
    return _mm256_cmpeq_epi8(v, bytes(b));
}

VELMORA_AVX2 inline std::uint64_t mask(__m256i v) {
    return std::uint64_t(unsigned(_mm256_movemask_epi8(v)));
}

VELMORA_AVX2 inline __m256i continuationBytes(__m256i v) {
    return is(v, bytes(utf8::kContinuationMask), bytes(utf8::kContinuationTag));
}

// Where a letter of the key range is, from where the range's lead bytes are
// in the step (leads) and the bytes one place on (y).
VELMORA_AVX2 inline __m256i letter(const __m256i (&leads)[2], __m256i y, TwoBytes c) {
    return _mm256_and_si256(leads[keyLeadIndex(c.lead)], equals(y, c.second));
}

VELMORA_AVX2 inline __m256i within(const __m256i (&leads)[2], __m256i y, TwoByteRange range) {
    return _mm256_and_si256(leads[keyLeadIndex(range.lead)], inRange(y, range.low, range.high));
}

// As findRuledWordBytes does it, thirty places a step.
VELMORA_AVX2 const unsigned char* findRuledWord(const unsigned char* p, const unsigned char* end) {
    for (; end - p > kStep; p += kStep - 2) {
        const __m256i x = load(p);
        const __m256i y = load(p + 1);
        const __m256i leads[] = {equals(x, kKeyLeads.low), equals(x, kKeyLeads.high)};
        const LetterMasks m{
            mask(inRange(x, 'A', 'Z')),
            mask(_mm256_or_si256(within(leads, y, kCapitals), within(leads, y, kOldLetters))),
            mask(_mm256_or_si256(letter(leads, y, kSmallI), letter(leads, y, kCapitalI))),
            mask(_mm256_or_si256(letter(leads, y, kSmallYa), letter(leads, y, kCapitalYa))),
            mask(letter(leads, y, kCapitalBe)),
            mask(letter(leads, y, kSmallHardSign)),
        };
        if (const std::uint64_t found = ruledPlaces(m, kStep); found != 0) {
            return p + std::countr_zero(found);
        }
    }
    return findRuledWordBytes(p, end);
}

// Thirty-two bytes a step while the text is ASCII and two-byte sequences (as
// Cyrillic is); the byte-by-byte loop reads any other step.
VELMORA_AVX2 const unsigned char* validRunEnd(const unsigned char* p, const unsigned char* end) {
    std::uint64_t carry = 0;
    while (end - p > kStep) {
        const __m256i x = load(p);
        const auto high = std::uint64_t(unsigned(_mm256_movemask_epi8(x)));
        if (high == 0 && carry == 0) {
            p += kStep;
            continue;
        }
        const auto continuation =
            std::uint64_t(unsigned(_mm256_movemask_epi8(continuationBytes(x))));
        const auto lead = std::uint64_t(
            unsigned(_mm256_movemask_epi8(inRange(x, kTwoByteLeads.low, kTwoByteLeads.high))));
        const auto continuationNext =
            std::uint64_t(unsigned(_mm256_movemask_epi8(continuationBytes(load(p + 1)))));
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

// A hundred and twenty-eight bytes a step, with one test for the step.
VELMORA_AVX2 bool holdsByteIn(const unsigned char* p, const unsigned char* end, unsigned char low,
                              unsigned char high) {
    constexpr std::ptrdiff_t kBytes = 4 * kStep;
    for (; end - p >= kBytes; p += kBytes) {
        __m256i found = _mm256_setzero_si256();
        for (std::ptrdiff_t i = 0; i < kBytes; i += kStep) {
            found = _mm256_or_si256(found, inRange(load(p + i), low, high));
        }
        if (!_mm256_testz_si256(found, found)) {
            return true;
        }
    }
    return holdsByteInBytes(p, end, low, high);
}

} // namespace

const Kernel kAvx2{"avx2",         isaSetOf(VELMORA_AVX2_TARGETS),
                   substituteSse2, findRuledWord,
                   validRunEnd,    fromUtf16Units,
                   holdsByteIn};

} // namespace velmora::kernels

#endif

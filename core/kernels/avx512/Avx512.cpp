// The AVX-512 kernel, for processors with VBMI and VBMI2 (byte permutes and
// byte compression): sixty-four bytes a step with no store per character.
// Each byte of the step yields up to two output bytes: a byte of its own
// itself, the first byte of a key character its image's bytes 1-2, the
// second byte its bytes 3-4 (looked up in the unit table's byte planes, 128
// entries by one two-register permute); the 128 candidates are then
// compressed to those that exist. A step with an image longer than four
// bytes goes through the portable loop. Only the functions in this file are
// compiled for AVX-512.
#include "core/kernels/Kernels.h"

#ifdef VELMORA_KERNELS_X86

#include <algorithm>
#include <immintrin.h>

// What this file is compiled for, and so what the dispatcher asks of the
// processor (Kernel::needs).
#define VELMORA_AVX512_TARGETS "avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt"
#define VELMORA_AVX512 __attribute__((target(VELMORA_AVX512_TARGETS)))

namespace velmora::kernels {

namespace {

constexpr std::ptrdiff_t kStep = 64;

VELMORA_AVX512 inline __m512i bytes(int b) {
    return _mm512_set1_epi8(char(b));
}

VELMORA_AVX512 inline __m512i load(const void* p) {
    return _mm512_loadu_si512(p);
}

VELMORA_AVX512 inline std::uint64_t is(__m512i v, unsigned char bits, unsigned char value) {
    return _mm512_cmpeq_epi8_mask(_mm512_and_si512(v, bytes(bits)), bytes(value));
}

VELMORA_AVX512 inline std::uint64_t continuationBytes(__m512i v) {
    return is(v, utf8::kContinuationMask, utf8::kContinuationTag);
}

// The two halves of a 128-entry byte table.
struct Table128 {
    __m512i low;
    __m512i high;
};

VELMORA_AVX512 inline Table128 table128(const std::array<std::uint8_t, kKeyRangeSize>& entries) {
    return {load(entries.data()), load(entries.data() + 64)};
}

VELMORA_AVX512 inline __m512i lookup(const Table128& table, __m512i index) {
    return _mm512_permutex2var_epi8(table.low, index, table.high);
}

// Byte j of an interleaving of a (even places) and b (odd places), from
// byte `from` of each, as the index of a two-register permute.
constexpr std::array<std::uint8_t, 64> interleaving(int from) {
    std::array<std::uint8_t, 64> index{};
    for (int j = 0; j < 64; ++j) {
        index[std::size_t(j)] = std::uint8_t((j % 2 == 1 ? 64 : 0) + from + j / 2);
    }
    return index;
}

// Each byte from the place before it.
constexpr std::array<std::uint8_t, 64> placeBefore() {
    std::array<std::uint8_t, 64> index{};
    for (int j = 1; j < 64; ++j) {
        index[std::size_t(j)] = std::uint8_t(j - 1);
    }
    return index;
}

alignas(64) constexpr std::array<std::uint8_t, 64> kEvenFromLow = interleaving(0);
alignas(64) constexpr std::array<std::uint8_t, 64> kEvenFromHigh = interleaving(32);
alignas(64) constexpr std::array<std::uint8_t, 64> kPlaceBefore = placeBefore();

// Mask bits of a at the even places and of b at the odd places, from bit
// `from` of each.
VELMORA_AVX512 inline std::uint64_t interleave(std::uint64_t a, std::uint64_t b, int from) {
    return _pdep_u64((a >> from) & 0xFFFFFFFFu, 0x5555555555555555u) |
           _pdep_u64((b >> from) & 0xFFFFFFFFu, 0xAAAAAAAAAAAAAAAAu);
}

VELMORA_AVX512 Progress substitute(const UnitTable& table, const unsigned char* p,
                                   const unsigned char* stop, const unsigned char* end, char* w) {
    const Table128 planes[] = {table128(table.planes[0]), table128(table.planes[1]),
                               table128(table.planes[2]), table128(table.planes[3])};
    const Table128 lengths = table128(table.lengths);
    const __m512i evenFromLow = load(kEvenFromLow.data());
    const __m512i evenFromHigh = load(kEvenFromHigh.data());
    const __m512i previous = load(kPlaceBefore.data());

    // A step looks at the byte after its sixty-four; near the end of the
    // text it reads only what is left (the rest reads as zero bytes, so a
    // key character cut short stays bytes of its own).
    while (p < stop) {
        const std::ptrdiff_t left = end - p;
        const bool whole = left > kStep;
        const std::uint64_t inText = left >= kStep ? ~0ull : (1ull << left) - 1;
        const __m512i x = whole ? load(p) : _mm512_maskz_loadu_epi8(inText, p);
        const std::ptrdiff_t size = whole ? kStep : std::min(left, kStep);
        if (_mm512_movepi8_mask(x) == 0) {
            _mm512_storeu_si512(w, x);
            p += size;
            w += size;
            continue;
        }
        const __m512i next = whole ? load(p + 1) : _mm512_maskz_loadu_epi8(inText >> 1, p + 1);
        std::uint64_t first = is(x, kKeyLeadMask, kKeyLeads.low) & continuationBytes(next);
        // A key character that starts in the last byte waits for the next step.
        const std::uint64_t lastStarts = first >> 63;
        const std::uint64_t taken = inText & ~(lastStarts << 63);
        first &= taken;
        const std::uint64_t second = first << 1;
        // keyIndexAt. The bits shifted across byte lanes are masked off.
        const __m512i index =
            _mm512_or_si512(_mm512_and_si512(_mm512_slli_epi16(x, 6), bytes(kKeyLeadBit << 6)),
                            _mm512_and_si512(next, bytes(utf8::kContinuationBits)));
        const __m512i length = lookup(lengths, index);
        if ((_mm512_cmpgt_epu8_mask(length, bytes(int(kPlaneImage))) & first) != 0) {
            const Progress done = substituteBytes(table, p, p + size, end, w);
            p = done.read;
            w = done.written;
            continue;
        }
        // The second byte's part comes from the index of the byte before it.
        const __m512i indexBefore = _mm512_maskz_permutexvar_epi8(~0ull, previous, index);
        const __m512i lengthBefore = _mm512_maskz_permutexvar_epi8(~0ull, previous, length);
        __m512i slot0 = _mm512_mask_mov_epi8(x, first, lookup(planes[0], index));
        slot0 = _mm512_mask_mov_epi8(slot0, second, lookup(planes[2], indexBefore));
        const __m512i slot1 =
            _mm512_mask_mov_epi8(lookup(planes[1], index), second, lookup(planes[3], indexBefore));
        const std::uint64_t own = taken & ~first & ~second;
        const std::uint64_t has0 = own | (first & _mm512_cmpge_epu8_mask(length, bytes(1))) |
                                   (second & _mm512_cmpge_epu8_mask(lengthBefore, bytes(3)));
        const std::uint64_t has1 = (first & _mm512_cmpge_epu8_mask(length, bytes(2))) |
                                   (second & _mm512_cmpge_epu8_mask(lengthBefore, bytes(4)));

        const std::uint64_t keepLow = interleave(has0, has1, 0);
        const std::uint64_t keepHigh = interleave(has0, has1, 32);
        const __m512i low = _mm512_permutex2var_epi8(slot0, evenFromLow, slot1);
        const __m512i high = _mm512_permutex2var_epi8(slot0, evenFromHigh, slot1);
        _mm512_storeu_si512(w, _mm512_maskz_compress_epi8(keepLow, low));
        w += _mm_popcnt_u64(keepLow);
        _mm512_storeu_si512(w, _mm512_maskz_compress_epi8(keepHigh, high));
        w += _mm_popcnt_u64(keepHigh);
        p += size - std::ptrdiff_t(lastStarts);
    }
    return {p, w};
}

VELMORA_AVX512 inline std::uint64_t inRange(__m512i v, int lo, int hi) {
    return _mm512_cmple_epu8_mask(_mm512_sub_epi8(v, bytes(lo)), bytes(hi - lo));
}

VELMORA_AVX512 inline std::uint64_t equals(__m512i v, int b) {
    return _mm512_cmpeq_epi8_mask(v, bytes(b));
}

// Where a letter of the key range is, from where the range's lead bytes are
// in the step (leads) and the bytes one place on (y).
VELMORA_AVX512 inline std::uint64_t letter(const std::uint64_t (&leads)[2], __m512i y, TwoBytes c) {
    return leads[keyLeadIndex(c.lead)] & equals(y, c.second);
}

VELMORA_AVX512 inline std::uint64_t within(const std::uint64_t (&leads)[2], __m512i y,
                                           TwoByteRange range) {
    return leads[keyLeadIndex(range.lead)] & inRange(y, range.low, range.high);
}

// As findRuledWordBytes does it, sixty-two places a step.
VELMORA_AVX512 const unsigned char* findRuledWord(const unsigned char* p,
                                                  const unsigned char* end) {
    for (; end - p > kStep; p += kStep - 2) {
        const __m512i x = load(p);
        const __m512i y = load(p + 1);
        const std::uint64_t leads[] = {equals(x, kKeyLeads.low), equals(x, kKeyLeads.high)};
        const LetterMasks m{
            inRange(x, 'A', 'Z'),
            within(leads, y, kCapitals) | within(leads, y, kOldLetters),
            letter(leads, y, kSmallI) | letter(leads, y, kCapitalI),
            letter(leads, y, kSmallYa) | letter(leads, y, kCapitalYa),
            letter(leads, y, kCapitalBe),
            letter(leads, y, kSmallHardSign),
        };
        if (const std::uint64_t found = ruledPlaces(m, kStep); found != 0) {
            return p + std::countr_zero(found);
        }
    }
    return findRuledWordBytes(p, end);
}

// Sixty-four bytes a step while the text is ASCII and two-byte sequences (as
// Cyrillic is); the byte-by-byte loop reads any other step.
VELMORA_AVX512 const unsigned char* validRunEnd(const unsigned char* p, const unsigned char* end) {
    std::uint64_t carry = 0;
    while (end - p > kStep) {
        const __m512i x = load(p);
        const std::uint64_t high = _mm512_movepi8_mask(x);
        if (high == 0 && carry == 0) {
            p += kStep;
            continue;
        }
        const std::uint64_t continuation = continuationBytes(x);
        const std::uint64_t lead = inRange(x, kTwoByteLeads.low, kTwoByteLeads.high);
        const std::uint64_t continuationNext = continuationBytes(load(p + 1));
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

// Thirty-two units a step while they are below U+0800 (ASCII and Cyrillic
// among them): each unit becomes its two UTF-8 bytes, or its one byte, and
// the bytes are compressed together.
VELMORA_AVX512 char* fromUtf16(const char16_t* p, const char16_t* end, char* out) {
    constexpr std::ptrdiff_t kUnits = 32;
    while (end - p >= kUnits) {
        const __m512i units = load(p);
        if (_mm512_cmpge_epu16_mask(units, _mm512_set1_epi16(0x800)) != 0) {
            // A surrogate pair that the step cuts is taken whole.
            const char16_t* const stop =
                p + kUnits +
                (p[kUnits - 1] >= 0xD800 && p[kUnits - 1] < 0xDC00 && end - p > kUnits);
            out = fromUtf16Units(p, stop, out);
            p = stop;
            continue;
        }
        const std::uint64_t ascii = _mm512_cmplt_epu16_mask(units, _mm512_set1_epi16(0x80));
        // Lead byte first, continuation byte second; an ASCII unit as it is.
        const __m512i lead = _mm512_or_si512(_mm512_srli_epi16(units, 6), _mm512_set1_epi16(0xC0));
        const __m512i continuation =
            _mm512_slli_epi16(_mm512_or_si512(_mm512_and_si512(units, _mm512_set1_epi16(0x3F)),
                                              _mm512_set1_epi16(0x80)),
                              8);
        const __m512i pairs =
            _mm512_mask_mov_epi16(_mm512_or_si512(lead, continuation), __mmask32(ascii), units);
        const std::uint64_t keep =
            0x5555555555555555u | _pdep_u64(~ascii & 0xFFFFFFFFu, 0xAAAAAAAAAAAAAAAAu);
        _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(keep, pairs));
        out += _mm_popcnt_u64(keep);
        p += kUnits;
    }
    return fromUtf16Units(p, end, out);
}

// Two hundred and fifty-six bytes a step, with one test for the step; the
// tail by masked loads.
VELMORA_AVX512 bool holdsByteIn(const unsigned char* p, const unsigned char* end, unsigned char low,
                                unsigned char high) {
    constexpr std::ptrdiff_t kBytes = 4 * kStep;
    for (; end - p >= kBytes; p += kBytes) {
        if ((inRange(load(p), low, high) | inRange(load(p + kStep), low, high) |
             inRange(load(p + 2 * kStep), low, high) | inRange(load(p + 3 * kStep), low, high)) !=
            0) {
            return true;
        }
    }
    for (; p < end; p += kStep) {
        const std::ptrdiff_t left = end - p;
        const std::uint64_t inText = left >= kStep ? ~0ull : (1ull << left) - 1;
        if ((inRange(_mm512_maskz_loadu_epi8(inText, p), low, high) & inText) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

const Kernel kAvx512{"avx512",    isaSetOf(VELMORA_AVX512_TARGETS),
                     substitute,  findRuledWord,
                     validRunEnd, fromUtf16,
                     holdsByteIn, findPairSse2};

} // namespace velmora::kernels

#endif

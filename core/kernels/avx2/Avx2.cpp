// The AVX2 kernel: thirty-two bytes a step. Only the functions in this file
// are compiled for AVX2 (the target attribute); the dispatcher picks the
// kernel only on a processor that has it. The substitution writes no store
// per character: as the AVX-512 kernel's, each byte of the step yields up to
// two output bytes (a byte of its own itself, the first byte of a key
// character its image's bytes 1-2, the second byte its bytes 3-4), looked up
// in the unit table's chained planes by byte shuffles, and the candidates are
// compressed by shuffles from a table of masks (core/kernels/Compress.h).
#include "core/kernels/Compress.h"
#include "core/kernels/Kernels.h"

#ifdef VELMORA_KERNELS_X86

#include <algorithm>
#include <array>
#include <immintrin.h>

// What this file is compiled for, and so what the dispatcher asks of the
// processor (Kernel::needs).
#define VELMORA_AVX2_TARGETS "avx2,bmi,bmi2,popcnt,ssse3"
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

// Each byte from the place before it (zero into the first place), across
// the two lanes.
VELMORA_AVX2 inline __m256i fromPlaceBefore(__m256i v) {
    return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(v, v, 0x08), 15);
}

// Sixteen entries of a table, in both lanes.
VELMORA_AVX2 inline __m256i block(const std::uint8_t* entries) {
    return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(entries)));
}

// Byte j of the images of the key characters at 32 places: of any place
// (0..127) by the eight blocks of the unit table's chains, or, kLetters, of
// a place in А..я by its four blocks (the first of them as it is, the rest
// chained).
template <bool kLetters>
VELMORA_AVX2 inline __m256i lookup(const UnitTable& table, std::size_t j, __m256i places) {
    constexpr std::size_t kFirst = kLetters ? UnitTable::kLettersFirst / UnitTable::kBlock : 0;
    constexpr std::size_t kBlocks = kLetters ? UnitTable::kLettersSize / UnitTable::kBlock : 8;
    places = _mm256_sub_epi8(places, bytes(int(kFirst * UnitTable::kBlock)));
    __m256i entry = _mm256_shuffle_epi8(
        block((kLetters ? table.planes[j] : table.chains[j]).data() + kFirst * UnitTable::kBlock),
        places);
    for (std::size_t k = kFirst + 1; k < kFirst + kBlocks; ++k) {
        places = _mm256_sub_epi8(places, bytes(int(UnitTable::kBlock)));
        entry = _mm256_xor_si256(
            entry,
            _mm256_shuffle_epi8(block(table.chains[j].data() + k * UnitTable::kBlock), places));
    }
    return entry;
}

// Where a byte is not zero.
VELMORA_AVX2 inline __m256i nonZero(__m256i v) {
    return _mm256_xor_si256(_mm256_cmpeq_epi8(v, _mm256_setzero_si256()), bytes(0xFF));
}

// Writes the bytes of sixteen that mask keeps at w; returns the next w.
VELMORA_AVX2 inline char* compress(__m128i candidates, unsigned mask, char* w) {
    const unsigned low = mask & 0xFF;
    const unsigned high = mask >> 8;
    const __m128i shuffle = _mm_unpacklo_epi64(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kCompress.low[low].data())),
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kCompress.high[high].data())));
    const __m128i kept = _mm_shuffle_epi8(candidates, shuffle);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(w), kept);
    w += _mm_popcnt_u32(low);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(w), _mm_srli_si128(kept, 8));
    return w + _mm_popcnt_u32(high);
}

// The images of a step's bytes at w, given the step (x), where its key
// characters start and where their second bytes are, and their places:
// each byte's up to two output bytes, compressed to those there are. A key
// character that starts in the last byte is not written (lastStarts), nor
// are the bytes that an earlier step wrote (dead: 0xFF there).
template <bool kLetters>
VELMORA_AVX2 inline char* writeStep(const UnitTable& table, __m256i x, __m256i first,
                                    __m256i second, __m256i index, __m256i dead,
                                    unsigned lastStarts, char* w) {
    const __m256i image0 = lookup<kLetters>(table, 0, index);
    const __m256i image1 = lookup<kLetters>(table, 1, index);
    const __m256i image2 = fromPlaceBefore(lookup<kLetters>(table, 2, index));
    const __m256i image3 = fromPlaceBefore(lookup<kLetters>(table, 3, index));
    const __m256i slot0 = _mm256_blendv_epi8(_mm256_blendv_epi8(x, image0, first), image2, second);
    const __m256i slot1 = _mm256_blendv_epi8(image1, image3, second);
    // Images hold no zero byte here: an image's bytes past its end are zero.
    const __m256i key = _mm256_or_si256(first, second);
    const __m256i has0 = _mm256_andnot_si256(
        dead, _mm256_or_si256(_mm256_xor_si256(key, bytes(0xFF)), nonZero(slot0)));
    const __m256i has1 = _mm256_andnot_si256(dead, _mm256_and_si256(key, nonZero(slot1)));
    // Places 0-7 and 16-23 in a, 8-15 and 24-31 in b, two candidates each.
    const __m256i a = _mm256_unpacklo_epi8(slot0, slot1);
    const __m256i b = _mm256_unpackhi_epi8(slot0, slot1);
    const auto keepA = unsigned(_mm256_movemask_epi8(_mm256_unpacklo_epi8(has0, has1)));
    const auto keepB = unsigned(_mm256_movemask_epi8(_mm256_unpackhi_epi8(has0, has1))) &
                       ~(lastStarts * 0xC0000000u);
    w = compress(_mm256_castsi256_si128(a), keepA & 0xFFFF, w);
    w = compress(_mm256_castsi256_si128(b), keepB & 0xFFFF, w);
    w = compress(_mm256_extracti128_si256(a, 1), keepA >> 16, w);
    return compress(_mm256_extracti128_si256(b, 1), keepB >> 16, w);
}

// Byte j of the images of folded letters (UnitTable::foldedLetters) at 32
// places, by the capitals' two blocks; a small letter's first byte takes the
// case bit flipped.
VELMORA_AVX2 inline __m256i lookupFolded(const UnitTable& table, std::size_t j, __m256i places) {
    // Where the small letters stand, the case bit is the bit that tells the
    // pairs' halves apart.
    static_assert(UnitTable::kCaseBit == UnitTable::kPairs &&
                  UnitTable::kPairs == 2 * UnitTable::kBlock);
    const __m256i letters = _mm256_sub_epi8(places, bytes(int(UnitTable::kLettersFirst)));
    const __m256i pairs = _mm256_andnot_si256(bytes(UnitTable::kCaseBit), letters);
    const __m256i entry = _mm256_xor_si256(
        _mm256_shuffle_epi8(block(table.foldedChains[j].data()), pairs),
        _mm256_shuffle_epi8(block(table.foldedChains[j].data() + UnitTable::kBlock),
                            _mm256_sub_epi8(pairs, bytes(int(UnitTable::kBlock)))));
    return j == 0 ? _mm256_xor_si256(entry, _mm256_and_si256(letters, bytes(UnitTable::kCaseBit)))
                  : entry;
}

// The same when no key character of the step has an image longer than
// UnitTable::kNarrowImage: a key character's image byte 1 comes from its
// first byte, byte 2 from its second, so that each byte yields at most one.
// kFolded: all of them are folded letters.
template <bool kLetters, bool kFolded = false>
VELMORA_AVX2 inline char* writeNarrowStep(const UnitTable& table, __m256i x, __m256i first,
                                          __m256i second, __m256i index, __m256i dead,
                                          unsigned lastStarts, char* w) {
    const __m256i image0 =
        kFolded ? lookupFolded(table, 0, index) : lookup<kLetters>(table, 0, index);
    const __m256i image1 = fromPlaceBefore(kFolded ? lookupFolded(table, 1, index)
                                                   : lookup<kLetters>(table, 1, index));
    const __m256i slot = _mm256_blendv_epi8(_mm256_blendv_epi8(x, image0, first), image1, second);
    const __m256i key = _mm256_or_si256(first, second);
    const unsigned keep =
        unsigned(_mm256_movemask_epi8(_mm256_andnot_si256(
            dead, _mm256_or_si256(_mm256_xor_si256(key, bytes(0xFF)), nonZero(slot))))) &
        ~(lastStarts << (kStep - 1));
    w = compress(_mm256_castsi256_si128(slot), keep & 0xFFFF, w);
    return compress(_mm256_extracti128_si256(slot, 1), keep >> 16, w);
}

// Where the places are in a bitmap of the key range (a bit each, bit
// place % 8 of byte place / 8; UnitTable::narrowLetters): not zero there. A
// place with the high bit set is none.
VELMORA_AVX2 inline __m256i bitAt(const std::array<std::uint8_t, kKeyRangeSize / 8>& bitmap,
                                  __m256i places) {
    alignas(16) static constexpr std::uint8_t kBits[16] = {1, 2, 4, 8, 16, 32, 64, 128,
                                                           1, 2, 4, 8, 16, 32, 64, 128};
    const __m256i bits = _mm256_shuffle_epi8(
        block(bitmap.data()), _mm256_and_si256(_mm256_srli_epi16(places, 3), bytes(0x0F)));
    return _mm256_and_si256(bits, _mm256_shuffle_epi8(block(kBits), places));
}

// The images of a step at w, given its bytes (x), the bytes one place on
// (next) and the places whose bytes an earlier step wrote (dead: 0xFF
// there). A key character that starts in the last byte waits for the next
// step (lastStarts). Inlined at both its calls, so that the loop's dead
// places, none, cost nothing. kFoldedFirst: UnitTable::foldedFirst.
template <bool kFoldedFirst>
[[gnu::always_inline]] VELMORA_AVX2 inline char* writeAnyStep(const UnitTable& table, __m256i x,
                                                              __m256i next, __m256i dead,
                                                              unsigned& lastStarts, char* w) {
    const __m256i first =
        _mm256_andnot_si256(dead, _mm256_and_si256(is(x, bytes(kKeyLeadMask), bytes(kKeyLeads.low)),
                                                   continuationBytes(next)));
    lastStarts = unsigned(_mm256_movemask_epi8(first)) >> (kStep - 1);
    const __m256i second = fromPlaceBefore(first);
    // keyIndexAt. The bits shifted across byte lanes are masked off.
    const __m256i index =
        _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(x, 6), bytes(kKeyLeadBit << 6)),
                        _mm256_and_si256(next, bytes(utf8::kContinuationBits)));
    const __m256i zero = _mm256_setzero_si256();
    if (kFoldedFirst &&
        _mm256_testz_si256(_mm256_cmpeq_epi8(bitAt(table.foldedLetters, index), zero), first)) {
        return writeNarrowStep<true, true>(table, x, first, second, index, dead, lastStarts, w);
    }
    if (_mm256_testz_si256(_mm256_cmpeq_epi8(bitAt(table.narrowLetters, index), zero), first)) {
        return writeNarrowStep<true>(table, x, first, second, index, dead, lastStarts, w);
    }
    if (const __m256i beyondLetters =
            _mm256_andnot_si256(inRange(index, UnitTable::kLettersFirst,
                                        UnitTable::kLettersFirst + UnitTable::kLettersSize - 1),
                                first);
        !_mm256_testz_si256(beyondLetters, beyondLetters)) {
        return writeStep<false>(table, x, first, second, index, dead, lastStarts, w);
    }
    return writeStep<true>(table, x, first, second, index, dead, lastStarts, w);
}

// substitute once the table is known to suit it.
template <bool kFoldedFirst>
VELMORA_AVX2 Progress substituteBySteps(const UnitTable& table, const unsigned char* p,
                                        const unsigned char* stop, const unsigned char* end,
                                        char* w) {
    const unsigned char* const start = p;
    // A step looks at the byte after its thirty-two.
    while (p < stop && end - p > kStep) {
        const __m256i x = load(p);
        if (_mm256_movemask_epi8(x) == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(w), x);
            p += kStep;
            w += kStep;
            continue;
        }
        unsigned lastStarts;
        w = writeAnyStep<kFoldedFirst>(table, x, load(p + 1), _mm256_setzero_si256(), lastStarts,
                                       w);
        p += kStep - lastStarts;
    }
    if (p < stop && p < end && end - start >= kStep) {
        // The rest by one step of the last thirty-two bytes, of which the
        // first were written already: no byte after end is read, and a key
        // character's lead byte in the last place is none.
        // 0xFF for the places before p: kWritten from kStep less their number.
        alignas(32) static constexpr auto kWritten = [] {
            std::array<std::uint8_t, 2 * kStep> bytes{};
            std::fill(bytes.begin(), bytes.begin() + kStep, 0xFF);
            return bytes;
        }();
        const unsigned char* const last = end - kStep;
        const __m256i x = load(last);
        const __m256i next = _mm256_alignr_epi8(_mm256_permute2x128_si256(x, x, 0x81), x, 1);
        const __m256i dead = load(kWritten.data() + (kStep - (p - last)));
        unsigned lastStarts;
        w = writeAnyStep<kFoldedFirst>(table, x, next, dead, lastStarts, w);
        return {end, w};
    }
    return substituteSsse3(table, p, stop, end, w);
}

VELMORA_AVX2 Progress substitute(const UnitTable& table, const unsigned char* p,
                                 const unsigned char* stop, const unsigned char* end, char* w) {
    if (table.anyLong || table.anyZeroByte) {
        return substituteSse2(table, p, stop, end, w);
    }
    // A text too short for a step (a word, a line of a form) goes to the
    // SSSE3 kernel's step directly, without the frame of the long loop.
    if (end - p <= kStep) {
        return substituteSsse3(table, p, stop, end, w);
    }
    return table.foldedFirst ? substituteBySteps<true>(table, p, stop, end, w)
                             : substituteBySteps<false>(table, p, stop, end, w);
}

// The letters the search for the official rules looks for, told by byte
// shuffles: each class of them is a bit, and a letter's second byte gives
// the classes it may be of by two look-ups, of its low four bits and of its
// high four; its lead byte keeps those of its own, bits 0-3 for the key
// range's first lead byte and 4-7 for its second. A class takes the bit of
// its mask in LetterMasks (kBase) for the first lead byte and the bit four
// above for the second, so that one shift joins a mask's two classes.
namespace ruled {

struct Class {
    TwoByteRange letters;
    unsigned base;
};

constexpr unsigned kCapital = 0;
constexpr unsigned kI = 1;
constexpr unsigned kYa = 2;
// Б and ъ share a base: Б has the first lead byte and ъ the second (checked
// below), so each is read from its own bit, not joined.
constexpr unsigned kBeOrHardSign = 3;

consteval TwoByteRange only(TwoBytes c) {
    return {c.lead, c.second, c.second};
}

constexpr Class kClasses[] = {
    {kCapitals, kCapital},
    {kOldLetters, kCapital},
    {only(kSmallI), kI},
    {only(kCapitalI), kI},
    {only(kSmallYa), kYa},
    {only(kCapitalYa), kYa},
    {only(kCapitalBe), kBeOrHardSign},
    {only(kSmallHardSign), kBeOrHardSign},
};
static_assert(keyLeadIndex(kCapitalBe.lead) == 0 && keyLeadIndex(kSmallHardSign.lead) == 1);

constexpr unsigned bitOf(const Class& c) {
    return 1u << (c.base + 4 * keyLeadIndex(c.letters.lead));
}

constexpr unsigned kLeadBits[] = {0x0F, 0xF0};

struct Table {
    alignas(16) std::array<std::uint8_t, 16> low{};
    alignas(16) std::array<std::uint8_t, 16> high{};
};

consteval Table makeTable() {
    Table table;
    for (const Class& c : kClasses) {
        for (unsigned b = c.letters.low; b <= c.letters.high; ++b) {
            table.low[b & 0x0F] = std::uint8_t(table.low[b & 0x0F] | bitOf(c));
            table.high[b >> 4] = std::uint8_t(table.high[b >> 4] | bitOf(c));
        }
    }
    return table;
}

constexpr Table kTable = makeTable();

// The look-ups give every class exactly its letters: each class's second
// bytes are all the pairs of the high and low halves that they hold, and no
// two classes of a lead byte share a bit.
static_assert([] {
    for (const unsigned char lead : {kKeyLeads.low, kKeyLeads.high}) {
        for (unsigned b = 0; b < 0x100; ++b) {
            unsigned expected = 0;
            for (const Class& c : kClasses) {
                if (c.letters.holds(lead, static_cast<unsigned char>(b))) {
                    expected |= bitOf(c);
                }
            }
            const unsigned found =
                kTable.low[b & 0x0F] & kTable.high[b >> 4] & kLeadBits[keyLeadIndex(lead)];
            if (found != expected) {
                return false;
            }
        }
    }
    return true;
}());

} // namespace ruled

// Bit kBit of each byte, as a mask.
template <int kBit> VELMORA_AVX2 inline std::uint64_t bitMask(__m256i v) {
    return mask(_mm256_slli_epi16(v, 7 - kBit));
}

// What the search for the official rules knows of the 32 places from p on
// (p[32] readable).
VELMORA_AVX2 inline LetterMasks letterMasks(const unsigned char* p) {
    const __m256i x = load(p);
    const __m256i y = load(p + 1);
    const __m256i lowHalves = bytes(0x0F);
    const __m256i leadBits =
        _mm256_or_si256(_mm256_and_si256(equals(x, kKeyLeads.low), bytes(ruled::kLeadBits[0])),
                        _mm256_and_si256(equals(x, kKeyLeads.high), bytes(ruled::kLeadBits[1])));
    const __m256i classes = _mm256_and_si256(
        leadBits,
        _mm256_and_si256(
            _mm256_shuffle_epi8(block(ruled::kTable.low.data()), _mm256_and_si256(y, lowHalves)),
            _mm256_shuffle_epi8(block(ruled::kTable.high.data()),
                                _mm256_and_si256(_mm256_srli_epi16(y, 4), lowHalves))));
    // Bits 0-3 of each byte joined with bits 4-7 of the same byte (the bits
    // the shift brings in from the next byte land in bits 4-7).
    const __m256i joined = _mm256_or_si256(classes, _mm256_srli_epi16(classes, 4));
    return {
        mask(inRange(x, 'A', 'Z')),
        bitMask<ruled::kCapital>(joined),
        bitMask<ruled::kI>(joined),
        bitMask<ruled::kYa>(joined),
        bitMask<ruled::kBeOrHardSign>(classes),
        bitMask<ruled::kBeOrHardSign + 4>(classes),
    };
}

// As findRuledWordBytes does it, sixty-two places a step (two of thirty-two
// bytes, their masks joined), then thirty.
VELMORA_AVX2 const unsigned char* findRuledWord(const unsigned char* p, const unsigned char* end) {
    constexpr std::ptrdiff_t kPair = 2 * kStep;
    for (; end - p > kPair; p += kPair - 2) {
        const LetterMasks low = letterMasks(p);
        const LetterMasks high = letterMasks(p + kStep);
        const auto join = [](std::uint64_t a, std::uint64_t b) { return a | (b << kStep); };
        const LetterMasks m{join(low.asciiCapital, high.asciiCapital),
                            join(low.cyrillicCapital, high.cyrillicCapital),
                            join(low.i, high.i),
                            join(low.ya, high.ya),
                            join(low.capitalBe, high.capitalBe),
                            join(low.smallHardSign, high.smallHardSign)};
        if (const std::uint64_t found = ruledPlaces(m, kPair); found != 0) {
            return p + std::countr_zero(found);
        }
    }
    for (; end - p > kStep; p += kStep - 2) {
        if (const std::uint64_t found = ruledPlaces(letterMasks(p), kStep); found != 0) {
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

// Thirty-two places a step.
VELMORA_AVX2 const unsigned char* findPair(const unsigned char* p, const unsigned char* end,
                                           unsigned char a, std::size_t distance, unsigned char b) {
    for (; std::size_t(end - p) >= kStep + distance; p += kStep) {
        const auto found = unsigned(_mm256_movemask_epi8(
            _mm256_and_si256(equals(load(p), a), equals(load(p + distance), b))));
        if (found != 0) {
            return p + std::countr_zero(found);
        }
    }
    return findPairSse2(p, end, a, distance, b);
}

} // namespace

const Kernel kAvx2{"avx2",      isaSetOf(VELMORA_AVX2_TARGETS),
                   substitute,  findRuledWord,
                   validRunEnd, fromUtf16Units,
                   holdsByteIn, findPair};

} // namespace velmora::kernels

#endif

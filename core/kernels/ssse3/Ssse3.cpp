// The SSSE3 kernel: sixteen bytes a step, with byte shuffles (pshufb) where
// SSE2 has none. The substitution writes no store per character: each byte
// of the step yields up to two output bytes (a byte of its own itself, the
// first byte of a key character its image's bytes 1-2, the second byte its
// bytes 3-4), looked up in the unit table's chained planes, and the
// candidates are compressed by shuffles from a table of masks
// (core/kernels/Compress.h). The scans are the SSE2 kernel's. Only the
// functions in this file are compiled for SSSE3.
#include "core/kernels/Compress.h"
#include "core/kernels/Kernels.h"

#ifdef VELMORA_KERNELS_X86

#include <tmmintrin.h>

// What this file is compiled for, and so what the dispatcher asks of the
// processor (Kernel::needs).
#define VELMORA_SSSE3_TARGETS "ssse3"
#define VELMORA_SSSE3 __attribute__((target(VELMORA_SSSE3_TARGETS)))

namespace velmora::kernels {

namespace {

constexpr std::ptrdiff_t kStep = 16;

VELMORA_SSSE3 inline __m128i bytes(int b) {
    return _mm_set1_epi8(char(b));
}

VELMORA_SSSE3 inline __m128i load(const void* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

VELMORA_SSSE3 inline __m128i is(__m128i v, __m128i bits, __m128i value) {
    return _mm_cmpeq_epi8(_mm_and_si128(v, bits), value);
}

VELMORA_SSSE3 inline __m128i continuationBytes(__m128i v) {
    return is(v, bytes(utf8::kContinuationMask), bytes(utf8::kContinuationTag));
}

// a where mask is set, b elsewhere.
VELMORA_SSSE3 inline __m128i choose(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// Byte j of the images of the key characters at 16 places: of any place
// (0..127) by the eight blocks of the unit table's chains, or, kLetters, of
// a place in А..я by its four blocks (the first of them as it is, the rest
// chained).
template <bool kLetters>
VELMORA_SSSE3 inline __m128i lookup(const UnitTable& table, std::size_t j, __m128i places) {
    const auto block = [](const std::uint8_t* entries) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(entries));
    };
    constexpr std::size_t kFirst = kLetters ? UnitTable::kLettersFirst / UnitTable::kBlock : 0;
    constexpr std::size_t kBlocks = kLetters ? UnitTable::kLettersSize / UnitTable::kBlock : 8;
    places = _mm_sub_epi8(places, bytes(int(kFirst * UnitTable::kBlock)));
    __m128i entry = _mm_shuffle_epi8(
        block((kLetters ? table.planes[j] : table.chains[j]).data() + kFirst * UnitTable::kBlock),
        places);
    for (std::size_t k = kFirst + 1; k < kFirst + kBlocks; ++k) {
        places = _mm_sub_epi8(places, bytes(int(UnitTable::kBlock)));
        entry = _mm_xor_si128(
            entry, _mm_shuffle_epi8(block(table.chains[j].data() + k * UnitTable::kBlock), places));
    }
    return entry;
}

// Where a byte is not zero.
VELMORA_SSSE3 inline __m128i nonZero(__m128i v) {
    return _mm_xor_si128(_mm_cmpeq_epi8(v, _mm_setzero_si128()), bytes(0xFF));
}

// Writes the bytes of sixteen that mask keeps at w; returns the next w.
VELMORA_SSSE3 inline char* compress(__m128i candidates, unsigned mask, char* w) {
    const unsigned low = mask & 0xFF;
    const unsigned high = mask >> 8;
    const __m128i shuffle = _mm_unpacklo_epi64(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kCompress.low[low].data())),
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kCompress.high[high].data())));
    const __m128i kept = _mm_shuffle_epi8(candidates, shuffle);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(w), kept);
    w += kCompress.counts[low];
    _mm_storel_epi64(reinterpret_cast<__m128i*>(w), _mm_srli_si128(kept, 8));
    return w + kCompress.counts[high];
}

// The images of a step's bytes at w, given the step (x), where its key
// characters start and where their second bytes are, and their places:
// each byte's up to two output bytes, compressed to those there are. A key
// character that starts in the last byte is not written (lastStarts).
template <bool kLetters>
VELMORA_SSSE3 inline char* writeStep(const UnitTable& table, __m128i x, __m128i first,
                                     __m128i second, __m128i index, unsigned lastStarts, char* w) {
    const __m128i image0 = lookup<kLetters>(table, 0, index);
    const __m128i image1 = lookup<kLetters>(table, 1, index);
    const __m128i image2 = _mm_slli_si128(lookup<kLetters>(table, 2, index), 1);
    const __m128i image3 = _mm_slli_si128(lookup<kLetters>(table, 3, index), 1);
    const __m128i slot0 = choose(second, image2, choose(first, image0, x));
    const __m128i slot1 = choose(second, image3, image1);
    // Images hold no zero byte here: an image's bytes past its end are zero.
    const __m128i key = _mm_or_si128(first, second);
    const __m128i has0 = _mm_or_si128(_mm_xor_si128(key, bytes(0xFF)), nonZero(slot0));
    const __m128i has1 = _mm_and_si128(key, nonZero(slot1));
    // Places 0-7 in a, 8-15 in b, two candidates each.
    const auto keepA = unsigned(_mm_movemask_epi8(_mm_unpacklo_epi8(has0, has1)));
    const auto keepB =
        unsigned(_mm_movemask_epi8(_mm_unpackhi_epi8(has0, has1))) & ~(lastStarts * 0xC000u);
    w = compress(_mm_unpacklo_epi8(slot0, slot1), keepA, w);
    return compress(_mm_unpackhi_epi8(slot0, slot1), keepB, w);
}

// The same when no key character of the step has an image longer than
// UnitTable::kNarrowImage: a key character's image byte 1 comes from its
// first byte, byte 2 from its second, so that each byte yields at most one.
template <bool kLetters>
VELMORA_SSSE3 inline char* writeNarrowStep(const UnitTable& table, __m128i x, __m128i first,
                                           __m128i second, __m128i index, unsigned lastStarts,
                                           char* w) {
    const __m128i image0 = lookup<kLetters>(table, 0, index);
    const __m128i image1 = _mm_slli_si128(lookup<kLetters>(table, 1, index), 1);
    const __m128i slot = choose(second, image1, choose(first, image0, x));
    const __m128i key = _mm_or_si128(first, second);
    const unsigned keep =
        unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_xor_si128(key, bytes(0xFF)), nonZero(slot)))) &
        ~(lastStarts << (kStep - 1));
    return compress(slot, keep, w);
}

// Where the places are not narrow letters (UnitTable::narrowLetters): 0xFF
// there. A place with the high bit set is none.
// Where the places are not in a bitmap of the key range (a bit each, bit
// place % 8 of byte place / 8): 0xFF there. A place with the high bit set is
// none. Inlined wherever it is called, so that the bitmap's loads stay next
// to their use.
[[gnu::always_inline]] VELMORA_SSSE3 inline __m128i
notIn(const std::array<std::uint8_t, kKeyRangeSize / 8>& bitmap, __m128i places) {
    alignas(16) static constexpr std::uint8_t kBits[16] = {1, 2, 4, 8, 16, 32, 64, 128,
                                                           1, 2, 4, 8, 16, 32, 64, 128};
    const __m128i bits = _mm_shuffle_epi8(load(bitmap.data()),
                                          _mm_and_si128(_mm_srli_epi16(places, 3), bytes(0x0F)));
    return _mm_cmpeq_epi8(_mm_and_si128(bits, _mm_shuffle_epi8(load(kBits), places)),
                          _mm_setzero_si128());
}

VELMORA_SSSE3 inline __m128i notNarrowLetter(const UnitTable& table, __m128i places) {
    return notIn(table.narrowLetters, places);
}

// v in lo..hi, unsigned.
VELMORA_SSSE3 inline __m128i inRange(__m128i v, int lo, int hi) {
    const __m128i shifted = _mm_sub_epi8(v, bytes(lo));
    return _mm_cmpeq_epi8(_mm_min_epu8(shifted, bytes(hi - lo)), shifted);
}

// A step of sixteen bytes: the general one, for any key characters.
VELMORA_SSSE3 inline Progress step(const UnitTable& table, const unsigned char* p, char* w) {
    const __m128i x = load(p);
    if (_mm_movemask_epi8(x) == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(w), x);
        return {p + kStep, w + kStep};
    }
    const __m128i next = load(p + 1);
    const __m128i first =
        _mm_and_si128(is(x, bytes(kKeyLeadMask), bytes(kKeyLeads.low)), continuationBytes(next));
    // A key character that starts in the last byte waits for the next step.
    const unsigned lastStarts = unsigned(_mm_movemask_epi8(first)) >> (kStep - 1);
    const __m128i second = _mm_slli_si128(first, 1);
    // keyIndexAt. The bits shifted across byte lanes are masked off.
    const __m128i index = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(x, 6), bytes(kKeyLeadBit << 6)),
                                       _mm_and_si128(next, bytes(utf8::kContinuationBits)));
    if (_mm_movemask_epi8(_mm_and_si128(notNarrowLetter(table, index), first)) == 0) {
        w = writeNarrowStep<true>(table, x, first, second, index, lastStarts, w);
    } else if (_mm_movemask_epi8(
                   _mm_andnot_si128(inRange(index, UnitTable::kLettersFirst,
                                            UnitTable::kLettersFirst + UnitTable::kLettersSize - 1),
                                    first)) != 0) {
        w = writeStep<false>(table, x, first, second, index, lastStarts, w);
    } else {
        w = writeStep<true>(table, x, first, second, index, lastStarts, w);
    }
    return {p + kStep - lastStarts, w};
}

// Sixteen bytes of a double step, classified: where key characters start,
// and their places there (0xFF elsewhere, which every look-up of a block
// reads as zero).
struct Half {
    __m128i x;
    __m128i first;
    __m128i places;
};

VELMORA_SSSE3 inline Half halfAt(const unsigned char* p) {
    const __m128i x = load(p);
    const __m128i next = load(p + 1);
    // Continuation bytes are those below 0xC0 taken as signed.
    const __m128i first = _mm_and_si128(is(x, bytes(kKeyLeadMask), bytes(kKeyLeads.low)),
                                        _mm_cmpgt_epi8(bytes(0xC0), next));
    // keyIndexAt. The bits shifted across byte lanes are masked off.
    const __m128i index = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(x, 6), bytes(kKeyLeadBit << 6)),
                                       _mm_and_si128(next, bytes(utf8::kContinuationBits)));
    return {x, first, _mm_or_si128(index, _mm_cmpeq_epi8(first, _mm_setzero_si128()))};
}

// Bytes 1 and 2 of the images of the letters А..я at sixteen places, by the
// four blocks of each plane, the two planes side by side (a place with the
// high bit set reads as zero).
VELMORA_SSSE3 inline void lookupLetters(const UnitTable& table, __m128i places, __m128i& image0,
                                        __m128i& image1) {
    const auto block = [](const std::uint8_t* entries) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(entries));
    };
    constexpr std::size_t kFirst = UnitTable::kLettersFirst / UnitTable::kBlock;
    constexpr std::size_t kBlocks = UnitTable::kLettersSize / UnitTable::kBlock;
    places = _mm_sub_epi8(places, bytes(int(UnitTable::kLettersFirst)));
    image0 = _mm_shuffle_epi8(block(table.planes[0].data() + UnitTable::kLettersFirst), places);
    image1 = _mm_shuffle_epi8(block(table.planes[1].data() + UnitTable::kLettersFirst), places);
    const __m128i nextBlock = bytes(int(UnitTable::kBlock));
    for (std::size_t k = kFirst + 1; k < kFirst + kBlocks; ++k) {
        places = _mm_sub_epi8(places, nextBlock);
        image0 = _mm_xor_si128(
            image0,
            _mm_shuffle_epi8(block(table.chains[0].data() + k * UnitTable::kBlock), places));
        image1 = _mm_xor_si128(
            image1,
            _mm_shuffle_epi8(block(table.chains[1].data() + k * UnitTable::kBlock), places));
    }
}

// The same by the folded entries (UnitTable::foldedLetters): two blocks of each,
// at the places of the capitals, and a small letter's first byte with the
// case bit flipped.
VELMORA_SSSE3 inline void lookupFolded(const UnitTable& table, const Half& half, __m128i& image0,
                                       __m128i& image1) {
    const auto block = [](const std::uint8_t* entries) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(entries));
    };
    // Where the small letters stand, the case bit is the bit that tells the
    // pairs' halves apart.
    static_assert(UnitTable::kCaseBit == UnitTable::kPairs &&
                  UnitTable::kPairs == 2 * UnitTable::kBlock);
    const __m128i letters = _mm_sub_epi8(half.places, bytes(int(UnitTable::kLettersFirst)));
    const __m128i pairs = _mm_andnot_si128(bytes(UnitTable::kCaseBit), letters);
    const __m128i nextPairs = _mm_sub_epi8(pairs, bytes(int(UnitTable::kBlock)));
    image0 = _mm_xor_si128(
        _mm_shuffle_epi8(block(table.foldedChains[0].data()), pairs),
        _mm_shuffle_epi8(block(table.foldedChains[0].data() + UnitTable::kBlock), nextPairs));
    image1 = _mm_xor_si128(
        _mm_shuffle_epi8(block(table.foldedChains[1].data()), pairs),
        _mm_shuffle_epi8(block(table.foldedChains[1].data() + UnitTable::kBlock), nextPairs));
    image0 = _mm_xor_si128(
        image0, _mm_and_si128(_mm_and_si128(letters, bytes(UnitTable::kCaseBit)), half.first));
}

// The narrow step's images of a half whose key characters are all narrow
// letters, given the half before it (zero for the first half): a key
// character's image byte 1 at its first byte, byte 2 at its second, which
// may be the half's first byte. A place that holds no key character's byte
// keeps its byte. Returns the half's key bytes in key.
template <bool kFolded>
VELMORA_SSSE3 inline __m128i narrowSlots(const UnitTable& table, const Half& half,
                                         __m128i firstBefore, __m128i image1Before, __m128i& image1,
                                         __m128i& key) {
    __m128i image0;
    if constexpr (kFolded) {
        lookupFolded(table, half, image0, image1);
    } else {
        lookupLetters(table, half.places, image0, image1);
    }
    const __m128i second = _mm_alignr_epi8(half.first, firstBefore, kStep - 1);
    key = _mm_or_si128(half.first, second);
    return _mm_or_si128(_mm_or_si128(image0, _mm_alignr_epi8(image1, image1Before, kStep - 1)),
                        _mm_andnot_si128(key, half.x));
}

// The images of a half whose key characters have images of up to four bytes
// at w, given the half before it (zero for the first half): each byte
// yields up to two output bytes (a byte of its own itself, a key
// character's first byte its image's bytes 1-2, its second byte, which may
// be the half's first byte, the rest), compressed to those there are. The
// half's images' bytes 3-4 go to the half after it (image2, image3); a key
// character that starts in the half's last byte is not written (dropLast).
template <bool kLetters>
VELMORA_SSSE3 inline char* writeHalf(const UnitTable& table, const Half& half, __m128i firstBefore,
                                     __m128i image2Before, __m128i image3Before, __m128i& image2,
                                     __m128i& image3, unsigned dropLast, char* w) {
    const __m128i image0 = lookup<kLetters>(table, 0, half.places);
    const __m128i image1 = lookup<kLetters>(table, 1, half.places);
    image2 = lookup<kLetters>(table, 2, half.places);
    image3 = lookup<kLetters>(table, 3, half.places);
    const __m128i second = _mm_alignr_epi8(half.first, firstBefore, kStep - 1);
    const __m128i key = _mm_or_si128(half.first, second);
    const __m128i slot0 =
        _mm_or_si128(_mm_or_si128(image0, _mm_alignr_epi8(image2, image2Before, kStep - 1)),
                     _mm_andnot_si128(key, half.x));
    const __m128i slot1 = _mm_or_si128(image1, _mm_alignr_epi8(image3, image3Before, kStep - 1));
    // Images hold no zero byte here: an image's bytes past its end are zero.
    const __m128i zero = _mm_setzero_si128();
    const __m128i drop0 = _mm_and_si128(key, _mm_cmpeq_epi8(slot0, zero));
    const __m128i drop1 =
        _mm_or_si128(_mm_xor_si128(key, bytes(0xFF)), _mm_cmpeq_epi8(slot1, zero));
    // Places 0-7 in a, 8-15 in b, two candidates each.
    const unsigned keepA = ~unsigned(_mm_movemask_epi8(_mm_unpacklo_epi8(drop0, drop1))) & 0xFFFFu;
    const unsigned keepB = ~unsigned(_mm_movemask_epi8(_mm_unpackhi_epi8(drop0, drop1))) &
                           ~(dropLast * 0xC000u) & 0xFFFFu;
    w = compress(_mm_unpacklo_epi8(slot0, slot1), keepA, w);
    return compress(_mm_unpackhi_epi8(slot0, slot1), keepB, w);
}

// Where the places of a half's key characters are beyond А..я.
VELMORA_SSSE3 inline __m128i beyondLetters(const Half& half) {
    return _mm_andnot_si128(inRange(half.places, UnitTable::kLettersFirst,
                                    UnitTable::kLettersFirst + UnitTable::kLettersSize - 1),
                            half.first);
}

// Whether the key characters of both halves are all in a bitmap of the key
// range.
VELMORA_SSSE3 inline bool allIn(const std::array<std::uint8_t, kKeyRangeSize / 8>& bitmap,
                                const Half& a, const Half& b) {
    return _mm_movemask_epi8(_mm_or_si128(_mm_and_si128(notIn(bitmap, a.places), a.first),
                                          _mm_and_si128(notIn(bitmap, b.places), b.first))) == 0;
}

// The bytes of a half that are kept: every byte that is no key character's,
// and those of an image.
VELMORA_SSSE3 inline unsigned keptOf(__m128i slots, __m128i key) {
    return ~unsigned(
               _mm_movemask_epi8(_mm_and_si128(key, _mm_cmpeq_epi8(slots, _mm_setzero_si128())))) &
           0xFFFFu;
}

// substituteSsse3 once the table is known to suit it; kFolded, by the
// folded entries.
template <bool kFolded>
VELMORA_SSSE3 Progress substituteBySteps(const UnitTable& table, const unsigned char* p,
                                         const unsigned char* stop, const unsigned char* end,
                                         char* w) {
    // Thirty-two bytes a step, made of two halves: the checks and the loop
    // once for both. A step looks at the byte after its thirty-two.
    while (p < stop && end - p > 2 * kStep) {
        const __m128i xa = load(p);
        const __m128i xb = load(p + kStep);
        if (_mm_movemask_epi8(_mm_or_si128(xa, xb)) == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(w), xa);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(w + kStep), xb);
            p += 2 * kStep;
            w += 2 * kStep;
            continue;
        }
        const Half a = halfAt(p);
        const Half b = halfAt(p + kStep);
        // A key character that starts in the last byte waits for the next step.
        const unsigned lastStarts = unsigned(_mm_movemask_epi8(b.first)) >> (kStep - 1);
        const bool folded = kFolded && allIn(table.foldedLetters, a, b);
        if (folded || allIn(table.narrowLetters, a, b)) {
            __m128i image1a;
            __m128i image1b;
            __m128i keyA;
            __m128i keyB;
            const __m128i zero = _mm_setzero_si128();
            const __m128i slotsA = folded
                                       ? narrowSlots<kFolded>(table, a, zero, zero, image1a, keyA)
                                       : narrowSlots<false>(table, a, zero, zero, image1a, keyA);
            w = compress(slotsA, keptOf(slotsA, keyA), w);
            const __m128i slotsB =
                folded ? narrowSlots<kFolded>(table, b, a.first, image1a, image1b, keyB)
                       : narrowSlots<false>(table, b, a.first, image1a, image1b, keyB);
            w = compress(slotsB, keptOf(slotsB, keyB) & ~(lastStarts << (kStep - 1)), w);
            p += 2 * kStep - lastStarts;
            continue;
        }
        {
            // Some key character's image is longer than two bytes, or it is
            // none of А..я: each half by the general step's look-ups.
            const __m128i zero = _mm_setzero_si128();
            __m128i image2a;
            __m128i image3a;
            __m128i image2b;
            __m128i image3b;
            if (_mm_movemask_epi8(_mm_or_si128(beyondLetters(a), beyondLetters(b))) != 0) {
                w = writeHalf<false>(table, a, zero, zero, zero, image2a, image3a, 0, w);
                w = writeHalf<false>(table, b, a.first, image2a, image3a, image2b, image3b,
                                     lastStarts, w);
            } else {
                w = writeHalf<true>(table, a, zero, zero, zero, image2a, image3a, 0, w);
                w = writeHalf<true>(table, b, a.first, image2a, image3a, image2b, image3b,
                                    lastStarts, w);
            }
            p += 2 * kStep - lastStarts;
        }
    }
    while (p < stop && end - p > kStep) {
        const Progress done = step(table, p, w);
        p = done.read;
        w = done.written;
    }
    return substituteBytes(table, p, stop, end, w);
}

} // namespace

VELMORA_SSSE3 Progress substituteSsse3(const UnitTable& table, const unsigned char* p,
                                       const unsigned char* stop, const unsigned char* end,
                                       char* w) {
    if (table.anyLong || table.anyZeroByte) {
        return substituteSse2(table, p, stop, end, w);
    }
    return table.foldedFirst ? substituteBySteps<true>(table, p, stop, end, w)
                             : substituteBySteps<false>(table, p, stop, end, w);
}

const Kernel kSsse3{"ssse3",         isaSetOf(VELMORA_SSSE3_TARGETS),
                    substituteSsse3, findRuledWordSse2,
                    validRunEndSse2, fromUtf16Units,
                    holdsByteInSse2, findPairSse2};

} // namespace velmora::kernels

#endif

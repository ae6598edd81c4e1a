// The pieces the engine's fast passes share: how a key character looks in
// UTF-8, and the unit table that writes a character's image by one 8-byte
// store. The kernels, the substitution stage (core/tolatin/Substitution.h)
// and the official rules' word pass (core/tolatin/OfficialRules.h) use them.
#pragma once

#include "core/kernels/Scans.h"
#include "core/table/KeyRange.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace velmora::kernels {

using utf8::isContinuation;

// A character of U+0080..U+07FF as the fast passes compare it: its lead byte
// and its continuation byte.
struct TwoBytes {
    unsigned char lead;
    unsigned char second;

    constexpr bool is(unsigned char b0, unsigned char b1) const {
        return b0 == lead && b1 == second;
    }
};

// The bytes of c at compile time, so that a byte the passes look for is
// named by its character.
consteval TwoBytes twoBytesOf(char32_t c) {
    if (c < 0x80 || c >= 0x800) {
        throw "not a character of two bytes";
    }
    char bytes[4] = {};
    utf8::encode(c, bytes);
    return {static_cast<unsigned char>(bytes[0]), static_cast<unsigned char>(bytes[1])};
}

// The lead bytes of the key range: 0xD0 (U+0400..U+043F) and 0xD1
// (U+0440..U+047F). They differ in kKeyLeadBit alone, which is bit 6 of a
// key character's place; the continuation byte's six bits are the rest.
constexpr LeadBytes kKeyLeads{twoBytesOf(kKeyRangeFirst).lead,
                              twoBytesOf(char32_t(kKeyRangeFirst + kKeyRangeSize - 1)).lead};
constexpr unsigned char kKeyLeadBit = 0x01;
constexpr unsigned char kKeyLeadMask = 0xFF & ~kKeyLeadBit;
static_assert(kKeyLeads.high == (kKeyLeads.low | kKeyLeadBit) &&
              (kKeyLeads.low & kKeyLeadMask) == kKeyLeads.low);

// A character of the key range starts at p: one of its lead bytes and a
// continuation byte.
inline bool isKeyCharAt(const unsigned char* p, const unsigned char* end) {
    return (*p & kKeyLeadMask) == kKeyLeads.low && p + 1 < end && isContinuation(p[1]);
}

// The place in the key range of the key character at p.
inline std::size_t keyIndexAt(const unsigned char* p) {
    return ((p[0] & unsigned{kKeyLeadBit}) << 6) | (p[1] & unsigned{utf8::kContinuationBits});
}

// The high bit of each of eight bytes: set in the bytes that are not ASCII.
constexpr std::uint64_t kNonAsciiBits = 0x8080808080808080u;

// Eight bytes loaded as one word are all ASCII.
inline bool allAscii(std::uint64_t word) {
    return (word & kNonAsciiBits) == 0;
}

inline std::uint64_t load8(const void* p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

inline void store8(void* p, std::uint64_t word) {
    std::memcpy(p, &word, 8);
}

// The longest image one 8-byte store writes: its length takes the last byte.
constexpr std::size_t kShortImage = 7;

// A unit: an image of at most kShortImage bytes with its length in the last
// byte, as one 8-byte word.
inline std::uint64_t unitOf(std::string_view image) {
    unsigned char entry[8] = {};
    std::memcpy(entry, image.data(), image.size());
    entry[7] = static_cast<unsigned char>(image.size());
    return load8(entry);
}

// The length of a unit's image.
inline std::size_t imageLength(std::uint64_t unit) {
    if constexpr (std::endian::native == std::endian::little) {
        return std::size_t(unit >> 56);
    } else {
        return std::size_t(unit & 0xFF);
    }
}

// Writes a unit's image at w by one 8-byte store; returns the next w.
inline char* put(char* w, std::uint64_t unit) {
    store8(w, unit);
    return w + imageLength(unit);
}

// The number of leading bytes of a word loaded from memory that are ASCII,
// given the word's high bits (nonzero).
inline int asciiBytes(std::uint64_t highBits) {
    if constexpr (std::endian::native == std::endian::little) {
        return std::countr_zero(highBits) >> 3;
    } else {
        return std::countl_zero(highBits) >> 3;
    }
}

// Copies the eight bytes at p to w and moves both past the ASCII bytes they
// start with (at least one: *p is ASCII). ASCII passes every table as it is.
inline void copyAsciiRun(const unsigned char*& p, char*& w) {
    const std::uint64_t word = load8(p);
    const std::uint64_t high = word & kNonAsciiBits;
    store8(w, word);
    const int ascii = high == 0 ? 8 : asciiBytes(high);
    p += ascii;
    w += ascii;
}

// The unit table of a substitution whose every image is short. Indexes: a
// byte of its own at its value, a key character at kUnitKeyChar + its place
// in the key range, and the second byte of a key character at
// kUnitSecondByte, whose image is empty.
constexpr std::size_t kUnitKeyChar = 0x100;
constexpr std::size_t kUnitSecondByte = kUnitKeyChar + kKeyRangeSize;
constexpr std::size_t kUnitCount = kUnitSecondByte + 1;

// The longest image the widest kernels write without the unit table: two
// bytes at each of a key character's two places.
constexpr std::size_t kPlaneImage = 4;

struct UnitTable {
    std::array<std::uint64_t, kUnitCount> units{};
    // The key characters' images again, byte by byte, for kernels that look
    // up 64 characters at once: planes[j][place] is the image's byte j (0
    // past its end), lengths[place] its length, or kLongImage when it is
    // longer than kPlaneImage.
    static constexpr std::uint8_t kLongImage = 0xFF;
    alignas(64) std::array<std::array<std::uint8_t, kKeyRangeSize>, kPlaneImage> planes{};
    alignas(64) std::array<std::uint8_t, kKeyRangeSize> lengths{};
    // The planes once more, for kernels that look up sixteen entries at once
    // (SSSE3's byte shuffle) and so take the 128 places in eight blocks of
    // sixteen: each entry is the xor of its own and the one sixteen places
    // before it. Shuffling block k by the place less 16k gives zero for the
    // places below block k (the high bit set) and the chained entry for the
    // others, so the xor of the shuffles of blocks 0 to k is the entry of a
    // place in block k. Those kernels tell an image's length by its bytes
    // that are not zero.
    static constexpr std::size_t kBlock = 16;
    alignas(64) std::array<std::array<std::uint8_t, kKeyRangeSize>, kPlaneImage> chains{};
    // Some image of at most kPlaneImage bytes holds a zero byte.
    bool anyZeroByte = false;
    // Some image is longer than kPlaneImage.
    bool anyLong = false;
    // The blocks of sixteen places that hold А..я, the letters of nearly all
    // Bulgarian text: a kernel whose step holds only those looks up four
    // blocks instead of eight.
    static constexpr std::size_t kLettersFirst = std::size_t(U'А' - kKeyRangeFirst);
    static constexpr std::size_t kLettersSize = std::size_t(U'я' - U'А' + 1);
    static_assert(kLettersFirst % kBlock == 0 && kLettersSize == 4 * kBlock);
    // The places of А..я whose image is at most kNarrowImage bytes, a bit
    // each (bit place % 8 of byte place / 8): a step whose key characters
    // are all such letters looks up four blocks and writes at most one byte
    // for each of its bytes, and one look-up in these sixteen bytes tells it.
    static constexpr std::size_t kNarrowImage = 2;
    alignas(16) std::array<std::uint8_t, kKeyRangeSize / 8> narrowLetters{};
    // Most tables write a small letter as its capital with the first byte's
    // case bit (kCaseBit) set: "Zh" and "zh". The narrow letters of А..Я and
    // а..я whose pair does so (foldedLetters, a bit each as in
    // narrowLetters; a pair whose one letter alone is narrow folds too) take
    // half the look-ups: in the entries of the capitals, chained as chains
    // are (the first block as it is), a small letter's first byte with the
    // case bit flipped (the entry of a pair whose small letter alone is
    // narrow is that letter's with the bit flipped, so that an empty image
    // stays empty).
    static constexpr std::size_t kPairs = kLettersSize / 2;
    static constexpr std::uint8_t kCaseBit = 0x20;
    alignas(16) std::array<std::uint8_t, kKeyRangeSize / 8> foldedLetters{};
    alignas(16) std::array<std::array<std::uint8_t, kPairs>, kNarrowImage> foldedChains{};
    // Whether the kernels try the folded step first: when all narrow letters
    // of А..я fold but at most kFewUnfolded (the built-in table leaves Ы, ы,
    // Э and э, which Bulgarian does not use, as they are; a table may change
    // two pairs more). A table that
    // mixes the two more, as one that leaves the letters of its combinations
    // as they are, takes the narrow step alone: the choice between the two
    // would be a branch that each step's letters decide, mispredicted often.
    static constexpr int kFewUnfolded = 8;
    bool foldedFirst = false;

    // Every byte its own image and the second byte of a key character an
    // empty one. The key characters' images start empty too (units, planes
    // and lengths all zero): set() gives each its own, and a table goes to
    // the kernels only once every key character has been set.
    UnitTable();
    void set(std::size_t index, std::string_view image);

private:
    // The pairs' entries before they are chained.
    std::array<std::array<std::uint8_t, kPairs>, kNarrowImage> folded{};
    void setFolded(std::size_t k);
};

inline UnitTable::UnitTable() {
    for (std::size_t b = 0; b < 0x100; ++b) {
        const char byte = char(b);
        units[b] = unitOf(std::string_view(&byte, 1));
    }
    units[kUnitSecondByte] = unitOf("");
}

inline void UnitTable::set(std::size_t index, std::string_view image) {
    units[index] = unitOf(image);
    if (index < kUnitKeyChar || index >= kUnitSecondByte) {
        return;
    }
    const std::size_t place = index - kUnitKeyChar;
    const bool fits = image.size() <= kPlaneImage;
    anyLong = anyLong || !fits;
    lengths[place] = fits ? std::uint8_t(image.size()) : kLongImage;
    for (std::size_t j = 0; j < kPlaneImage; ++j) {
        planes[j][place] = fits && j < image.size() ? std::uint8_t(image[j]) : 0;
    }
    anyZeroByte = anyZeroByte || (fits && image.find('\0') != std::string_view::npos);
    const auto bit = std::uint8_t(1u << (place % 8));
    const bool narrowLetter = place >= kLettersFirst && place < kLettersFirst + kLettersSize &&
                              image.size() <= kNarrowImage;
    narrowLetters[place / 8] = std::uint8_t(narrowLetter ? narrowLetters[place / 8] | bit
                                                         : narrowLetters[place / 8] & ~bit);
    // The chained entries that read this place: its own and the next block's.
    for (std::size_t j = 0; j < kPlaneImage; ++j) {
        for (std::size_t at = place; at < std::min(place + 2 * kBlock, kKeyRangeSize);
             at += kBlock) {
            chains[j][at] =
                std::uint8_t(planes[j][at] ^ (at >= kBlock ? planes[j][at - kBlock] : 0));
        }
    }
    if (place >= kLettersFirst && place < kLettersFirst + kLettersSize) {
        setFolded((place - kLettersFirst) % kPairs);
    }
}

// The folded entry of the pair of capital and small letter k, and whether
// its letters fold; then the chained entries that read it.
inline void UnitTable::setFolded(std::size_t k) {
    const auto narrowLetter = [&](std::size_t place) {
        return ((narrowLetters[place / 8] >> (place % 8)) & 1) != 0;
    };
    const std::size_t capital = kLettersFirst + k;
    const std::size_t small = capital + kPairs;
    const bool narrowCapital = narrowLetter(capital);
    const bool narrowSmall = narrowLetter(small);
    const bool folds = !narrowCapital || !narrowSmall ||
                       (lengths[small] == lengths[capital] &&
                        planes[0][small] == (planes[0][capital] ^ kCaseBit) &&
                        planes[1][small] == planes[1][capital]);
    const std::size_t taken = narrowCapital ? capital : small;
    folded[0][k] = narrowCapital || narrowSmall
                       ? std::uint8_t(planes[0][taken] ^ (narrowCapital ? 0 : kCaseBit))
                       : 0;
    folded[1][k] = narrowCapital || narrowSmall ? planes[1][taken] : 0;
    for (const auto& [place, foldedLetter] :
         {std::pair{capital, folds && narrowCapital}, std::pair{small, folds && narrowSmall}}) {
        const auto bit = std::uint8_t(1u << (place % 8));
        foldedLetters[place / 8] = std::uint8_t(foldedLetter ? foldedLetters[place / 8] | bit
                                                             : foldedLetters[place / 8] & ~bit);
    }
    int unfolded = 0;
    for (std::size_t i = 0; i < narrowLetters.size(); ++i) {
        unfolded += std::popcount(unsigned(narrowLetters[i] & ~foldedLetters[i]));
    }
    foldedFirst = unfolded <= kFewUnfolded;
    for (std::size_t j = 0; j < kNarrowImage; ++j) {
        for (std::size_t at = k; at < std::min(k + 2 * kBlock, kPairs); at += kBlock) {
            foldedChains[j][at] =
                std::uint8_t(folded[j][at] ^ (at >= kBlock ? folded[j][at - kBlock] : 0));
        }
    }
}

} // namespace velmora::kernels

// Compression by byte shuffles, for kernels without a compress instruction
// (SSSE3, AVX2): the bytes that a mask keeps, moved together in order. A
// shuffle of sixteen bytes compresses each half of eight by the entries of
// that half's mask here, and the two halves are stored one after the other.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace velmora::kernels {

struct CompressTable {
    // For each mask of eight bytes: the places of the bytes it keeps, in
    // order, as a shuffle's indexes (the rest zero). low for the first half
    // of sixteen bytes, high for the second (each index eight more).
    alignas(64) std::array<std::array<std::uint8_t, 8>, 256> low;
    alignas(64) std::array<std::array<std::uint8_t, 8>, 256> high;
    // How many bytes each mask keeps, for processors without popcnt.
    std::array<std::uint8_t, 256> counts;
};

consteval CompressTable makeCompressTable() {
    CompressTable table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        std::size_t kept = 0;
        for (unsigned place = 0; place < 8; ++place) {
            if ((mask >> place) & 1) {
                table.low[mask][kept] = std::uint8_t(place);
                table.high[mask][kept] = std::uint8_t(place + 8);
                ++kept;
            }
        }
        table.counts[mask] = std::uint8_t(std::popcount(mask));
    }
    return table;
}

inline constexpr CompressTable kCompress = makeCompressTable();

} // namespace velmora::kernels

#include "core/TableGrowth.h"

#include "core/Substitution.h"
#include "core/Utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace velmora {

namespace {

constexpr std::uint64_t kSaturated = CharacterGrowth::kSaturated;

std::uint64_t add(std::uint64_t a, std::uint64_t b) {
    return std::min(a + b, kSaturated); // both at most kSaturated: no overflow
}

std::uint64_t multiply(std::uint64_t a, std::uint64_t b) {
    if (a == 0 || b == 0) {
        return 0;
    }
    return a > kSaturated / b ? kSaturated : std::min(a * b, kSaturated);
}

// A text as counts: how many of each character of the key range (the only
// ones an entry can replace), and the bytes of everything else.
constexpr std::size_t kOtherBytes = kKeyRangeSize;
using Counts = std::array<std::uint64_t, kKeyRangeSize + 1>;

// A value as the (column, count) pairs of its counts.
std::vector<std::pair<std::size_t, std::uint64_t>> countsOf(std::u32string_view value) {
    Counts counts{};
    for (const char32_t c : value) {
        if (inKeyRange(c)) {
            ++counts[c - kKeyRangeFirst];
        } else if (utf8::isEscapedByte(c)) {
            ++counts[kOtherBytes];
        } else {
            std::string bytes;
            utf8::append(c, bytes);
            counts[kOtherBytes] += bytes.size();
        }
    }
    std::vector<std::pair<std::size_t, std::uint64_t>> pairs;
    for (std::size_t column = 0; column < counts.size(); ++column) {
        if (counts[column] != 0) {
            pairs.emplace_back(column, counts[column]);
        }
    }
    return pairs;
}

// The bytes of a text given as the (column, count) pairs of its counts.
std::uint64_t bytesOf(const std::vector<std::pair<std::size_t, std::uint64_t>>& pairs) {
    std::uint64_t bytes = 0;
    for (const auto& [column, count] : pairs) {
        // U+0400..U+047F: two bytes each
        bytes = add(bytes, column == kOtherBytes ? count : multiply(count, 2));
    }
    return bytes;
}

} // namespace

CharacterGrowth measureGrowth(const TMappingTable& table) {
    // What the character U+0400 + r has become so far: columns[c][r] of each
    // character c of the key range, and the bytes of everything else in the
    // last column; its size in bytes, kept up to date entry by entry; and the
    // most bytes it has been. By columns, so that an entry reads its key's
    // letters for every character in one sweep.
    std::vector<std::array<std::uint64_t, kKeyRangeSize>> columns(kKeyRangeSize + 1);
    std::array<std::uint64_t, kKeyRangeSize> size{};
    std::array<std::uint64_t, kKeyRangeSize> peak{};
    for (std::size_t r = 0; r < kKeyRangeSize; ++r) {
        columns[r][r] = 1;
        size[r] = 2;
        peak[r] = 2;
    }
    for (const TMapping& entry : table) {
        const std::u32string key = utf8::decodeEscaped(entry.Key);
        if (key.empty() || key.size() > 2 ||
            !std::all_of(key.begin(), key.end(), [](char32_t c) { return inKeyRange(c); })) {
            continue; // the table's keys are fixed: this never happens
        }
        const auto value = countsOf(utf8::decodeEscaped(entry.Value));
        const std::uint64_t valueBytes = bytesOf(value);
        auto& first = columns[key[0] - kKeyRangeFirst];
        for (std::size_t r = 0; r < kKeyRangeSize; ++r) {
            std::uint64_t matches = 0;
            if (key.size() == 1) {
                // Each occurrence becomes the value.
                matches = first[r];
                first[r] = 0;
                // A saturated size stays so: it is past the limit already.
                if (size[r] < kSaturated) {
                    size[r] -= 2 * matches;
                }
            } else {
                // Each match takes one of each letter, and the letters of the
                // whole text meet across characters: any occurrence may be
                // half of one. Keeping the matched letters only adds to the
                // bound.
                const auto& second = columns[key[1] - kKeyRangeFirst];
                matches = (add(first[r], second[r]) + 1) / 2;
            }
            if (matches == 0) {
                continue;
            }
            for (const auto& [column, count] : value) {
                columns[column][r] = add(columns[column][r], multiply(matches, count));
            }
            size[r] = add(size[r], multiply(matches, valueBytes));
            peak[r] = std::max(peak[r], size[r]);
        }
    }
    CharacterGrowth growth;
    const auto largest = std::max_element(peak.begin(), peak.end());
    growth.bytes = *largest;
    const char32_t character = kKeyRangeFirst + char32_t(largest - peak.begin());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::u32string key = utf8::decodeEscaped(table[i].Key);
        if (key.size() == 1 && key[0] == character) {
            growth.entry = i;
            break;
        }
    }
    return growth;
}

namespace {

std::string growthText(const std::string& key, const std::string& name, std::size_t bytes) {
    const std::string amount = bytes >= CharacterGrowth::kSaturated
                                   ? "повече от " + std::to_string(CharacterGrowth::kSaturated)
                                   : std::to_string(bytes);
    return "Стойността на „" + key + "“ (" + name +
           ") расте твърде много: със стойностите, които я преобразуват след това, една буква „" +
           key + "“ става до " + amount + " байта текст, а най-много са " +
           std::to_string(kMaxCharacterGrowth) +
           ". Поправете стойностите, които се удължават една друга. Нищо не е конвертирано.";
}

} // namespace

TableGrowthError::TableGrowthError(const TMappingTable& table, CharacterGrowth growth)
    : std::runtime_error(
          growthText(table[growth.entry].Key, table[growth.entry].Name, growth.bytes)),
      m_entryName(table[growth.entry].Name), m_key(table[growth.entry].Key), m_bytes(growth.bytes) {
}

CharacterGrowth checkGrowth(const TMappingTable& table) {
    const CharacterGrowth growth = measureGrowth(table);
    if (growth.bytes > kMaxCharacterGrowth) {
        throw TableGrowthError(table, growth);
    }
    return growth;
}

} // namespace velmora

#include "core/table/TableGrowth.h"

#include "core/table/KeyRange.h"
#include "core/text/Utf8.h"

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

// The characters that keys hold, the only ones an entry can replace, each
// at its place among them; every other character counts by its bytes only.
struct KeyLetters {
    std::array<int, kKeyRangeSize> place;
    std::size_t count = 0;

    KeyLetters() { place.fill(-1); }
    void add(char32_t c) {
        int& at = place[c - kKeyRangeFirst];
        if (at < 0) {
            at = int(count++);
        }
    }
    int placeOf(char32_t c) const { return inKeyRange(c) ? place[c - kKeyRangeFirst] : -1; }
};

// The bytes of a code point, or of a byte that is not UTF-8 (escaped).
std::uint64_t lengthOf(char32_t c) {
    if (utf8::isEscapedByte(c)) {
        return 1;
    }
    char bytes[4];
    return std::uint64_t(utf8::encode(c, bytes) - bytes);
}

// A value as the (place, count) pairs of its key letters, and its size in
// bytes.
struct ValueCounts {
    std::vector<std::pair<std::size_t, std::uint64_t>> letters;
    std::uint64_t bytes = 0;
};

ValueCounts countsOf(std::u32string_view value, const KeyLetters& keyLetters) {
    std::vector<std::uint64_t> counts(keyLetters.count);
    ValueCounts result;
    for (const char32_t c : value) {
        if (const int place = keyLetters.placeOf(c); place >= 0) {
            ++counts[std::size_t(place)];
        }
        result.bytes += lengthOf(c);
    }
    for (std::size_t place = 0; place < counts.size(); ++place) {
        if (counts[place] != 0) {
            result.letters.emplace_back(place, counts[place]);
        }
    }
    return result;
}

} // namespace

CharacterGrowth measureGrowth(const TMappingTable& table) {
    std::vector<std::u32string> keys;
    KeyLetters keyLetters;
    for (const TMapping& entry : table) {
        std::u32string key = utf8::decodeEscaped(entry.Key);
        if (key.empty() || key.size() > 2 ||
            !std::all_of(key.begin(), key.end(), [](char32_t c) { return inKeyRange(c); })) {
            key.clear(); // the table's keys are fixed: this never happens
        }
        for (const char32_t c : key) {
            keyLetters.add(c);
        }
        keys.push_back(std::move(key));
    }
    // Only a key letter can become more than itself. What key letter r has
    // become so far: counts[c * n + r] of each key letter c, its size in
    // bytes (kept up to date entry by entry) and the most bytes it has been.
    // By columns, so that an entry reads its key's letters for every key
    // letter in one sweep.
    const std::size_t n = keyLetters.count;
    std::vector<std::uint64_t> counts(n * n);
    std::vector<std::uint64_t> size(n, 2);
    std::vector<std::uint64_t> letterPeak(n, 2);
    for (std::size_t r = 0; r < n; ++r) {
        counts[r * n + r] = 1;
    }
    for (std::size_t e = 0; e < table.size(); ++e) {
        const std::u32string& key = keys[e];
        if (key.empty()) {
            continue;
        }
        const ValueCounts value = countsOf(utf8::decodeEscaped(table[e].Value), keyLetters);
        std::uint64_t* const first = &counts[std::size_t(keyLetters.placeOf(key[0])) * n];
        for (std::size_t r = 0; r < n; ++r) {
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
                const std::uint64_t* const second =
                    &counts[std::size_t(keyLetters.placeOf(key[1])) * n];
                matches = (add(first[r], second[r]) + 1) / 2;
            }
            if (matches == 0) {
                continue;
            }
            for (const auto& [place, count] : value.letters) {
                std::uint64_t& cell = counts[place * n + r];
                cell = add(cell, multiply(matches, count));
            }
            size[r] = add(size[r], multiply(matches, value.bytes));
            letterPeak[r] = std::max(letterPeak[r], size[r]);
        }
    }
    // Every character of the key range, by its code, as the engine reads it
    // before the table (ѝ is и, ѐ is е and a grave): each key letter in that
    // reading grows as measured, the rest stays as many bytes as it is. The
    // letter blamed for a character is the key letter in it that grows most.
    CharacterGrowth growth;
    growth.bytes = 0;
    bool growthIsKey = false;
    for (std::size_t c = 0; c < kKeyRangeSize; ++c) {
        const char32_t character = kKeyRangeFirst + char32_t(c);
        const std::u32string_view taken = keyLettersOf(character);
        const std::u32string_view read = taken.empty() ? std::u32string_view(&character, 1) : taken;
        std::uint64_t bytes = 0;
        char32_t blamed = character;
        std::uint64_t blamedPeak = 0;
        for (const char32_t r : read) {
            const int place = keyLetters.placeOf(r);
            const std::uint64_t rBytes = place < 0 ? lengthOf(r) : letterPeak[std::size_t(place)];
            bytes = add(bytes, rBytes);
            if (place >= 0 && rBytes > blamedPeak) {
                blamed = r;
                blamedPeak = rBytes;
            }
        }
        // On a tie (saturated chains) a key letter is named before a letter
        // read as one.
        const bool isKey = keyLetters.placeOf(character) >= 0;
        if (bytes > growth.bytes || (bytes == growth.bytes && isKey && !growthIsKey)) {
            growthIsKey = isKey;
            growth.bytes = bytes;
            growth.character = character;
            growth.entry = 0;
            for (std::size_t i = 0; i < table.size(); ++i) {
                if (keys[i].size() == 1 && keys[i][0] == blamed) {
                    growth.entry = i;
                    break;
                }
            }
        }
    }
    return growth;
}

namespace {

std::string growthText(const std::string& key, const std::string& name, char32_t character,
                       std::size_t bytes) {
    const std::string amount = bytes >= CharacterGrowth::kSaturated
                                   ? "повече от " + std::to_string(CharacterGrowth::kSaturated)
                                   : std::to_string(bytes);
    std::string letter;
    utf8::append(character, letter);
    return "Стойността на „" + key + "“ (" + name +
           ") расте твърде много: със стойностите, които я преобразуват след това, една буква „" +
           letter + "“ става до " + amount + " байта текст, а най-много са " +
           std::to_string(kMaxCharacterGrowth) +
           ". Поправете стойностите, които се удължават една друга. Нищо не е конвертирано.";
}

} // namespace

GrowthLimitError::GrowthLimitError(const TMappingTable& table, CharacterGrowth growth)
    : std::runtime_error(growthText(table[growth.entry].Key, table[growth.entry].Name,
                                    growth.character, growth.bytes)),
      m_entryName(table[growth.entry].Name), m_key(table[growth.entry].Key), m_bytes(growth.bytes) {
}

CharacterGrowth checkGrowth(const TMappingTable& table) {
    const CharacterGrowth growth = measureGrowth(table);
    if (growth.bytes > kMaxCharacterGrowth) {
        throw GrowthLimitError(table, growth);
    }
    return growth;
}

} // namespace velmora

// fuzz_latin: the word data reader and the Latin-to-Cyrillic conversion.
// An input that starts with "D" is a word data file from its section count
// on: it gets a right header (so that the checksum does not stop every input
// at the door) and is parsed; what parses must then convert text without
// fault, its lookups inside the file. An
// input that starts with "P" is a profile's values, one a line up to the
// first NUL (each line's first byte picks the entry, the rest is its value),
// and then a text read with that table's readings as well. Any other input
// is a Latin text read with the built-in readings. A text is converted with
// a small word list whole and in pieces of sizes drawn from the input: both
// must give the same text, every blank of the input stays where it was, and
// a text with no letter (numbers, dates, punctuation) comes back as it is.
// With the built-in readings, what comes out converts to itself: Cyrillic
// stays, and so does what stayed in Latin letters.

#include "core/table/MappingTable.h"
#include "core/tocyrillic/LatinToCyrillic.h"
#include "core/tocyrillic/LittleEndian.h"
#include "core/tocyrillic/WordData.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace {

using namespace velmora;

// A word data file of the input: the header of an empty file, then the real
// size, and the input from the section count on, filled up to a whole number
// of eight bytes; the checksum is made right.
std::string withHeader(std::string_view rest) {
    std::string file = WordData::encode({}, {}).substr(0, 16);
    appendLittleEndian<std::uint32_t>(file,
                                      static_cast<std::uint32_t>((20 + rest.size() + 7) / 8 * 8));
    file += rest;
    file.resize((file.size() + 7) / 8 * 8, '\0');
    std::string sum;
    appendLittleEndian(sum, WordData::checksum(std::string_view(file).substr(16)));
    return file.replace(8, 8, sum);
}

std::shared_ptr<const WordData> smallList() {
    static const std::shared_ptr<const WordData> words = [] {
        std::string reason;
        // жаба, съм, сам, ще, човек; English OK, the.
        return WordData::parse(WordData::encode({{"\xE6\xE0\xE1\xE0", 0},
                                                 {"\xF1\xFA\xEC", 12},
                                                 {"\xF1\xE0\xEC", 3},
                                                 {"\xF9\xE5", 10},
                                                 {"\xF7\xEE\xE2\xE5\xEA", 2}},
                                                {"OK", "the"}),
                               reason);
    }();
    return words;
}

TMappingTable tableOf(std::string_view values) {
    TMappingTable table;
    while (!values.empty()) {
        const std::size_t lineEnd = values.find('\n');
        const std::string_view line = values.substr(0, lineEnd);
        if (!line.empty()) {
            table.setValue(static_cast<unsigned char>(line.front()) % TMappingTable::kSize,
                           std::string(line.substr(1)));
        }
        values =
            lineEnd == std::string_view::npos ? std::string_view() : values.substr(lineEnd + 1);
    }
    return table;
}

bool holdsLetter(std::string_view text, bool profileCharacters) {
    return std::any_of(text.begin(), text.end(), [&](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               (profileCharacters && static_cast<unsigned char>(c) >= 0x80);
    });
}

// whole and pieces may be one converter: a whole conversion leaves nothing
// held back.
void checkText(std::string_view text, LatinToCyrillic& whole, LatinToCyrillic& pieces,
               bool profileCharacters) {
    const std::string expected = whole.convert(text);
    FUZZ_CHECK(fuzz::blanks(expected) == fuzz::blanks(text),
               fuzz::difference(fuzz::blanks(text), fuzz::blanks(expected)));
    if (!holdsLetter(text, profileCharacters)) {
        FUZZ_CHECK(expected == text, fuzz::difference(text, expected));
    }
    // A profile's value may hold Cyrillic letters, which then are read again.
    if (!profileCharacters) {
        const std::string again = whole.convert(expected);
        FUZZ_CHECK(again == expected, fuzz::difference(expected, again));
    }
    fuzz::Random random(fuzz::hashBytes(text));
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = 1 + random.below(64);
        pieces.feed(text.substr(at, length), out);
        at += length;
    }
    pieces.finish(out);
    FUZZ_CHECK(out == expected, fuzz::difference(expected, out));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (!input.empty() && input.front() == 'D') {
        std::string reason;
        const auto words = WordData::parse(withHeader(input.substr(1)), reason);
        FUZZ_CHECK(words || !reason.empty(), "a refused file without a reason");
        if (words) {
            LatinToCyrillic converter(words, LatinReadings());
            converter.convert("zhaba sam 6te 4ovek kyshta OK the www.abv.bg");
        }
        return 0;
    }
    if (!input.empty() && input.front() == 'P') {
        const std::size_t nul = input.find('\0');
        const std::string_view values =
            input.substr(1, nul == std::string_view::npos ? nul : nul - 1);
        const std::string_view text =
            nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);
        // Kept for the next inputs with the same values (mutations mostly
        // change the text), for the reason below.
        static std::map<std::string, std::unique_ptr<LatinToCyrillic>, std::less<>> byValues;
        auto known = byValues.find(values);
        if (known == byValues.end()) {
            if (byValues.size() >= 64) {
                byValues.clear();
            }
            known =
                byValues
                    .emplace(std::string(values), std::make_unique<LatinToCyrillic>(
                                                      smallList(), LatinReadings(tableOf(values))))
                    .first;
        }
        checkText(text, *known->second, *known->second, true);
        return 0;
    }
    // Made once, as a long run uses them: a converter's cache of spelled
    // words is large to make, and whatever it holds must not change a result.
    static LatinToCyrillic whole(smallList(), LatinReadings());
    static LatinToCyrillic pieces(smallList(), LatinReadings());
    checkText(input, whole, pieces, false);
    return 0;
}

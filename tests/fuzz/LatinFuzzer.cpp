// fuzz_latin: the word data reader and the Latin-to-Cyrillic conversion.
// An input that starts with "D" is the payload of a word data file: it gets
// a right header (so that the checksum does not stop every input at the
// door) and is parsed; what parses must then convert text without fault. Any
// other input is a Latin text, converted with a small word list whole and in
// pieces of sizes drawn from the input: both must give the same text, and
// every blank of the input stays where it was.

#include "core/LatinToCyrillic.h"
#include "core/WordData.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace velmora;

std::string withHeader(std::string_view payload) {
    // The header of an empty file, then the real size and checksum.
    std::string file = WordData::encode({}, {}).substr(0, 8);
    const auto size = static_cast<std::uint32_t>(payload.size());
    std::uint32_t hash = 0x811C9DC5u;
    for (const char c : payload) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x01000193u;
    }
    for (const std::uint32_t value : {size, hash}) {
        for (int i = 0; i < 4; ++i) {
            file += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    }
    return file + std::string(payload);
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

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string blanks(std::string_view text) {
    std::string result;
    std::copy_if(text.begin(), text.end(), std::back_inserter(result), isBlank);
    return result;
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
    LatinToCyrillic whole(smallList(), LatinReadings());
    const std::string expected = whole.convert(input);
    FUZZ_CHECK(blanks(expected) == blanks(input),
               fuzz::difference(blanks(input), blanks(expected)));
    fuzz::Random random(fuzz::hashBytes(input));
    LatinToCyrillic pieces(smallList(), LatinReadings());
    std::string out;
    for (std::size_t at = 0; at < input.size();) {
        const std::size_t length = 1 + random.below(64);
        pieces.feed(input.substr(at, length), out);
        at += length;
    }
    pieces.finish(out);
    FUZZ_CHECK(out == expected, fuzz::difference(expected, out));
    return 0;
}

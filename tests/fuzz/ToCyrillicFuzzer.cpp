// fuzz_to_cyrillic: Latin to Cyrillic with the real word data, whole and in
// pieces. The first byte seeds the sizes of the pieces; the rest is the text,
// where a byte 0xFF followed by a count and a length repeats the next
// `length` bytes `count` × 512 times, so that a short input makes stretches
// longer than any the converter takes at once (without a blank, without a
// character start, blanks alone). The pieces must give the whole text's
// result, every blank of the text stays where it was, and what a stream holds
// back stays within its bound.

#include "core/tocyrillic/LatinToCyrillic.h"
#include "core/tocyrillic/WordData.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

using namespace velmora;

std::shared_ptr<const WordData> wordData() {
    static const std::shared_ptr<const WordData> words = [] {
        std::string reason;
        auto loaded = WordData::load(VELMORA_WORD_DATA, reason);
        FUZZ_CHECK(loaded != nullptr, std::string(VELMORA_WORD_DATA) + ": " + reason);
        return loaded;
    }();
    return words;
}

constexpr std::size_t kMostText = 3 * LatinToCyrillic::kMaxChunk;

std::string expanded(std::string_view input) {
    std::string text;
    for (std::size_t at = 0; at < input.size(); ++at) {
        if (static_cast<unsigned char>(input[at]) != 0xFF || at + 2 >= input.size()) {
            text += input[at];
            continue;
        }
        const std::size_t count = static_cast<unsigned char>(input[at + 1]) * std::size_t(512);
        const std::size_t length = static_cast<unsigned char>(input[at + 2]) % 8 + 1;
        const std::string_view run = input.substr(at + 3, length);
        // Past the longest stretch and look-ahead, but not much further.
        for (std::size_t i = 0; i < count && !run.empty() && text.size() < kMostText; ++i) {
            text += run;
        }
        at += 2 + run.size();
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string text = expanded(input.substr(1));
    // Made once, as a program keeps one: what a converter remembers of the
    // words it met must not change a result.
    static LatinToCyrillic whole(wordData(), LatinReadings());
    static LatinToCyrillic pieces(wordData(), LatinReadings());
    const std::string expected = whole.convert(text);
    FUZZ_CHECK(fuzz::blanks(expected) == fuzz::blanks(text),
               fuzz::difference(fuzz::blanks(text), fuzz::blanks(expected)));

    const auto first = static_cast<unsigned char>(input[0]);
    fuzz::Random random(first * 0x9E3779B97F4A7C15ull);
    // Small pieces, large ones, or a mix.
    const std::size_t most = std::size_t(1) << (first % 18);
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = 1 + random.below(most);
        pieces.feed(std::string_view(text).substr(at, length), out);
        FUZZ_CHECK(pieces.pendingSize() <= LatinToCyrillic::kMaxHeld + length,
                   "holds " + std::to_string(pieces.pendingSize()) + " bytes");
        at += length;
    }
    pieces.finish(out);
    FUZZ_CHECK(out == expected, fuzz::difference(expected, out));
    return 0;
}

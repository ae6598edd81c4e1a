// Shared by the fuzz targets: failing loudly with the bytes that differ, a
// small deterministic random source, and the UTF-8 view of arbitrary bytes.
// The targets run both under libFuzzer and in the corpus replay of the normal
// test build, so nothing here depends on libFuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::fuzz {

// Prints where and why, then aborts: libFuzzer saves the input, the replay
// test fails.
[[noreturn]] void fail(const char* file, int line, const char* condition,
                       const std::string& detail);

// The bytes as a C-like literal, cut in the middle when long, for messages.
std::string quoted(std::string_view bytes);

// Both texts and the first offset where they differ.
std::string difference(std::string_view expected, std::string_view actual);

// SplitMix64: tiny, fast and good enough to draw test data from a seed.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next();
    // A number in [0, bound); 0 when bound is 0.
    std::size_t below(std::size_t bound) { return bound == 0 ? 0 : next() % bound; }
    bool chance(unsigned percent) { return below(100) < percent; }

private:
    std::uint64_t m_state;
};

// FNV-1a over the bytes, to seed Random from an input.
std::uint64_t hashBytes(std::string_view bytes);

// The length of the well-formed UTF-8 character at the start of text (the
// Unicode definition: no overlong forms, no surrogates, nothing above
// U+10FFFF), or 0 when the first byte does not start one.
// Written apart from core/Utf8 on purpose, so that the fuzz targets do not
// share a fault with the code they check.
std::size_t validCharLength(std::string_view text);

// The bytes that belong to no well-formed character, in order.
std::string invalidBytes(std::string_view text);

// The blanks of a text (space, tab, the line ends), in order: the two
// directions keep every one where it was.
std::string blanks(std::string_view text);

// The text with each byte that belongs to no well-formed character replaced
// by U+FFFD.
std::string toValidUtf8(std::string_view text);

} // namespace velmora::fuzz

#define FUZZ_CHECK(condition, detail)                                                              \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            ::velmora::fuzz::fail(__FILE__, __LINE__, #condition, (detail));                       \
        }                                                                                          \
    } while (false)

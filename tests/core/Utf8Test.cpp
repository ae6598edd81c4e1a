/*
 * Checks the UTF-8 helpers on whole, cut and invalid sequences. sequenceLength is checked against
 * literal lengths first, because the random test then uses it as the slow reference for
 * validPrefixLength. The checks of validPrefixLength and fromUtf16 run inside forEachKernel, with
 * each case both alone and next to long runs of letters, so that wide steps and their leftovers
 * are both reached. The escaped form is checked by a round trip through decodeEscaped and
 * appendEscaped.
 */
#include "core/text/Utf8.h"

#include "core/kernels/Scans.h"
#include "tests/support/EachKernel.h"

#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>

namespace utf8 = velmora::utf8;

namespace {

// Only the sequence at the front is measured, so "Жx" gives 2; the end pointer is what makes a cut
// sequence visible.
int lengthAt(std::string_view text) {
    return utf8::sequenceLength(utf8::bytesOf(text), utf8::bytesOf(text) + text.size());
}

TEST(Utf8, SequenceLengthTellsACutShortSequenceFromAnInvalidOne) {
    struct Case {
        const char* name;
        std::string bytes;
        int length;
    };
    // A cut needs the text to end while the bytes so far could still become a character.
    // "\xE2\x82" at the end would be one, but in "\xE2\x82z" the "z" stands where a continuation
    // byte must, so the result is 0.
    const Case cases[] = {
        {.name = "ASCII", .bytes = "a", .length = 1},
        {.name = "Cyrillic letter", .bytes = "Жx", .length = 2},
        {.name = "euro sign", .bytes = "€", .length = 3},
        {.name = "emoji", .bytes = "\xF0\x9F\x98\x80", .length = 4},
        {.name = "letter cut short", .bytes = "\xD0", .length = utf8::kCutShort},
        {.name = "emoji cut short", .bytes = "\xF0\x9F\x98", .length = utf8::kCutShort},
        {.name = "cut short before ASCII", .bytes = "\xE2\x82z", .length = 0},
        {.name = "lone continuation byte", .bytes = "\x80", .length = 0},
        {.name = "overlong two-byte form", .bytes = "\xC0\xAF", .length = 0},
        // These can never complete, so they are invalid, not cut short.
        {.name = "start of an overlong three-byte form", .bytes = "\xE0\x80", .length = 0},
        {.name = "start of a surrogate", .bytes = "\xED\xA0", .length = 0},
        {.name = "start of a code point above U+10FFFF", .bytes = "\xF4\x90", .length = 0},
        {.name = "byte 0xFF", .bytes = "\xFF", .length = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lengthAt(c.bytes), c.length);
    }
}

TEST(Utf8, MeasuresTheValidPrefix) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t valid;
    };
    // Lengths are in bytes, not characters: "aЖ€" and the emoji are 1 + 2 + 3 + 4 = 10. A cut
    // character at the end does not count, so "aЖ\xE2\x82" gives 3.
    const Case cases[] = {
        {.name = "empty", .text = "", .valid = 0},
        {.name = "all valid", .text = "aЖ€\xF0\x9F\x98\x80", .valid = 10},
        {.name = "more than eight ASCII bytes", .text = "0123456789abc\xFF", .valid = 13},
        {.name = "cut character at the end", .text = "aЖ\xE2\x82", .valid = 3},
        {.name = "Windows-1251 bytes", .text = "ab\xC6\xE0", .valid = 2},
        {.name = "surrogate", .text = "\xED\xA0\x80", .valid = 0},
    };
    velmora::test::forEachKernel([&](const velmora::kernels::Kernel& kernel) {
        SCOPED_TRACE(kernel.name);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(utf8::validPrefixLength(c.text), c.valid);
            // After enough Cyrillic for the kernels' widest steps.
            std::string longer;
            // Gives 14 "a" and 56 "ж", 126 bytes. Each group of five letters takes 9 bytes, an odd
            // number, so the two-byte letters begin at even and at odd offsets.
            for (std::size_t i = 0; i < 70; ++i) {
                longer += i % 5 == 0 ? "a" : "ж";
            }
            EXPECT_EQ(utf8::validPrefixLength(longer + c.text), longer.size() + c.valid);
        }
    });
}

// Random texts of ASCII, Cyrillic, longer sequences and stray bytes, against
// the sequences read one by one.
TEST(Utf8, MeasuresTheValidPrefixOfLongTexts) {
    // A fixed seed, so that the text number in a failure message leads to the same text on the
    // next run.
    std::mt19937 random(20261215);
    const char* const pieces[] = {"a",    " ",    "ж",       "Щ", "ѝ", "€", "\xF0\x9F\x98\x80",
                                  "\xD0", "\x80", "\xC1\xBF"};
    for (int t = 0; t < 300; ++t) {
        std::string text;
        const bool stray = t % 2 == 0;
        while (text.size() < 300) {
            const std::size_t piece = std::uniform_int_distribution<std::size_t>(0, 99)(random);
            // Of 100 draws, 40 give a Cyrillic letter, 30 an "a" or a space and 27 one of "ѝ", "€"
            // and the emoji. The last three give one stray piece each in texts with an even
            // number, and longer characters in the others, which therefore stay valid to the end.
            text += piece < 40             ? pieces[2 + piece % 2]
                    : piece < 70           ? pieces[piece % 2]
                    : piece < 97 || !stray ? pieces[4 + piece % 3]
                                           : pieces[7 + piece % 3];
        }
        const auto* const begin = utf8::bytesOf(text);
        const auto* const end = begin + text.size();
        // Read from the finished text, not noted while it was built, because stray pieces can
        // join: "\xD0" followed by "\x80" is a valid letter.
        std::size_t valid = 0;
        // The size is tested first, so no sequence is read at the end of the text. Any result
        // above 0 is taken as a length, so the loop relies on kCutShort not being positive.
        for (int length;
             valid < text.size() && (length = utf8::sequenceLength(begin + valid, end)) > 0;) {
            valid += std::size_t(length);
        }
        velmora::test::forEachKernel([&](const velmora::kernels::Kernel& kernel) {
            // ASSERT_EQ returns from the lambda only, so a failure does not by itself end the loop
            // over the texts.
            ASSERT_EQ(utf8::validPrefixLength(text), valid) << kernel.name << ", text " << t;
        });
    }
}

TEST(Utf8, SingleCodePoint) {
    EXPECT_EQ(utf8::singleCodePoint("Ж"), std::optional<char32_t>(0x416));
    EXPECT_EQ(utf8::singleCodePoint("\xF0\x9F\x98\x80"), std::optional<char32_t>(0x1F600));
    // The length is given because a view made from the literal alone would stop at the NUL and be
    // empty, which is a case for nullopt.
    EXPECT_EQ(utf8::singleCodePoint(std::string_view("\0", 1)), std::optional<char32_t>(0));
    for (const char* text : {"", "ab", "Жa", "\xD0", "\xC0\xAF"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(utf8::singleCodePoint(text), std::nullopt);
    }
}

TEST(Utf8, FromUtf16) {
    struct Case {
        const char* name;
        std::u16string units;
        std::string bytes;
    };
    // A surrogate without its partner becomes U+FFFD, and the unit after a lone high one is still
    // read for itself, as the "x" after 0xD83D shows.
    const Case cases[] = {
        {.name = "ASCII and Cyrillic", .units = u"aЖ€", .bytes = "aЖ€"},
        {.name = "surrogate pair", .units = u"\U0001F600", .bytes = "\xF0\x9F\x98\x80"},
        {.name = "lone high surrogate at the end", .units = {u'a', 0xD800}, .bytes = "a\uFFFD"},
        {.name = "high surrogate before a letter", .units = {0xD83D, u'x'}, .bytes = "\uFFFDx"},
        {.name = "lone low surrogate", .units = {0xDC00}, .bytes = "\uFFFD"},
    };
    auto fromUtf16 = [](std::u16string_view units) {
        // Three bytes per unit are always enough: a single unit needs at most three, and a
        // surrogate pair needs four for its two units. The returned pointer is the end of what was
        // written, and the string is cut there.
        std::string out(3 * units.size(), '\0');
        out.resize(std::size_t(utf8::fromUtf16(units, out.data()) - out.data()));
        return out;
    };
    // Behind and before enough Cyrillic and ASCII for the kernels' widest
    // steps, starting anywhere in a step.
    auto letters = [](int from, std::u16string& units, std::string& bytes) {
        // Adds 40 - from letters, so the shifts 0 to 39 put the case behind 40 down to 1 units.
        for (int i = from; i < 40; ++i) {
            units += i % 3 == 0 ? u"a" : u"Щ";
            bytes += i % 3 == 0 ? "a" : "Щ";
        }
    };
    velmora::test::forEachKernel([&](const velmora::kernels::Kernel& kernel) {
        SCOPED_TRACE(kernel.name);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(fromUtf16(c.units), c.bytes);
            for (int shift = 0; shift < 40; ++shift) {
                std::u16string units;
                std::string bytes;
                letters(shift, units, bytes);
                units += c.units;
                bytes += c.bytes;
                // The run from 0 starts with "a", so a high surrogate at the end of a case stays
                // alone and still becomes U+FFFD.
                letters(0, units, bytes);
                EXPECT_EQ(fromUtf16(units), bytes) << "shift " << shift;
            }
        }
    });
}

// Every string of up to two bytes, valid or not, comes back as it was.
TEST(Utf8, EscapedDecodingRoundTripsAnyBytes) {
    for (int first = 0; first < 256; ++first) {
        // -1 stands for no second byte, which makes 256 * 257 strings in all.
        for (int second = -1; second < 256; ++second) {
            std::string bytes(1, char(first));
            if (second >= 0) {
                bytes += char(second);
            }
            std::string back;
            utf8::appendEscaped(utf8::decodeEscaped(bytes), back);
            ASSERT_EQ(back, bytes) << first << " " << second;
        }
    }
    // The invalid byte 0xFF becomes 0xDC00 + 0xFF, a surrogate value. Valid UTF-8 never decodes to
    // one, so an escaped byte cannot be mistaken for a character.
    EXPECT_EQ(utf8::decodeEscaped("Ж\xFF"), (std::u32string{0x416, 0xDCFF}));
}

} // namespace

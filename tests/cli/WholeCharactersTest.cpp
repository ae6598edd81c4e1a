/*
 * Feeds WholeCharacters UTF-8 text in pieces and checks which bytes it passes on, which it holds
 * back and which it drops. Both tests go through passAll, which gives it the pieces in order,
 * reports a break after the piece it follows, and calls finish once at the end. The first test
 * compares with results worked out by hand, the second with a model built from
 * utf8::lengthWithoutCutShortEnd.
 */
#include "cli/WholeCharacters.h"

#include "core/text/Utf8.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace velmora {
namespace {

// A piece of the text, and whether its reading failed right after it.
struct Read {
    std::string bytes;
    // False by default, so that a case without a break can be written as its bytes alone.
    bool breaksOff = false;
};

// What WholeCharacters passes on before finish, and what finish passes on.
struct Passed {
    std::string beforeFinish;
    std::string atFinish;
};

// Collects the two stages separately, because the sum alone would not show whether an unfinished
// character was held until finish or let out too early.
Passed passAll(const std::vector<Read>& reads) {
    WholeCharacters pieces;
    Passed passed;
    for (const Read& read : reads) {
        pieces.pass(read.bytes, [&](std::string_view part) { passed.beforeFinish += part; });
        if (read.breaksOff) {
            pieces.breakOff();
        }
    }
    pieces.finish([&](std::string_view part) { passed.atFinish += part; });
    return passed;
}

// In the second case "Ж" goes at once and D0 waits, until B0 completes it as "а". After a break,
// E2 82 is gone, so the AC that follows does not make "€" but passes as a stray byte. FF, 80 and
// C0 cannot begin a character, so there is nothing to wait for.
TEST(WholeCharacters, PassesWholeCharactersAndDropsTheOneABreakCuts) {
    const struct {
        const char* name;
        std::vector<Read> reads;
        std::string beforeFinish;
        std::string atFinish;
    } cases[] = {
        {"whole characters go at once", {{"Жаба"}, {"€"}}, "Жаба€", ""},
        {"a character cut between pieces waits for its end", {{"Ж\xD0"}, {"\xB0"}}, "Жа", ""},
        {"a piece of four bytes after the cut", {{"\xD0"}, {"\x96\xD0\xB0б"}}, "Жаб", ""},
        {"a character of four bytes in four pieces",
         {{"\xF0"}, {"\x9F"}, {"\x98"}, {"\x80"}},
         "\xF0\x9F\x98\x80",
         ""},
        {"a break drops the part of a character before it, which the next file does not end",
         {{"аб\xE2\x82", true}, {"\xAC в"}},
         "аб\xAC в",
         ""},
        {"a break after short pieces", {{"а\xF0"}, {"\x9F", true}, {"б"}}, "аб", ""},
        {"a break after a whole character drops nothing", {{"Жаба", true}, {"б"}}, "Жабаб", ""},
        {"bytes that are not UTF-8 go at once",
         {{"\xFF"}, {"\x80"}, {"а\xC0"}},
         "\xFF\x80а\xC0",
         ""},
        {"a character cut short at the end goes at finish, as it is",
         {{"а\xE2\x82"}},
         "а",
         "\xE2\x82"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Passed passed = passAll(c.reads);
        EXPECT_EQ(passed.beforeFinish, c.beforeFinish);
        EXPECT_EQ(passed.atFinish, c.atFinish);
    }
}

// Random texts read in random pieces with random breaks: what is passed on
// is each stretch read between breaks without the character a break cuts
// short, and before finish it never ends inside a character.
TEST(WholeCharacters, PassesEveryStretchBetweenBreaksWithoutItsCutShortEnd) {
    // Characters of one to four bytes, and two bytes that are not UTF-8 on their own.
    const std::string_view characters[] = {"a", "ж", "€", "😀", "\xFF", "\x80", "\n"};
    // The fixed seed gives the same texts and cuts on every run, so a failing round can be
    // repeated.
    std::mt19937 random(20241216);
    for (int round = 0; round < 500; ++round) {
        std::string text;
        for (int n = static_cast<int>(random() % 40); n > 0; --n) {
            text += characters[random() % std::size(characters)];
        }
        std::vector<Read> reads;
        std::string expected;
        std::string stretch;
        for (std::size_t at = 0; at < text.size();) {
            // From 1 to 6 bytes, never past the end of the text: a piece may hold a fragment of a
            // character or several whole ones.
            const std::size_t size = std::min<std::size_t>(1 + random() % 6, text.size() - at);
            Read read{text.substr(at, size), random() % 5 == 0};
            stretch += read.bytes;
            if (read.breaksOff) {
                // The model of a break: a stretch "a" E2 82 adds only "a" to what is expected, and
                // the next stretch starts empty.
                expected += stretch.substr(0, utf8::lengthWithoutCutShortEnd(stretch));
                stretch.clear();
            }
            reads.push_back(std::move(read));
            at += size;
        }
        // What follows the last break is added uncut, because finish passes on even an unfinished
        // end.
        expected += stretch;
        const Passed passed = passAll(reads);
        ASSERT_EQ(passed.beforeFinish + passed.atFinish, expected) << "round " << round;
        EXPECT_EQ(utf8::lengthWithoutCutShortEnd(passed.beforeFinish), passed.beforeFinish.size());
    }
}

} // namespace
} // namespace velmora

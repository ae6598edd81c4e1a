#include "velmora/velmora.hpp"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using velmora::Converter;
using velmora::Options;
using velmora::Stream;
using velmora::Table;

// A table in which "Дж" can occur: Д and ж keep their letters, so the
// letter combinations take effect and a run of key letters has no cut.
Table withCombinations() {
    Table table;
    for (std::size_t i = 0; i < Table::kSize; ++i) {
        if (table.key(i) == "Д" || table.key(i) == "ж") {
            table.setValue(i, table.key(i));
        }
    }
    return table;
}

struct Setting {
    const char* name;
    Table table;
    Options options;
};

std::vector<Setting> settings() {
    Options official;
    official.official = true;
    Options allCyrillic;
    allCyrillic.allCyrillic = true;
    return {
        {"built-in table", Table(), {}},
        {"the Act's rules", Table(), official},
        {"other letters by ISO 9", Table(), allCyrillic},
        {"letter combinations in effect", withCombinations(), {}},
    };
}

// Texts of the pieces where a cut matters: letters of two bytes, words the
// official rules see whole, combining marks, letters of three bytes, bytes
// that are not UTF-8, line ends.
std::string randomText(std::mt19937& random) {
    static const char* const kPieces[] = {
        "Ж", "а",  "Д",    "ж",    "Дж",   "ия",        "София",    "БЪЛГАРИЯ",
        " ", "\n", "\r\n", "ы",    "ѝ",    "и\xCC\x86", "\xCC\x81", "ӂ",
        "€", "A",  "-",    "\xFF", "\xD0", "\xE2\x82",
    };
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
    std::uniform_int_distribution<int> length(0, 60);
    std::string text;
    for (int n = length(random); n > 0; --n) {
        text += kPieces[piece(random)];
    }
    return text;
}

// The pieces together, cut at random places (inside characters too, and
// with empty pieces), give what converting the whole gives; fed by feed and
// feedTo in turns at random, finished by finish or finishTo.
TEST(StreamTest, EqualsConvertForAnyCuts) {
    std::mt19937 random(20240523);
    for (const auto& setting : settings()) {
        SCOPED_TRACE(setting.name);
        const Converter converter(setting.table, setting.options);
        for (int round = 0; round < 300; ++round) {
            const std::string text = randomText(random);
            Stream stream = converter.stream();
            std::string streamed;
            std::size_t at = 0;
            while (at < text.size()) {
                std::uniform_int_distribution<std::size_t> size(
                    0, std::min<std::size_t>(7, text.size() - at));
                const std::size_t piece = size(random);
                const std::string_view part = std::string_view(text).substr(at, piece);
                if (random() % 2 == 0) {
                    streamed += stream.feed(part);
                } else {
                    stream.feedTo(part, streamed);
                }
                at += piece;
            }
            if (round % 2 == 0) {
                streamed += stream.finish();
            } else {
                stream.finishTo(streamed);
            }
            ASSERT_EQ(streamed, converter.convert(text)) << "text: " << text;
        }
    }
}

TEST(StreamTest, TakesANewTextAfterFinishing) {
    Stream stream = Converter().stream();
    EXPECT_EQ(stream.feed("Ж\xD0"), "Zh");
    EXPECT_EQ(stream.finish(), "\xD0");
    EXPECT_EQ(stream.feed("\xB0"), "\xB0");
    EXPECT_EQ(stream.finish(), "");
}

TEST(StreamTest, OutlivesItsConverter) {
    Table table;
    table.setValue(6, "J");
    Stream stream = Converter(table).stream();
    std::string streamed = stream.feed("Жа");
    streamed += stream.finish();
    EXPECT_EQ(streamed, "Ja");
}

// A word the official rules must see whole, longer than a stream holds:
// what came before it is converted, then the stream refuses.
TEST(StreamTest, RefusesAWordLongerThanItHolds) {
    Options official;
    official.official = true;
    Stream stream = Converter(Table(), official).stream();
    std::string streamed = stream.feed("Жаба ");
    const std::string letters(64 * 1024, 'a');
    bool refused = false;
    for (int i = 0; i < 64 && !refused; ++i) {
        try {
            streamed += stream.feed(letters);
        } catch (const velmora::Error& error) {
            refused = true;
            EXPECT_NE(std::string(error.what()).find("a word longer than"), std::string::npos)
                << error.what();
        }
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(streamed, "Zhaba ");
    EXPECT_THROW(stream.finish(), velmora::Error);
    EXPECT_THROW(stream.feed("a"), velmora::Error);
}

// The feed that meets such a word says so at once: a caller reading from a
// slow source need not read another piece to learn it.
TEST(StreamTest, SaysAtOnceThatItRefused) {
    Options official;
    official.official = true;
    Stream stream = Converter(Table(), official).stream();
    EXPECT_EQ(stream.feed("Жаба "), "Zhaba ");
    EXPECT_FALSE(stream.refused());
    const std::string letters(64 * 1024, 'a');
    int feeds = 0;
    while (!stream.refused()) {
        ASSERT_LT(feeds++, 64) << "never refused";
        EXPECT_EQ(stream.feed(letters), "");
    }
    EXPECT_THROW(stream.feed(""), velmora::Error);
    EXPECT_TRUE(stream.refused());
}

} // namespace

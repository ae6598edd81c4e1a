/*
 * Checks the text that comes out of a converter made from a table of letter values and a set of
 * options. Both are taken in when it is made, which is also when a table that grows too far is
 * refused. After that the converter is used as a const object, by one thread or by many at once.
 * The expected texts are written out, except in the test with threads, which compares with results
 * computed beforehand on one thread.
 */
#include "velmora/velmora.hpp"

#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using velmora::Converter;
using velmora::Options;
using velmora::Table;

// Turns on one option and leaves the others at their defaults, so a case shows the effect of that
// option alone.
Options official() {
    Options options;
    options.official = true;
    return options;
}

Options allCyrillic() {
    Options options;
    options.allCyrillic = true;
    return options;
}

TEST(ConverterTest, Converts) {
    struct Case {
        const char* name;
        Options options;
        std::string input;
        std::string expected;
    };
    // "ы" has no entry in the built-in table: it stays by default and becomes "y" with
    // allCyrillic. The rules of the Act make "BULGARIA" of a word that the table alone spells
    // letter by letter, as "Balgariya" shows. The text with a NUL needs its length of 2 + 1 + 2
    // bytes.
    const Case cases[] = {
        {"built-in table", {}, "Жаба\r\nБългария", "Zhaba\r\nBalgariya"},
        {"the Act's rules", official(), "София, БЪЛГАРИЯ, ЖАБА", "Sofia, BULGARIA, ZHABA"},
        {"other letters kept", {}, "Солженицын", "Solzhenitsыn"},
        {"other letters by ISO 9", allCyrillic(), "Солженицын", "Solzhenitsyn"},
        {"bytes that are not UTF-8 pass through", {}, "Ж\xFF\xD0", "Zh\xFF\xD0"},
        {"NUL is a character like another", {}, std::string("Ж\0Ж", 5), std::string("Zh\0Zh", 5)},
    };
    // convertTo appends to what the string holds, which one string reused
    // for every case shows.
    std::string reused = "«";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Converter converter(Table(), c.options);
        EXPECT_EQ(converter.convert(c.input), c.expected);
        // Taken before the call, as convertTo changes the string it is given.
        const std::string before = reused;
        converter.convertTo(c.input, reused);
        EXPECT_EQ(reused, before + c.expected);
    }
    // A converter made of nothing uses the built-in table and the default options.
    EXPECT_EQ(Converter().convert("Жаба"), "Zhaba");
}

TEST(ConverterTest, UsesTheTableItWasMadeOf) {
    Table table;
    table.setValue(6, "J");
    const Converter converter(table);
    // The table may change afterwards: the converter keeps what it was made of.
    table.setValue(6, "X");
    EXPECT_EQ(converter.convert("Жаба"), "Jaba");
}

TEST(ConverterTest, ConvertsTextAsTheDesktopProgramDoes) {
    Options signature;
    signature.signature = true;
    // convertText adds the signature, which convert on the same converter does not. Line ends of
    // the text itself stay: "Жаба\n" comes out with three in a row, its own and the two before the
    // signature.
    EXPECT_EQ(Converter().convertText("Жаба"), "Zhaba\n\nконвертирано с\nVelmora\n");
    EXPECT_EQ(Converter(Table(), signature).convertText("Жаба\n"),
              "Zhaba\n\n\nконвертирано с\nVelmora\n");
    EXPECT_TRUE(Converter(Table(), signature).options().signature);
}

// Each capital's value is two of the next capital, for 14 entries: one "А"
// becomes 2^14 = 32768 letters.
TEST(ConverterTest, RefusesATableThatGrowsPastTheLimit) {
    Table table;
    // The entries apply in order, each to what the ones before it gave: "А" becomes "ББ", then
    // "ВВВВ", and so on through entry 13. Entry 14 then makes one byte of each letter, hence 32768
    // bytes.
    for (std::size_t i = 0; i < 14; ++i) {
        table.setValue(i, std::string(table.key(i + 1)) + std::string(table.key(i + 1)));
    }
    try {
        const Converter converter(table);
        ADD_FAILURE() << "made";
    } catch (const velmora::TableGrowthError& error) {
        EXPECT_EQ(error.entryName(), "Edit1Caps");
        EXPECT_EQ(error.bytes(), 32768u);
        // In Bulgarian, as the desktop program shows it, and naming the entry.
        EXPECT_NE(std::string(error.what()).find("(Edit1Caps) расте твърде много"),
                  std::string::npos)
            << error.what();
    }
    // One doubling fewer is within the limit: 2^13 two-byte letters.
    table.setValue(13, std::string(table.key(13)));
    EXPECT_EQ(Converter(table).convert("А").size(), 16384u);
}

TEST(ConverterTest, IsSharedByManyThreads) {
    const Converter converter(Table(), official());
    std::vector<std::string> texts;
    for (int i = 0; i < 16; ++i) {
        std::string text;
        // The texts grow from 1 piece to 751, so that short and long conversions overlap.
        for (int j = 0; j <= i * 50; ++j) {
            text += j % 3 == 0 ? "София, БЪЛГАРИЯ " : j % 3 == 1 ? "Юлия\n" : "щастие ѝ ы ";
        }
        texts.push_back(text);
    }
    // Computed before any thread starts, so the threads only read it.
    std::vector<std::string> expected;
    for (const auto& text : texts) {
        expected.push_back(converter.convert(text));
    }
    // One list for each thread, made before they start. Each thread adds to its own list alone, so
    // no lock is needed, but the outer vector must not change size while they run.
    std::vector<std::vector<std::string>> results(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < results.size(); ++t) {
        // The index is captured by value because the loop goes on changing it. Everything else is
        // captured by reference and must live until the joins below.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                for (std::size_t i = 0; i < texts.size(); ++i) {
                    // Each thread starts at another text, thread 3 at texts[3], so different texts
                    // are converted at the same moment.
                    const std::size_t at = (i + t) % texts.size();
                    std::string converted = converter.convert(texts[at]);
                    if (converted != expected[at]) {
                        results[t].push_back(std::move(converted));
                    }
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto& differing : results) {
        EXPECT_TRUE(differing.empty());
    }
}

TEST(ConverterTest, AppendsTheReadyText) {
    std::string text = "бележка\n";
    // What the string held stays in front. The line end of "Zhaba\n" is kept as well, which makes
    // three at the end.
    velmora::appendReadyText(text, "Жаба", "Zhaba\n");
    EXPECT_EQ(text, "бележка\n"
                    "Ako ne chetete kirilica po-dolu e teksta na latinica\n\n---\nKIRILICA\n---\n\n"
                    "Жаба\n\n---\nLATINICA\n---\n\nZhaba\n\n\n");
}

TEST(ConverterTest, SaysItsVersion) {
    EXPECT_STREQ(velmora::version(), VELMORA_LIBRARY_VERSION);
    // The whole string must match: 1.2.3 passes, and a version with a suffix would not.
    EXPECT_TRUE(std::regex_match(velmora::version(), std::regex(R"(\d+\.\d+\.\d+)")));
}

} // namespace

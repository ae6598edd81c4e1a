#include "cli/StreamConverter.h"

#include <gtest/gtest.h>
#include <random>

namespace velmora {
namespace {

TMappingTable tableWith(std::initializer_list<std::pair<const char*, const char*>> values) {
    TMappingTable table;
    for (const auto& [name, value] : values) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (table[i].Name == name) {
                table.setValue(i, value);
            }
        }
    }
    return table;
}

// Feeds text in pieces of the sizes that nextSize gives; returns the output.
template <typename NextSize>
std::string convertInPieces(StreamConverter& converter, std::string_view text,
                            NextSize&& nextSize) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t size = std::min(nextSize(), text.size() - at);
        EXPECT_TRUE(converter.feed(text.substr(at, size), out)) << "held back too much at " << at;
        at += size;
    }
    converter.finish(out);
    return out;
}

const TMappingTable& combinationsLive() {
    static const TMappingTable table = tableWith({{"Edit5Caps", "Д"},
                                                  {"Edit5Small", "д"},
                                                  {"Edit7Small", "ж"},
                                                  {"Edit10Caps", "Й"},
                                                  {"Edit10Small", "й"},
                                                  {"Edit15Small", "о"},
                                                  {"Edit28Caps", "Ь"},
                                                  {"Edit28Small", "ь"}});
    return table;
}

// Whatever the cuts between pieces, the result is that of converting the
// whole text at once, also for tables whose entries combine across letters
// (combinations mapped live, a deleted letter joining its neighbours), and
// with the official rules, whose words end at any character that is neither
// a letter nor a mark.
TEST(StreamConverter, PiecesConvertLikeTheWhole) {
    const struct {
        const char* name;
        TMappingTable table;
        Rules rules = Rules::Table;
    } tables[] = {
        {"defaults", TMappingTable()},
        {"combinations live", combinationsLive()},
        {"inserted and deleted letters",
         tableWith({{"Edit1Small", "Д"}, {"Edit7Small", "ж"}, {"Edit20Small", ""}})},
        {"official rules", TMappingTable(), Rules::Official},
        {"official rules, combinations live", combinationsLive(), Rules::Official},
    };
    const std::string_view pieces[] = {
        "Д",    "д",  "ж",  "Ж",      "ь",      "Ь",        "о",    "й",        "Й",      "а",
        "у",    "я",  "ия", "ИЯ",     "ъ",      "България", "x",    "Z",        " ",      "\n",
        "\r\n", "\r", "€",  "😀",      "\xD0",   "\x80",     "\xFF", "\xF0\x9F", "\u00A0", "„",
        "“",    "—",  "…",  "\u2028", "\u0301", "\u0306",   "ә",    "\u0323"};
    // Pieces as a pipe gives them, and pieces of a file, longer than the
    // stretch that the stream searches for a cut after the bytes that wait;
    // then the text also holds words longer than that stretch.
    std::string longWord;
    while (longWord.size() <= ConversionStream::kBridge) {
        longWord += "д"; // a letter that a combination may join: no cut
    }
    const struct {
        const char* name;
        int rounds;
        std::size_t longestText;
        std::size_t shortestPiece;
        std::size_t longestPiece;
    } sizes[] = {
        {"short pieces", 200, 3000, 1, 64},
        {"long pieces", 30, 12 * ConversionStream::kBridge, ConversionStream::kBridge - 2,
         3 * ConversionStream::kBridge},
    };
    std::mt19937 random(20240611);
    for (const auto& t : tables) {
        SCOPED_TRACE(t.name);
        const CyrillicToLatin reference(t.table, t.rules);
        for (const auto& s : sizes) {
            SCOPED_TRACE(s.name);
            for (int round = 0; round < s.rounds; ++round) {
                std::string text;
                const std::size_t length = random() % s.longestText;
                while (text.size() < length) {
                    text += s.longestPiece > ConversionStream::kBridge && random() % 500 == 0
                                ? std::string_view(longWord)
                                : pieces[random() % std::size(pieces)];
                }
                const std::size_t maxPiece =
                    s.shortestPiece + random() % (s.longestPiece - s.shortestPiece + 1);
                StreamConverter converter(t.table, t.rules);
                const std::string out = convertInPieces(converter, text, [&] {
                    return s.shortestPiece + random() % (maxPiece - s.shortestPiece + 1);
                });
                ASSERT_EQ(out, reference.convert(text)) << "round " << round;
            }
        }
    }
}

// What is held back stays within a piece and the unfinished word, so a
// text of any length streams in small memory: with the official rules too,
// where words are parted by no-break spaces, dashes or quotation marks.
TEST(StreamConverter, HoldsBackLittle) {
    const struct {
        const char* name;
        Rules rules;
        std::string_view line;
    } cases[] = {
        {"lines", Rules::Table, "Джобът на ЖАБА е щастлив, а Юлия пише.\r\n"},
        {"lines, official rules", Rules::Official, "Джобът на ЖАБА е щастлив, а Юлия пише.\r\n"},
        {"no-break spaces, official rules", Rules::Official, "Иван\u00A0"},
        {"other punctuation, official rules", Rules::Official, "„Юлия“—Мария…БЪЛГАРИЯ\u2028"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        while (text.size() < 80000) {
            text += c.line;
        }
        const std::size_t pieceSize = 100;
        StreamConverter converter(TMappingTable(), c.rules);
        std::string out;
        std::size_t mostHeld = 0;
        for (std::size_t at = 0; at < text.size(); at += pieceSize) {
            ASSERT_TRUE(converter.feed(std::string_view(text).substr(at, pieceSize), out));
            mostHeld = std::max(mostHeld, converter.pendingSize());
        }
        converter.finish(out);
        EXPECT_LE(mostHeld, pieceSize + c.line.size());
        EXPECT_EQ(out, CyrillicToLatin(TMappingTable(), c.rules).convert(text));
    }
}

// A stretch with no cut at all (a word of absurd length with the official
// rules, a run of letters that a combination may join) is held up to the
// limit and no further: the stream then refuses it, having converted all
// before it. Where every character converts by itself, nothing needs holding.
TEST(StreamConverter, RefusesToHoldAStretchWithoutACutPastTheLimit) {
    const struct {
        const char* name;
        TMappingTable table;
        Rules rules;
        std::string_view letter;
        bool refused;
        std::string_view convertedBefore = {}; // when refused
    } cases[] = {
        {"official rules, a word", TMappingTable(), Rules::Official, "ж", true, "Yulia i\u00A0"},
        {"official rules, a word of Latin letters", TMappingTable(), Rules::Official, "z", true,
         "Yulia i\u00A0"},
        // Cut before the last character that no key holds.
        {"combinations, a run of key letters", combinationsLive(), Rules::Table, "ж", true,
         "Yuliya i"},
        {"combinations, Latin letters are no keys", combinationsLive(), Rules::Table, "z", false},
        {"letter by letter", TMappingTable(), Rules::Table, "ж", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StreamConverter converter(c.table, c.rules);
        const std::size_t limit = converter.holdLimit();
        EXPECT_LE(limit, ConversionStream::kMaxHeld);
        const std::string before = "Юлия и\u00A0";
        std::string word;
        while (word.size() < limit) {
            word += c.letter;
        }
        const CyrillicToLatin whole(c.table, c.rules);
        // Up to the limit it converts as the whole text does.
        std::string out;
        ASSERT_TRUE(converter.feed(before + word.substr(0, limit - 8), out));
        EXPECT_TRUE(converter.feed(word.substr(limit - 8) + " Юлия", out));
        converter.finish(out);
        EXPECT_EQ(out, whole.convert(before + word + " Юлия"));

        StreamConverter past(c.table, c.rules);
        out.clear();
        bool held = past.feed(before, out);
        for (std::size_t at = 0; held && at <= limit; at += 4096) {
            held = past.feed(std::string_view(word).substr(0, 4096), out);
        }
        EXPECT_EQ(!held, c.refused);
        EXPECT_LE(past.pendingSize(), limit + 4096);
        if (c.refused) {
            EXPECT_EQ(out, c.convertedBefore);
            EXPECT_FALSE(past.feed(" ", out)); // nothing more
        }
    }
}

TEST(StreamConverter, TellsTheLineBreakOfTheFirstLineAndWhetherTheLastIsOpen) {
    const struct {
        const char* name;
        std::vector<std::string_view> pieces;
        std::string_view lineBreak;
        bool lastLineOpen;
    } cases[] = {
        {"no text", {}, "\n", false},
        {"no line break", {"абв"}, "\n", true},
        {"LF", {"а\nб\r\n"}, "\n", false},
        {"CR LF", {"а\r\nб\n"}, "\r\n", false},
        {"CR LF split between pieces", {"а\r", "\nб"}, "\r\n", true},
        {"LF after CR LF", {"а\r\nб\r\nв\n"}, "\r\n", false},
        {"CR LF after an empty piece", {"а\r", "", "\n"}, "\r\n", false},
        {"lone CR is no line end", {"а\rб\n"}, "\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StreamConverter converter{TMappingTable()};
        std::string out;
        for (const auto piece : c.pieces) {
            ASSERT_TRUE(converter.feed(piece, out));
        }
        converter.finish(out);
        EXPECT_EQ(converter.lineBreak(), c.lineBreak);
        EXPECT_EQ(converter.lastLineOpen(), c.lastLineOpen);
    }
}

} // namespace
} // namespace velmora

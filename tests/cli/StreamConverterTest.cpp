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
        converter.feed(text.substr(at, size), out);
        at += size;
    }
    converter.finish(out);
    return out;
}

// Whatever the cuts between pieces, the result is that of converting the
// whole text at once, also for tables whose entries combine across letters
// (combinations mapped live, a deleted letter joining its neighbours).
TEST(StreamConverter, PiecesConvertLikeTheWhole) {
    const struct {
        const char* name;
        TMappingTable table;
    } tables[] = {
        {"defaults", TMappingTable()},
        {"combinations live", tableWith({{"Edit5Caps", "Д"},
                                         {"Edit5Small", "д"},
                                         {"Edit7Small", "ж"},
                                         {"Edit10Caps", "Й"},
                                         {"Edit10Small", "й"},
                                         {"Edit15Small", "о"},
                                         {"Edit28Caps", "Ь"},
                                         {"Edit28Small", "ь"}})},
        {"inserted and deleted letters",
         tableWith({{"Edit1Small", "Д"}, {"Edit7Small", "ж"}, {"Edit20Small", ""}})},
    };
    const std::string_view pieces[] = {"Д",    "д",  "ж", "Ж", "ь",    "Ь",    "о",    "й",
                                       "Й",    "а",  "у", "я", "ия",   "x",    " ",    "\n",
                                       "\r\n", "\r", "€", "😀", "\xD0", "\x80", "\xFF", "\xF0\x9F"};
    std::mt19937 random(20240611);
    for (const auto& t : tables) {
        SCOPED_TRACE(t.name);
        const Converter reference(t.table);
        for (int round = 0; round < 200; ++round) {
            std::string text;
            const std::size_t length = random() % 3000;
            while (text.size() < length) {
                text += pieces[random() % std::size(pieces)];
            }
            const std::size_t maxPiece = 1 + random() % 64;
            StreamConverter converter(t.table);
            const std::string out =
                convertInPieces(converter, text, [&] { return 1 + random() % maxPiece; });
            ASSERT_EQ(out, reference.convert(text)) << "round " << round;
        }
    }
}

// What is held back stays within a piece and the unfinished line, so a
// text of any length streams in small memory.
TEST(StreamConverter, HoldsBackLittle) {
    const std::string line = "Джобът на ЖАБА е щастлив, а Юлия пише.\r\n";
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        text += line;
    }
    const std::size_t pieceSize = 100;
    StreamConverter converter{TMappingTable()};
    std::string out;
    std::size_t mostHeld = 0;
    for (std::size_t at = 0; at < text.size(); at += pieceSize) {
        converter.feed(std::string_view(text).substr(at, pieceSize), out);
        mostHeld = std::max(mostHeld, converter.pendingSize());
    }
    converter.finish(out);
    EXPECT_LE(mostHeld, pieceSize + line.size());
    EXPECT_EQ(out, Converter(TMappingTable()).convert(text));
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
            converter.feed(piece, out);
        }
        converter.finish(out);
        EXPECT_EQ(converter.lineBreak(), c.lineBreak);
        EXPECT_EQ(converter.lastLineOpen(), c.lastLineOpen);
    }
}

} // namespace
} // namespace velmora

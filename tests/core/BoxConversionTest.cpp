#include "core/BoxConversion.h"

#include "core/ConversionStream.h"
#include "core/text/Utf8.h"
#include "tests/core/TableEdits.h"

#include <gtest/gtest.h>
#include <string>

namespace velmora {
namespace {

using testing::selfMapped;
using testing::tableWith;
using testing::worstAcceptedTable;

// A reader that hands over `text` in pieces of the size asked for, `times`
// times over, so that a large text costs no memory to build.
BoxConversion::Reader repeated(const BoxConversion& conversion, std::string text,
                               std::size_t times = 1) {
    return [&conversion, text = std::move(text), times](const BoxConversion::Sink& sink) {
        for (std::size_t round = 0; round < times; ++round) {
            for (std::size_t at = 0; at < text.size(); at += conversion.pieceSize()) {
                sink(std::string_view(text).substr(at, conversion.pieceSize()));
            }
        }
    };
}

// The shape of `text` repeated `times` over, as a box would tell it (bytes
// for UTF-16 units: never fewer).
BoxConversion::Shape shapeOf(std::string_view text, std::size_t times = 1) {
    std::size_t longest = 0;
    std::size_t line = 0;
    for (std::size_t round = 0; round < times; ++round) {
        for (const char c : text) {
            line = c == '\n' ? 0 : line + 1;
            longest = std::max(longest, line);
        }
    }
    return {text.size() * times, longest + 1};
}

// Pieces cut anywhere, inside words and letters too, convert as the whole
// text does, with every kind of table.
TEST(BoxConversion, ConvertsAsTheWholeText) {
    const struct {
        const char* name;
        TMappingTable table;
        Rules rules;
    } cases[] = {
        {"defaults", TMappingTable(), Rules::Table},
        {"combinations", tableWith(selfMapped({"Д", "ж"})), Rules::Table},
        {"official rules", TMappingTable(), Rules::Official},
        {"official rules, combinations", tableWith(selfMapped({"Д", "ж"})), Rules::Official},
        {"the worst table the limit accepts", worstAcceptedTable(), Rules::Official},
    };
    std::string text;
    for (int i = 0; text.size() < 200000; ++i) {
        text += i % 5 == 0 ? "Джоб ЖАБА\n" : "Юлия\u00A0Мари\u0301я—„България“… ";
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CyrillicToLatin converter(c.table, c.rules);
        const BoxConversion conversion(converter);
        const std::string piece = text.substr(0, 2 * conversion.pieceSize() + 3);
        ASSERT_EQ(conversion.refusal(shapeOf(piece), repeated(conversion, piece)), "");
        std::string out;
        conversion.convert(repeated(conversion, piece),
                           [&](std::string_view part) { out += part; });
        EXPECT_EQ(out, converter.convert(piece));
    }
}

// What the box cannot sensibly hold is refused before anything converts,
// with the size of the result where counting knows it; a word too long to
// hold is refused too, as velmora-convert refuses it.
TEST(BoxConversion, RefusesWhatTheBoxCannotHold) {
    // Each "а\n" of the worst table makes 16377 bytes.
    const std::size_t overLimit = BoxConversion::kMaxOutput / 16377 + 1;
    const std::string tooLarge = "Конвертираният текст би бил " +
                                 bulgarianMegabytes(overLimit * 16377) +
                                 " МБ, а в прозореца се побират до 512 МБ.";
    const struct {
        const char* name;
        TMappingTable table;
        Rules rules;
        std::string text;
        std::size_t times;
        std::string refusal; // how the message starts; empty for none
    } cases[] = {
        {"within the limit", worstAcceptedTable(), Rules::Table, "а\n", overLimit - 1, ""},
        {"past the limit", worstAcceptedTable(), Rules::Table, "а\n", overLimit, tooLarge},
        {"past the limit, official rules", worstAcceptedTable(), Rules::Official, "а\n", overLimit,
         tooLarge},
        // Measured by converting, which stops at the limit.
        {"past the limit, combinations", tableWith(selfMapped({"Д", "ж"}), worstAcceptedTable()),
         Rules::Table, "а\n", overLimit,
         "Конвертираният текст би бил над 512 МБ, а в прозореца се побират до 512 МБ."},
        {"a word too long, official rules", worstAcceptedTable(), Rules::Official,
         std::string(600, 'z'), 1, "Текстът съдържа дума, по-дълга от 512 байта."},
        {"a run of letters too long, combinations",
         tableWith(selfMapped({"Д", "ж"}), worstAcceptedTable()), Rules::Table,
         "Джжжжжжжжжжжжжжжжжж", 40,
         "Текстът съдържа поредица от букви без друг знак между тях, по-дълга от 512 байта."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CyrillicToLatin converter(c.table, c.rules);
        const BoxConversion conversion(converter);
        const std::string refusal =
            conversion.refusal(shapeOf(c.text, c.times), repeated(conversion, c.text, c.times));
        EXPECT_TRUE(refusal.starts_with(c.refusal)) << refusal;
        EXPECT_EQ(refusal.empty(), c.refusal.empty());
        if (!refusal.empty()) {
            EXPECT_TRUE(refusal.ends_with("Нищо не е конвертирано.") ||
                        refusal.find("velmora-convert") != refusal.npos)
                << refusal;
        }
    }
}

// Most texts are far from both limits, and the box's shape shows it: the
// text is then not read before it converts. Where the shape leaves a doubt
// (a text large for the table's growth, a line long enough to hold a word
// past the hold limit), it is read and counted.
TEST(BoxConversion, ReadsTheTextFirstOnlyWhereItsShapeLeavesADoubt) {
    const std::size_t big = std::size_t{100} << 20;
    const struct {
        const char* name;
        TMappingTable table;
        Rules rules;
        BoxConversion::Shape shape;
        bool read;
    } cases[] = {
        {"a large text", TMappingTable(), Rules::Table, {big / 2, 1000}, false},
        {"one long line", TMappingTable(), Rules::Official, {100000, 100000}, false},
        {"a huge text", TMappingTable(), Rules::Table, {big, 1000}, true},
        {"a line that may hold a word past the limit",
         TMappingTable(),
         Rules::Official,
         {400000, 400000},
         true},
        {"a text large for the table's growth",
         worstAcceptedTable(),
         Rules::Table,
         {40000, 10},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CyrillicToLatin converter(c.table, c.rules);
        const BoxConversion conversion(converter);
        bool read = false;
        EXPECT_EQ(conversion.refusal(c.shape, [&](const BoxConversion::Sink&) { read = true; }),
                  "");
        EXPECT_EQ(read, c.read);
    }
}

// No Cyrillic letter becomes more than the shape's bound assumes of one
// UTF-16 unit: the table's growth and the grave of "ѐ" for a key letter,
// kOtherUnitBytes for an ISO 9 text, in capitals too.
TEST(BoxConversion, EveryLetterStaysWithinTheBoundOfItsUnit) {
    for (const Rules rules : {Rules::Table, Rules::Official}) {
        const CyrillicToLatin converter(TMappingTable(), rules, OtherLetters::Iso9);
        const std::size_t bound =
            std::max(converter.characterGrowth() + 2, BoxConversion::kOtherUnitBytes);
        for (char32_t c = 0x400; c <= 0x52F; ++c) {
            std::string letter;
            utf8::append(c, letter);
            for (const std::string& text : {letter, letter + letter}) {
                EXPECT_LE(converter.convert(text).size(), text.size() / 2 * bound)
                    << std::hex << std::uint32_t(c);
            }
        }
    }
}

TEST(BoxConversion, WritesSizesInMegabytesAsBulgarianDoes) {
    const struct {
        std::size_t bytes;
        std::string text;
    } cases[] = {
        {0, "0,0"},
        {1, "0,1"}, // rounded up: never less than it is
        {std::size_t{512} << 20, "512,0"},
        {(std::size_t{512} << 20) + 1, "512,1"},
        {std::size_t{8589934592} - 200000000, "8\u00A0001,3"},
        {std::size_t{1} << 50, "1\u00A0073\u00A0741\u00A0824,0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(bulgarianMegabytes(c.bytes), c.text);
    }
}

} // namespace
} // namespace velmora

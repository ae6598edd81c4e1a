/*
 * Holds the conversion of a whole text, with the signature after it, to two references. The first
 * is a set of literal texts: the result is put together from a CyrillicToLatin conversion and
 * signatureEnding, and for LF cases convertText must give the same string. The second is the line
 * model: convertLines works on a list of lines, TextLines joins the list into a text, and
 * convertText must match it for each pairing of table, input and signature option.
 */
#include "core/TextConversion.h"

#include "core/tolatin/CyrillicToLatin.h"
#include "tests/core/LineModel.h"
#include "tests/core/TableEdits.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using velmora::TMappingTable;
using namespace velmora::testing;

namespace {

TEST(TextConversion, SignatureLines) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(velmora::signatureLines(true), (Lines{"", "", "конвертирано с", "Velmora"}));
    EXPECT_EQ(velmora::signatureLines(false), (Lines{"", "конвертирано с", "Velmora"}));
    // No lines in gives the signature alone, the same list as signatureLines(true).
    EXPECT_EQ(convertLines({}, TMappingTable(), true),
              (Lines{"", "", "конвертирано с", "Velmora"}));
    // The empty second line is kept as a line, so two empty strings stand before the signature's
    // text: the input's own and the one that signatureLines(false) starts with.
    EXPECT_EQ(convertLines({"Жаба", ""}, TMappingTable(), false),
              (Lines{"Zhaba", "", "", "конвертирано с", "Velmora"}));
}

// The one rule for the end of every conversion (the windows' and
// velmora-convert's): the input's open last line is ended, then the signature
// follows, all with the given line break.
TEST(TextConversion, EndsTheLastLineThenAppendsTheSignature) {
    // With each key of the built-in table mapped to nothing, "аб" converts to no bytes, while "x"
    // still passes through.
    Edits emptied;
    for (const auto& entry : TMappingTable()) {
        emptied.emplace_back(entry.Key, "");
    }
    struct Case {
        const char* name;
        Edits edits = {};
        std::string input;
        const char* lineBreak = "\n";
        bool signatureOption = true;
        std::string expected;
    };
    // Whether the last line is open is asked of the input, not of the result. "x\nаб" with the
    // emptied table converts to "x\n", yet "аб" was open, so one break ends it and two more begin
    // the signature: four in a row. In the same way "аб" with "b\n" for "б" gives "ab\n", then the
    // break for the open line, then the signature's one empty line.
    const Case cases[] = {
        {.name = "LF, last line open",
         .input = "Жаба\nда",
         .signatureOption = false,
         .expected = "Zhaba\nda\n\nконвертирано с\nVelmora\n"},
        {.name = "LF, last line ended",
         .input = "да\n",
         .expected = "da\n\n\nконвертирано с\nVelmora\n"},
        {.name = "CR LF",
         .input = "ще\r\nЮлия",
         .lineBreak = "\r\n",
         .expected = "shte\r\nYuliya\r\n\r\n\r\nконвертирано с\r\nVelmora\r\n"},
        {.name = "CR LF, last line ended",
         .input = "ще\r\n",
         .lineBreak = "\r\n",
         .signatureOption = false,
         .expected = "shte\r\n\r\nконвертирано с\r\nVelmora\r\n"},
        {.name = "empty input", .input = "", .expected = "\n\nконвертирано с\nVelmora\n"},
        {.name = "empty input, no signature option",
         .input = "",
         .signatureOption = false,
         .expected = "\nконвертирано с\nVelmora\n"},
        {.name = "a last line that a profile empties",
         .edits = emptied,
         .input = "x\nаб",
         .expected = "x\n\n\n\nконвертирано с\nVelmora\n"},
        {.name = "a value that ends in a line break",
         .edits = {{"б", "b\n"}},
         .input = "аб",
         .signatureOption = false,
         .expected = "ab\n\n\nконвертирано с\nVelmora\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TMappingTable table = tableWith(c.edits);
        EXPECT_EQ(velmora::CyrillicToLatin(table).convert(c.input) +
                      velmora::signatureEnding(velmora::endsInOpenLine(c.input), c.signatureOption,
                                               c.lineBreak),
                  c.expected);
        // convertText is given no line break, so only the LF cases have a result to compare with
        // it.
        if (c.lineBreak == std::string_view("\n")) {
            EXPECT_EQ(velmora::convertText(c.input, table, c.signatureOption), c.expected);
        }
    }
}

TEST(TextConversion, ConvertTextIsTheLineModelInOnePass) {
    const std::vector<std::pair<const char*, Edits>> tables = {
        {"defaults", {}},
        {"a value deletes a whole line", {{"а", ""}}},
        {"a value ends in a line break", {{"б", "b\n"}}},
        {"combinations in effect", selfMapped({"Д", "ж"})},
    };
    // Texts with and without a final break, breaks alone, carriage returns, which the split leaves
    // in their lines, and bytes that are not valid UTF-8, such as the cut letter in "x\xD0".
    const char* inputs[] = {"",      "\n",          "\n\n",     "а",     "а\n",
                            "а\n\n", "\nб",         "б",        "б\n",   "Дж\r\nа\r\n",
                            "x\xD0", "аб\nва\nб\n", "\xFF\n\n", "ааа\n", "Жаба\nда"};
    for (const auto& [name, edits] : tables) {
        const TMappingTable table = tableWith(edits);
        for (const char* input : inputs) {
            for (const bool signature : {true, false}) {
                SCOPED_TRACE(std::string(name) + ", input \"" + input + "\"");
                const auto lines = TextLines::fromText(input).lines();
                const std::string expected =
                    TextLines(convertLines(lines, table, signature)).text();
                EXPECT_EQ(velmora::convertText(input, table, signature), expected);
            }
        }
    }
}

} // namespace

#include "core/table/TableGrowth.h"

#include "core/tolatin/CyrillicToLatin.h"
#include "tests/core/ReferenceEngine.h"
#include "tests/core/TableEdits.h"

#include <gtest/gtest.h>
#include <string>

using velmora::CharacterGrowth;
using velmora::CyrillicToLatin;
using velmora::GrowthLimitError;
using velmora::kMaxCharacterGrowth;
using velmora::measureGrowth;
using velmora::TMappingTable;

namespace {

using namespace velmora::testing;

std::string repeated(std::string_view text, std::size_t times) {
    std::string result;
    for (std::size_t i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

// Each capital's value is `times` of the next capital in the table, from "А"
// on for `steps` entries: one "А" becomes times^steps letters.
Edits chain(std::size_t steps, std::size_t times = 2) {
    const TMappingTable table;
    Edits edits;
    for (std::size_t i = 0; i < steps; ++i) {
        edits.emplace_back(table[i].Key, repeated(table[i + 1].Key, times));
    }
    return edits;
}

// Every value the same text.
Edits everyValue(const std::string& value) {
    Edits edits;
    for (const auto& entry : TMappingTable()) {
        edits.emplace_back(entry.Key, value);
    }
    return edits;
}

struct Case {
    const char* name;
    Edits edits;
    std::size_t bytes;
    const char* entry; // the entry named
};

const Case kCases[] = {
    // Ѐ is read as Е and a grave before the table: four bytes at that step.
    {"built-in values: Ѐ -> E and a grave", {}, 4, "Edit6Caps"},
    {"ѐ grows with е", {{"е", std::string(100, 'x')}}, 102, "Edit6Small"},
    {"ѝ grows as и does", {{"и", std::string(100, 'x')}}, 100, "Edit9Small"},
    {"one long value", {{"Ж", std::string(2047, 'x')}}, 2047, "Edit7Caps"},
    // Ѐ, as Е and a grave, is the largest then.
    {"every value 2047 bytes", everyValue(std::string(2047, 'x')), 2049, "Edit6Caps"},
    // The longest value a Windows-1251 profile holds in UTF-8.
    {"every value 2047 three-byte characters", everyValue(repeated("…", 2047)), 6143, "Edit6Caps"},
    {"a value in letters that the table converts later",
     {{"А", repeated("Щ", 1023)}},
     3069,
     "Edit1Caps"},
    {"a chain doubling 13 times", chain(13), 16384, "Edit1Caps"},
    {"a chain doubling 14 times", chain(14), 32768, "Edit1Caps"},
    {"a chain of the whole alphabet", chain(29), std::size_t{1} << 30, "Edit1Caps"},
    {"a chain that saturates", chain(29, 2047), CharacterGrowth::kSaturated, "Edit1Caps"},
    // What the engine builds on the way counts too, not only the result.
    {"letters multiplied, then deleted",
     {{"А", repeated("Б", 1023)}, {"Б", repeated("В", 1023)}, {"В", ""}},
     1023 * 1023 * 2,
     "Edit1Caps"},
    // Either letter of a pair may be half of a match, with letters of the
    // characters around it.
    {"a combination's long value", Edits{{"Д", "Д"}, {"ж", "ж"}, {"Дж", std::string(2000, 'x')}},
     2 + 2000 + 3, // "ж" is in "дж" as well
     "Edit7Small"},
};

TEST(TableGrowth, BoundsWhatOneCharacterBecomes) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const TMappingTable table = tableWith(c.edits);
        const CharacterGrowth growth = measureGrowth(table);
        EXPECT_EQ(growth.bytes, c.bytes);
        EXPECT_EQ(table[growth.entry].Name, c.entry);
    }
}

// The bound holds for the literal algorithm: a text of letters never becomes
// more than bytes per letter, also where a combination meets across letters.
TEST(TableGrowth, HoldsForTheLiteralAlgorithm) {
    const std::string text = "АБВДжДДжжЖЩщ Джоб ѐЀѝ";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const TMappingTable table = tableWith(c.edits);
        const CharacterGrowth growth = measureGrowth(table);
        if (growth.bytes > kMaxCharacterGrowth) {
            continue; // the reference would take too long
        }
        const std::size_t characters = 21;
        EXPECT_LE(velmora::reference::convertEscaped(text, table).size(),
                  characters * growth.bytes);
    }
}

// ѐ is е and a grave: with е's value at the limit, ѐ passes it by the
// grave's two bytes.
TEST(TableGrowth, CountsEWithGraveAsEAndItsMark) {
    const std::string atLimit(kMaxCharacterGrowth, 'x');
    EXPECT_NO_THROW(CyrillicToLatin(tableWith({{"е", atLimit.substr(2)}})));
    try {
        CyrillicToLatin converter(tableWith({{"е", atLimit}}));
        ADD_FAILURE() << "accepted";
    } catch (const GrowthLimitError& error) {
        EXPECT_EQ(error.entryName(), "Edit6Small");
        EXPECT_EQ(error.bytes(), kMaxCharacterGrowth + 2);
        const std::string text = error.what();
        EXPECT_NE(text.find("„е“ (Edit6Small)"), std::string::npos) << text;
        EXPECT_NE(text.find("буква „ѐ“ става до 16386 байта"), std::string::npos) << text;
    }
}

TEST(TableGrowth, TheConverterRefusesATablePastTheLimitNamingTheLetter) {
    EXPECT_NO_THROW(CyrillicToLatin(tableWith(chain(13))));
    EXPECT_NO_THROW(CyrillicToLatin(tableWith(chain(13)), velmora::Rules::Official));
    for (const auto rules : {velmora::Rules::Table, velmora::Rules::Official}) {
        try {
            CyrillicToLatin converter(tableWith(chain(24)), rules);
            ADD_FAILURE() << "accepted";
        } catch (const GrowthLimitError& error) {
            EXPECT_EQ(error.entryName(), "Edit1Caps");
            EXPECT_EQ(error.key(), "А");
            EXPECT_EQ(error.bytes(), std::size_t{1} << 25);
            const std::string text = error.what();
            EXPECT_NE(text.find("„А“ (Edit1Caps)"), std::string::npos) << text;
            EXPECT_NE(text.find("33554432"), std::string::npos) << text;
            EXPECT_NE(text.find(std::to_string(kMaxCharacterGrowth)), std::string::npos) << text;
        }
    }
}

} // namespace

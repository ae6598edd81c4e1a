/*
 * Pins the default table by position, because entries are applied in order and the result of one
 * can be input to the next.
 */
#include "core/table/MappingTable.h"

#include "core/text/Utf8.h"

#include <gtest/gtest.h>
#include <set>

using velmora::TMappingTable;

TEST(MappingTable, HoldsSixtySixDistinctEntriesInApplicationOrder) {
    const TMappingTable table;
    ASSERT_EQ(table.size(), 66u);
    std::set<std::string> names;
    for (const auto& entry : table) {
        names.insert(entry.Name);
    }
    EXPECT_EQ(names.size(), 66u);
    EXPECT_EQ(table[0].Name, "Edit1Caps");
    EXPECT_EQ(table[45].Name, "Edit30Small");
    EXPECT_EQ(table[45].Key, "я");
    EXPECT_EQ(table[45].Value, "ya");
    EXPECT_EQ(table[46].Name, "Edit16Small");
    EXPECT_EQ(table[65].Name, "Edit33Small");
    EXPECT_EQ(table[65].Key, "йо");
}

TEST(MappingTable, KeepsAnEmptyValue) {
    TMappingTable table;
    // An empty value must be stored as it is and leave the entry's key alone.
    table.setValue(57, "");
    EXPECT_EQ(table[57].Key, "ъ");
    EXPECT_EQ(table[57].Value, "");
}

// The engine compiles a table on these terms (see core/tolatin/Plan.cpp): a change
// of keys must change the engine too.
TEST(MappingTable, KeysAreWhatTheEngineIsBuiltFor) {
    const TMappingTable table;
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].Name);
        // Decoding makes size() count code points, not bytes: "я" is two bytes but one unit.
        const std::u32string key = velmora::utf8::decodeEscaped(table[i].Key);
        // Indexes 0 to 59 hold one-letter keys, 60 to 65 two-letter ones such as "йо".
        EXPECT_EQ(key.size(), i < 60 ? 1u : 2u);
        for (const char32_t c : key) {
            EXPECT_TRUE(c >= 0x400 && c < 0x480) << std::hex << unsigned(c);
        }
    }
}

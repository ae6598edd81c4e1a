// What is saved reads back exactly: values that reading would trim are quoted,
// values longer than reading keeps are refused, and a file that holds none of
// the profile's keys is refused on opening.
#include "core/table/MappingTable.h"
#include "core/text/Cp1251.h"
#include "profile/IniDocument.h"
#include "profile/Profile.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;
using velmora::IniDocument;
using velmora::ProfileValueTooLongError;
using velmora::TMappingTable;
using velmora::test::readBytes;
using velmora::test::TempFolder;
using velmora::test::writeBytes;

namespace {

std::string repeat(const std::string& text, std::size_t times) {
    std::string repeated;
    for (std::size_t i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

TEST(IniDocument, QuotesAValueOnlyWhereReadingWouldChangeIt) {
    struct Case {
        const char* name;
        std::string value;
        std::string written;
    };
    const Case cases[] = {
        {"plain", "Zh", "Zh"},
        {"empty", "", ""},
        {"blanks inside", "a b", "a b"},
        {"blank at the start", " a", "\" a\""},
        {"tab at the end", "a\t", "\"a\t\""},
        {"vertical tab and form feed", "\v\f", "\"\v\f\""},
        {"blanks only", "  ", "\"  \""},
        {"enclosing double quotes", "\"x\"", "\"\"x\"\""},
        {"enclosing single quotes", "'y'", "\"'y'\""},
        {"two quotation marks", "\"\"", "\"\"\"\""},
        {"one quotation mark", "\"", "\""},
        {"one apostrophe", "'", "'"},
        {"quotes that do not match", "\"a'", "\"a'"},
        {"a quote at one end", "a\"", "a\""},
        {"the longest value, blank at its end", std::string(2046, 'x') + " ",
         std::string(1, '"').append(2046, 'x').append(" \"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string written = IniDocument::valueToWrite(c.value);
        EXPECT_EQ(written, c.written);
        const IniDocument document("[s]\r\nk=" + written + "\r\n");
        const std::string_view keys[] = {"k"};
        EXPECT_EQ(document.readStrings("s", keys)[0], c.value);
    }
}

class ProfileRoundTripTest : public ::testing::Test {
protected:
    fs::path file() const { return m_folder.path() / "profile.ini"; }
    TempFolder m_folder;
};

// The field rule: what a field takes can be saved, in one kind of file or
// the other.
TEST_F(ProfileRoundTripTest, AFieldTakesAtMost2047BytesOfEitherKindOfFile) {
    struct Case {
        const char* name;
        std::string value;
        bool fits;
    };
    const Case cases[] = {
        {"empty", "", true},
        {"2047 ASCII", std::string(2047, 'x'), true},
        {"2048 ASCII", std::string(2048, 'x'), false},
        {"2047 Cyrillic letters: 2047 bytes of Windows-1251", repeat("ж", 2047), true},
        {"2048 Cyrillic letters", repeat("ж", 2048), false},
        {"2047 ellipses: three bytes of UTF-8, one of Windows-1251", repeat("…", 2047), true},
        {"2047 bytes of UTF-8 that Windows-1251 lacks", repeat("ž", 1023) + "a", true},
        {"2048 bytes of UTF-8 that Windows-1251 lacks", repeat("ž", 1024), false},
        {"long Cyrillic with a letter Windows-1251 lacks", repeat("ж", 1023) + "ž", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(velmora::valueFitsProfile(c.value), c.fits);
    }
}

TEST_F(ProfileRoundTripTest, RefusesAValueLongerThanReadingKeepsNamingTheField) {
    struct Case {
        const char* name;
        std::string existing; // the file before saving
        std::vector<std::pair<std::size_t, std::string>> values;
        const char* field;
        std::size_t bytes;
    };
    const Case cases[] = {
        {"Windows-1251: 2048 letters", "", {{6, repeat("ж", 2048)}}, "Edit7Caps", 2048},
        {"UTF-8: 2048 bytes", "", {{6, repeat("ž", 1024)}}, "Edit7Caps", 2048},
        {"a letter in another field makes the file UTF-8",
         "",
         {{0, repeat("ж", 2047)}, {40, "ž"}},
         "Edit1Caps",
         4094},
        {"a UTF-8 file stays UTF-8",
         "\xEF\xBB\xBF[Mappings]\r\n",
         {{1, repeat("б", 1500)}},
         "Edit2Caps",
         3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.existing.empty()) {
            fs::remove(file());
        } else {
            writeBytes(file(), c.existing);
        }
        TMappingTable table;
        for (const auto& [index, value] : c.values) {
            table.setValue(index, value);
        }
        try {
            velmora::saveProfile(file(), table);
            ADD_FAILURE() << "saved";
        } catch (const ProfileValueTooLongError& error) {
            EXPECT_EQ(error.entryName(), c.field);
            EXPECT_EQ(error.bytes(), c.bytes);
            EXPECT_TRUE(std::string(error.what()).starts_with(std::string(c.field) + ": "))
                << error.what();
        }
        // Nothing written: the old file as it was, or none, and no temporary.
        EXPECT_EQ(m_folder.list().size(), c.existing.empty() ? 0u : 1u);
        if (!c.existing.empty()) {
            EXPECT_EQ(readBytes(file()), c.existing);
        }
    }
}

// Random values of every kind a field takes: blanks and quotation marks
// anywhere, Cyrillic, the other characters of Windows-1251, characters it
// lacks (which make the file UTF-8), and values as long as a field takes.
// Save, open: the same table, for Windows-1251 files and UTF-8 files.
TEST_F(ProfileRoundTripTest, WhatIsSavedOpensAsTheSameTable) {
    const std::vector<std::string> windows1251 = {" ",  "\t", "\v", "\f",       "\"",      "'", "a",
                                                  "Zh", "=",  ";",  "[x]",      "ж",       "Щ", "ё",
                                                  "…",  "№",  "€",  "\xC2\x98", "\xC2\xA0"};
    const std::vector<std::string> other = {"ž", "ǎ", "ʹ", "😀", "中"};
    std::mt19937 random(20261215);
    const auto pick = [&random](const std::vector<std::string>& pieces) {
        return pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    };
    const auto below = [&random](std::size_t bound) {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random);
    };
    for (int round = 0; round < 24; ++round) {
        const bool utf8File = round % 2 == 1;
        SCOPED_TRACE(std::to_string(round) + (utf8File ? ": UTF-8" : ": Windows-1251"));
        // The length that reading keeps, in the file's encoding.
        const auto length = [utf8File](const std::string& value) {
            return utf8File ? value.size() : velmora::utf8ToCp1251(value)->size();
        };
        TMappingTable table;
        for (std::size_t i = 0; i < table.size(); ++i) {
            std::string value;
            std::size_t valueLength = 0;
            const bool full = below(10) == 0;
            const std::size_t pieces = full ? IniDocument::kMaxValueLength : below(8);
            for (std::size_t p = 0; p < pieces; ++p) {
                const std::string piece =
                    utf8File && below(4) == 0 ? pick(other) : pick(windows1251);
                if (valueLength + length(piece) > IniDocument::kMaxValueLength) {
                    break;
                }
                value += piece;
                valueLength += length(piece);
            }
            for (; full && valueLength < IniDocument::kMaxValueLength; ++valueLength) {
                value += below(2) == 0 ? " " : "x"; // up to the limit, blank at the end or not
            }
            ASSERT_TRUE(velmora::valueFitsProfile(value));
            table.setValue(i, value);
        }
        if (utf8File) {
            table.setValue(below(table.size()), "ž");
        }
        if (!utf8File) {
            fs::remove(file()); // a UTF-8 file stays one
        }
        velmora::saveProfile(file(), table);
        EXPECT_EQ(readBytes(file()).starts_with("\xEF\xBB\xBF"), utf8File);
        TMappingTable opened;
        velmora::openProfile(file(), opened);
        for (std::size_t i = 0; i < table.size(); ++i) {
            EXPECT_EQ(opened[i].Value, table[i].Value) << table[i].Name;
        }
    }
}

TEST_F(ProfileRoundTripTest, AFileWithNoneOfTheKeysIsNoProfile) {
    const std::string cases[] = {
        "",
        "foo=bar\r\n",
        "[Settings]\r\nfoo=bar\r\nEdit1Caps=A\r\n",
        "[Mappings]\r\n",
        "[Mappings]\r\nfoo=bar\r\n; Edit1Caps=A\r\n",
    };
    const TMappingTable unchanged;
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        writeBytes(file(), bytes);
        TMappingTable table = unchanged;
        try {
            velmora::openProfile(file(), table);
            ADD_FAILURE() << "opened";
        } catch (const velmora::NotAProfileError& error) {
            EXPECT_EQ(error.file(), fs::absolute(file()));
        }
        EXPECT_EQ(table, unchanged);
    }
    // One key is enough: the others are emptied, as ever.
    writeBytes(file(), "[Mappings]\r\nEdit1Caps=\r\n");
    TMappingTable table;
    velmora::openProfile(file(), table);
    for (const auto& entry : table) {
        EXPECT_EQ(entry.Value, "") << entry.Name;
    }
}

} // namespace

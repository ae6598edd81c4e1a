/*
 * Checks the table of keys and values in memory and on its way to and from a profile, a file with
 * a section [Mappings]. Entries are reached by index, in the order they are applied, and an index
 * past the end throws. Saving looks at the values before it touches the file, so a refused value
 * leaves the file as it was. Failures arrive as exceptions that carry the file and reason, or the
 * entry and what is wrong with its value, and the tests check those parts as well as the message.
 */
#include "tests/support/TempFolder.h"
#include "velmora/velmora.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

using velmora::Table;
using velmora::test::TempFolder;

TEST(TableTest, HoldsTheBuiltInEntriesInApplicationOrder) {
    const Table table;
    EXPECT_EQ(table.name(0), "Edit1Caps");
    EXPECT_EQ(table.key(0), "А");
    EXPECT_EQ(table.value(0), "A");
    // Names count from 1 and indexes from 0, so index 6 is Edit7Caps.
    EXPECT_EQ(table.name(6), "Edit7Caps");
    EXPECT_EQ(table.value(6), "Zh");
    EXPECT_EQ(table.name(Table::kSize - 1), "Edit33Small");
    // kSize is the first index out of range.
    EXPECT_THROW(table.name(Table::kSize), std::out_of_range);
    EXPECT_THROW(table.value(Table::kSize), std::out_of_range);
}

TEST(TableTest, CopiesAreIndependent) {
    Table table;
    // Copied before the change, so it must keep the built-in "Zh".
    const Table copy = table;
    table.setValue(6, "J");
    EXPECT_EQ(table.value(6), "J");
    EXPECT_EQ(copy.value(6), "Zh");
    EXPECT_FALSE(table == copy);
    Table assigned;
    assigned = table;
    EXPECT_TRUE(assigned == table);
    EXPECT_THROW(table.setValue(Table::kSize, "x"), std::out_of_range);
}

// Values that need UTF-8 (ž), the empty value, and one that reading would
// trim unless quoted all come back as they were.
TEST(TableTest, RoundTripsThroughAProfile) {
    const TempFolder folder;
    Table table;
    table.setValue(6, "Ž");
    table.setValue(7, "");
    table.setValue(8, " i ");
    const auto file = folder.path() / "mine.ini";
    table.save(file);
    // The comparison covers the whole table, so the entries left alone must come back too.
    EXPECT_TRUE(Table::open(file) == table);
}

TEST(TableTest, OpensAsTheDesktopProgramDoes) {
    const TempFolder folder;
    // A key the file lacks gives the empty value.
    const Table table = Table::open(folder.write("one.ini", "[Mappings]\r\nEdit7Caps=J\r\n"));
    EXPECT_EQ(table.value(6), "J");
    // Not the built-in "A": opening a file does not fill its gaps from the built-in table.
    EXPECT_EQ(table.value(0), "");
}

TEST(TableTest, ReportsFilesItCannotOpenOrSave) {
    const TempFolder folder;
    struct Case {
        const char* name;
        std::filesystem::path file;
        std::string reason;
    };
    const Case cases[] = {
        {"missing", folder.path() / "missing.ini", "the file does not exist"},
        {"not a profile", folder.write("other.ini", "[Other]\r\nx=1\r\n"),
         "not a profile: none of the 66 keys (Edit1Caps to Edit33Small) in a section "
         "[Mappings]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Must throw; the line after it is reached only if the file was opened.
            Table::open(c.file);
            ADD_FAILURE() << "opened";
        } catch (const velmora::ProfileError& error) {
            EXPECT_EQ(error.file(), c.file);
            EXPECT_EQ(error.reason(), c.reason);
            // For reading, the message is made of the path and the reason.
            EXPECT_EQ(std::string(error.what()),
                      "Unable to read " + c.file.string() + ": " + c.reason);
        }
    }
    // The folder it names is never created, so the file cannot be written.
    const auto unwritable = folder.path() / "no folder" / "mine.ini";
    try {
        Table().save(unwritable);
        ADD_FAILURE() << "saved";
    } catch (const velmora::ProfileError& error) {
        // For writing, the message ends with the path, and the reason is to be had from reason()
        // alone.
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + unwritable.string());
        EXPECT_FALSE(error.reason().empty());
    }
}

TEST(TableTest, RefusesToSaveValuesNoProfileHolds) {
    const TempFolder folder;
    // Has contents before any save, to show whether a refused save touched it.
    const auto file = folder.write("mine.ini", "kept");
    struct Case {
        const char* name;
        std::size_t entry;
        std::string value;
    };
    const Case cases[] = {
        {"a line break", 6, "Z\nh"},
        {"bytes that are not UTF-8", 7, "\xFF"},
        {"longer than reading keeps", 8, std::string(3000, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new table for each case, so the one bad value is the only cause of the refusal.
        Table table;
        table.setValue(c.entry, c.value);
        try {
            table.save(file);
            ADD_FAILURE() << "saved";
        } catch (const velmora::ProfileValueError& error) {
            EXPECT_EQ(error.entryName(), table.name(c.entry));
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the message begins with the entry's name.
            EXPECT_EQ(std::string(error.what()).rfind(std::string(table.name(c.entry)) + ": ", 0),
                      0u)
                << error.what();
        }
        // A save that opened the file before checking the values would have emptied it.
        EXPECT_EQ(velmora::test::readBytes(file), "kept");
    }
}

// What a program needs to tell its user which file or value to mend: a file
// that is no profile apart from one that cannot be read, the character that
// no profile stores, the length of a value too long. Each is still the
// error that callers of the base classes catch.
TEST(TableTest, SaysWhatIsWrongWithAFileOrAValue) {
    const TempFolder folder;
    EXPECT_THROW(Table::open(folder.write("other.ini", "[Other]\r\nx=1\r\n")),
                 velmora::ProfileFormatError);
    // The more specific error is caught first. With the handlers the other way round, the base
    // class would take both and the test could not tell them apart. Reaching the last, empty
    // handler is the success.
    try {
        Table::open(folder.path() / "missing.ini");
        ADD_FAILURE() << "opened";
    } catch (const velmora::ProfileFormatError&) {
        ADD_FAILURE() << "a file that cannot be read is taken for no profile";
    } catch (const velmora::ProfileError&) {
    }

    struct Case {
        const char* name;
        std::string value;
        std::string character; // ProfileCharacterError's, or none
        std::size_t bytes;     // ProfileValueLengthError's, or 0
    };
    // The length counts bytes as the file would store them: 2100 letters "x" and two "ж" of one
    // byte each make 2102, where UTF-8 would make 2104.
    const Case cases[] = {
        {"a line break", "Z\nh", "\n", 0},
        {"NUL", std::string("Z\0h", 3), std::string(1, '\0'), 0},
        {"bytes that are not UTF-8", "Z\xFF", "\xFF", 0},
        {"longer than reading keeps", std::string(3000, 'x'), "", 3000},
        // ж is one byte in a Windows-1251 file.
        {"long in the file's encoding", std::string(2100, 'x') + "жж", "", 2102},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table table;
        // Setting accepts each of these values; the save below is what refuses them.
        table.setValue(6, c.value);
        try {
            table.save(folder.path() / "mine.ini");
            ADD_FAILURE() << "saved";
        } catch (const velmora::ProfileCharacterError& error) {
            EXPECT_EQ(error.entryName(), "Edit7Caps");
            EXPECT_EQ(error.character(), c.character);
            // Each handler also checks that the case expects nothing of the other kind, so an
            // error of the wrong type fails: a value of 3000 bytes reported as a bad character
            // would stop here.
            EXPECT_EQ(c.bytes, 0u);
        } catch (const velmora::ProfileValueLengthError& error) {
            EXPECT_EQ(error.entryName(), "Edit7Caps");
            EXPECT_EQ(error.bytes(), c.bytes);
            EXPECT_EQ(c.character, "");
        }
    }
}

} // namespace

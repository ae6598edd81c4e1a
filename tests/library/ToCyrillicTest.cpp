#include "tests/support/TempFolder.h"
#include "velmora/velmora.hpp"

#include <gtest/gtest.h>
#include <string>
#include <system_error>

namespace {

using velmora::Table;
using velmora::ToCyrillic;
using velmora::test::TempFolder;

const std::filesystem::path kWordData = VELMORA_WORD_DATA;

TEST(ToCyrillicTest, ConvertsWithTheWordData) {
    ToCyrillic toCyrillic(kWordData);
    EXPECT_EQ(toCyrillic.convert("Balgariya, 6te, 4ovek"), "България, ще, човек");
    EXPECT_EQ(toCyrillic.convert("https://velmora.example 42"), "https://velmora.example 42");
    // A copy is a converter of its own.
    ToCyrillic copy = toCyrillic;
    EXPECT_EQ(copy.convert("kashta"), "къща");
}

// What a profile writes is read back: with ж as "zz", "zzaba" is жаба.
TEST(ToCyrillicTest, ReadsWhatATableWrites) {
    const TempFolder folder;
    Table table;
    for (std::size_t i = 0; i < Table::kSize; ++i) {
        if (table.key(i) == "Ж" || table.key(i) == "ж") {
            table.setValue(i, table.key(i) == "Ж" ? "ZZ" : "zz");
        }
    }
    table.save(folder.path() / "zz.ini");
    EXPECT_NE(ToCyrillic(kWordData).convert("zzaba"), "жаба");
    EXPECT_EQ(ToCyrillic(kWordData, Table::open(folder.path() / "zz.ini")).convert("zzaba"),
              "жаба");
}

TEST(ToCyrillicTest, FindsTheWordDataBesideTheLibrary) {
#ifdef VELMORA_STATIC
    GTEST_SKIP() << "linked in, the library is where the test program is";
#endif
    // In the build tree the library's folder is beside share/velmora, as
    // an installation's is.
    std::error_code error;
    EXPECT_TRUE(std::filesystem::equivalent(ToCyrillic::installedWordData(), kWordData, error))
        << ToCyrillic::installedWordData() << ' ' << error.message();
    EXPECT_EQ(ToCyrillic().convert("Balgariya"), "България");
}

TEST(ToCyrillicTest, ReportsMissingAndDamagedWordData) {
    const TempFolder folder;
    const std::string data = velmora::test::readBytes(kWordData);
    ASSERT_GT(data.size(), 1000u);
    std::string flipped = data;
    flipped[data.size() / 2] = static_cast<char>(flipped[data.size() / 2] ^ 0x20);
    struct Case {
        const char* name;
        std::filesystem::path file;
        std::string reason;
    };
    const Case cases[] = {
        {"missing", folder.path() / "missing.dat",
         std::make_error_code(std::errc::no_such_file_or_directory).message()},
        {"a byte changed", folder.write("flipped.dat", flipped),
         "damaged word data file (wrong size or checksum)"},
        {"cut short", folder.write("short.dat", data.substr(0, data.size() - 1)),
         "damaged word data file (wrong size or checksum)"},
        {"not word data", folder.write("other.dat", "GIF89a"), "not a Velmora word data file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ToCyrillic toCyrillic(c.file);
            ADD_FAILURE() << "read";
        } catch (const velmora::WordDataError& error) {
            EXPECT_EQ(error.file(), c.file);
            EXPECT_EQ(error.reason(), c.reason);
            EXPECT_EQ(std::string(error.what()), c.file.string() + ": " + c.reason);
        }
    }
}

} // namespace

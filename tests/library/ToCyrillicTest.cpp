#include "tests/support/TempFolder.h"
#include "velmora/velmora.hpp"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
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

// Read once, the word data serves other tables: with ж as "zz", "zzaba" is
// жаба, as ToCyrillic(wordData, table) reads it, though the file is gone.
TEST(ToCyrillicTest, ServesAnotherTableWithTheWordDataItRead) {
    const TempFolder folder;
    const auto copied = folder.path() / "words.dat";
    std::filesystem::copy_file(kWordData, copied);
    const ToCyrillic read(copied);
    std::filesystem::remove(copied);
    Table zz;
    zz.setValue(6, "ZZ");
    zz.setValue(36, "zz");
    ASSERT_EQ(zz.key(36), "ж");
    ToCyrillic withZz = read.withTable(zz);
    EXPECT_EQ(withZz.convert("zzaba"), "жаба");
    EXPECT_EQ(withZz.convert("zzaba"), ToCyrillic(kWordData, zz).convert("zzaba"));
    // The one it came from reads as before.
    EXPECT_NE(ToCyrillic(read).convert("zzaba"), "жаба");
    // A table opened from a profile is read as velmora-convert -p reads it,
    // its values the defaults or not.
    const auto profile = folder.path() / "defaults.ini";
    Table().save(profile);
    const std::string asProfile = read.withTable(Table::open(profile)).convert("da mazhat");
    EXPECT_EQ(asProfile, ToCyrillic(kWordData, Table::open(profile)).convert("da mazhat"));
    EXPECT_NE(asProfile, read.withTable(Table()).convert("da mazhat"));
}

// Pieces cut anywhere, inside words and characters too, give what the whole
// text gives; after finish a new text starts.
TEST(ToCyrillicTest, StreamsATextInPieces) {
    ToCyrillic toCyrillic(kWordData);
    const std::string text = "Zdrasti, 6te doida utre v 5, OK? Pishi na ivan@abv.bg\r\n"
                             "Blagodarya! Kashtata ni e na pat za Sofia, ZHABA, Zhaba Жаба";
    const std::string whole = toCyrillic.convert(text);
    for (const std::size_t size : {1, 2, 3, 7, 64}) {
        SCOPED_TRACE(size);
        std::string streamed;
        for (std::size_t at = 0; at < text.size(); at += size) {
            streamed += toCyrillic.feed(std::string_view(text).substr(at, size));
        }
        streamed += toCyrillic.finish();
        EXPECT_EQ(streamed, whole);
    }
    EXPECT_EQ(toCyrillic.feed("kashta"), "");
    EXPECT_EQ(toCyrillic.finish(), "къща");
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

// A word data file written over in place while a converter uses it ("cp
// new.dat bulgarian-words.dat", Python's shutil.copy): where the system lets
// it be cut short, the pages past its new end are gone from the map, and the
// conversion that meets them ends with an error naming the file, as does
// every one after it, in every copy and in streams; never the process. On
// Windows the file cannot be written to while it is mapped, and the
// conversions go on as before.
TEST(ToCyrillicTest, WordDataCutShortUnderAConverterIsAnErrorNotACrash) {
    const TempFolder folder;
    const std::filesystem::path file =
        folder.write("live.dat", velmora::test::readBytes(kWordData));
    ToCyrillic toCyrillic(file);
    ToCyrillic copy = toCyrillic;
    const std::string before = toCyrillic.convert("Zdravei, kak si?");
    // Words that the converter has not met, spread over the whole list.
    std::string text;
    for (const char* word : {"kashta", "Balgariya", "6te", "ulitsa", "zhaba", "yabalka", "shtastie",
                             "dvorets", "yunak", "ezero", "vyatar", "tsvete", "chovek"}) {
        text += word;
        text += ' ';
    }
    const std::string whole = ToCyrillic(kWordData).convert(text);
    std::error_code refused;
    std::filesystem::resize_file(file, 4096, refused);
    if (refused) {
        EXPECT_EQ(toCyrillic.convert(text), whole);
        EXPECT_EQ(copy.convert(text), whole);
        return;
    }
    const std::string reason =
        "the file was cut short while in use (replace it by renaming a new file over it)";
    for (const auto& convert : std::initializer_list<std::function<void()>>{
             [&] { toCyrillic.convert(text); },
             [&] { toCyrillic.convert(text); },
             [&] { copy.feed(text); },
             [&] { copy.finish(); },
         }) {
        try {
            convert();
            ADD_FAILURE() << "converted";
        } catch (const velmora::WordDataError& error) {
            EXPECT_EQ(error.file(), file);
            EXPECT_EQ(error.reason(), reason);
            EXPECT_EQ(std::string(error.what()), file.string() + ": " + reason);
        }
    }
    EXPECT_EQ(before, "Здравей, как си?");
}

} // namespace

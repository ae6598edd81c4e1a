// The profiles shipped in profiles/: each opens, and converts a text that
// holds every letter in which the systems differ as its system says.
#include "core/table/MappingTable.h"
#include "core/tolatin/CyrillicToLatin.h"
#include "profile/Profile.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;
using velmora::TMappingTable;

const fs::path kProfiles = fs::path(VELMORA_SOURCE_DIR) / "profiles";

constexpr const char* kSample = "Жълтата ябълка, щурец, Чучулига, шофьор, хайвер, Юлия, Цар";

struct ReadyProfile {
    const char* file;
    const char* converted;
};

const ReadyProfile kCases[] = {
    {.file = "ofitsialna-2009.ini",
     .converted = "Zhaltata yabalka, shturets, Chuchuliga, shofyor, hayver, Yuliya, Tsar"},
    {.file = "nauchna-bds-1596.ini",
     .converted = "Žǎltata jabǎlka, šturec, Čučuliga, šofjor, hajver, Julija, Car"},
    {.file = "iso-9-1995.ini",
     .converted = "Žʺltata âbʺlka, ŝurec, Čučuliga, šofʹor, hajver, Ûliâ, Car"},
    {.file = "bgn-pcgn-1952.ini",
     .converted = "Zhŭltata yabŭlka, shturets, Chuchuliga, shof’or, khayver, Yuliya, Tsar"},
    {.file = "shlyokavitsa.ini",
     .converted = "Jyltata qbylka, 6turets, 4u4uliga, 6ofyor, hayver, Yuliq, Tsar"},
};

TEST(ReadyProfilesTest, EachConvertsBySystem) {
    for (const auto& profile : kCases) {
        SCOPED_TRACE(profile.file);
        TMappingTable table;
        table.setValue(0, "stale"); // opening must set every value
        ASSERT_NO_THROW(velmora::openProfile(kProfiles / profile.file, table));
        EXPECT_EQ(velmora::CyrillicToLatin(table).convert(kSample), profile.converted);
        for (const auto& entry : table) {
            EXPECT_FALSE(entry.Value.empty()) << entry.Name;
        }
    }
}

// Bulgarian as it is written converts with every profile's values: ѝ as its
// и, a letter written with a mark as the letter, a stress mark inside the
// official rules' word, other Cyrillic letters kept or in ISO 9.
TEST(ReadyProfilesTest, EachReadsCyrillicAsWritten) {
    using velmora::CyrillicToLatin;
    using velmora::OtherLetters;
    using velmora::Rules;
    for (const auto& profile : kCases) {
        SCOPED_TRACE(profile.file);
        TMappingTable table;
        velmora::openProfile(kProfiles / profile.file, table);
        const CyrillicToLatin plain(table);
        const CyrillicToLatin official(table, Rules::Official);
        EXPECT_EQ(plain.convert("Дадох ѝ книгата. ДАДОХ Ѝ"),
                  plain.convert("Дадох и книгата. ДАДОХ И"));
        EXPECT_EQ(plain.convert("Сергеи\u0306 СЕРГЕИ\u0306"), plain.convert("Сергей СЕРГЕЙ"));
        for (const std::string word : {"Мари", "СОФИ"}) {
            // The mark stays after the и's value; the final я is read as а.
            const std::string whole = official.convert(word + "я");
            const std::string before = official.convert(word);
            EXPECT_EQ(official.convert(word + "\u0301я"),
                      before + "\u0301" + whole.substr(before.size()));
        }
        EXPECT_EQ(plain.convert("Солженицын, Ёлка, Київ"), plain.convert("Солженицын, ") + "Ё" +
                                                               plain.convert("лка, Ки") + "ї" +
                                                               plain.convert("в"));
        EXPECT_EQ(CyrillicToLatin(table, Rules::Table, OtherLetters::Iso9)
                      .convert("Солженицын, Ёлка, Київ"),
                  plain.convert("Солженицyн, Ëлка, Киïв"));
    }
}

// Opening it is the way back to the built-in values.
TEST(ReadyProfilesTest, OfficialIsTheDefaultTable) {
    TMappingTable table;
    for (std::size_t i = 0; i < table.size(); ++i) {
        table.setValue(i, "x");
    }
    velmora::openProfile(kProfiles / "ofitsialna-2009.ini", table);
    EXPECT_EQ(table, TMappingTable());
}

TEST(ReadyProfilesTest, EveryShippedProfileHasItsCase) {
    for (const auto& file : fs::directory_iterator(kProfiles)) {
        const std::string name = file.path().filename().string();
        EXPECT_TRUE(std::any_of(std::begin(kCases), std::end(kCases),
                                [&](const ReadyProfile& known) { return name == known.file; }))
            << name << " needs its case in kCases";
    }
}

} // namespace

#include "profile/Profile.h"

#include "core/table/MappingTable.h"
#include "profile/ProfileFileSystem.h"
#include "tests/support/ScriptedFileSystem.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using namespace std::string_literals;
using velmora::ProfileEncodingError;
using velmora::ProfileReadError;
using velmora::ProfileWriteError;
using velmora::TMappingTable;
using velmora::test::readBytes;
using velmora::test::TempFolder;
using velmora::test::writeBytes;

namespace {

TMappingTable tableWithAll(const std::string& value) {
    TMappingTable table;
    for (std::size_t i = 0; i < table.size(); ++i) {
        table.setValue(i, value);
    }
    return table;
}

// "Name=Value" lines of the table's entries, except those in skip.
std::string keyLines(const TMappingTable& table, const std::string& lineEnd,
                     const std::set<std::size_t>& skip = {}) {
    std::string lines;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!skip.contains(i)) {
            lines += table[i].Name + "=" + table[i].Value + lineEnd;
        }
    }
    return lines;
}

std::string repeat(const std::string& text, std::size_t times) {
    std::string repeated;
    for (std::size_t i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

std::size_t indexOf(const TMappingTable& table, const std::string& name) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].Name == name) {
            return i;
        }
    }
    ADD_FAILURE() << "no entry " << name;
    return 0;
}

#ifndef _WIN32
bool runningAsRoot() {
    return ::geteuid() == 0;
}
#endif

class ProfileFileTest : public ::testing::Test {
protected:
    fs::path file(const std::string& name = "profile.ini") const { return m_folder.path() / name; }

    static std::string writeErrorText(const fs::path& path) {
        return "Unable to write to " + (path.empty() ? "" : fs::absolute(path).string());
    }

    TempFolder m_folder;
};

// ---------------------------------------------------------------- saving

TEST_F(ProfileFileTest, SavesTheDefaultsIntoANewFileExactly) {
    const TMappingTable defaults;
    velmora::saveProfile(file(), defaults);
    const std::string bytes = readBytes(file());
    EXPECT_EQ(bytes, "[Mappings]\r\n" + keyLines(defaults, "\r\n"));
    EXPECT_TRUE(bytes.starts_with("[Mappings]\r\nEdit1Caps=A\r\nEdit2Caps=B\r\n"));
    // The 46th key line, between "о" and "п".
    EXPECT_NE(bytes.find("\r\nEdit15Small=o\r\nEdit30Small=ya\r\nEdit16Small=p\r\n"),
              std::string::npos);
    EXPECT_TRUE(bytes.ends_with("\r\nEdit33Small=yo\r\n"));
    EXPECT_EQ(m_folder.list(), std::set<std::string>{"profile.ini"});
}

TEST_F(ProfileFileTest, SavingIntoAnExistingFileKeepsEveryOtherByte) {
    const TMappingTable defaults;
    const TMappingTable old = tableWithAll("old");
    const std::size_t edit1Caps = 0;
    const std::size_t edit30Small = indexOf(defaults, "Edit30Small");
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"other sections, comments and keys kept; keys updated in place; new keys at the "
         "section's end",
         "; My profile\r\n[Other]\r\nEdit1Caps=other\r\n\r\n[Mappings]\r\n edit1caps = old\r\n"
         "Custom=keep\r\n  ; a comment\r\nEDIT30SMALL=\"old\"\r\n\r\n[Tail]\r\nx=y",
         "; My profile\r\n[Other]\r\nEdit1Caps=other\r\n\r\n[Mappings]\r\nEdit1Caps=A\r\n"
         "Custom=keep\r\n  ; a comment\r\nEdit30Small=ya\r\n" +
             keyLines(defaults, "\r\n", {edit1Caps, edit30Small}) + "\r\n[Tail]\r\nx=y"},
        {"missing section appended after a last line without a line break", "[Other]\nk=v",
         "[Other]\nk=v\r\n[Mappings]\r\n" + keyLines(defaults, "\r\n")},
        {"LF-only file keeps its line ends", "[Mappings]\n" + keyLines(old, "\n") + "[B]\n",
         "[Mappings]\n" + keyLines(defaults, "\n") + "[B]\n"},
        {"CR-only file keeps its line ends", "[Mappings]\r" + keyLines(old, "\r"),
         "[Mappings]\r" + keyLines(defaults, "\r")},
        {"section at the end without a final line break", "[Mappings]\r\nEdit1Caps=old",
         "[Mappings]\r\nEdit1Caps=A\r\n" + keyLines(defaults, "\r\n", {edit1Caps})},
        {"empty file", "", "[Mappings]\r\n" + keyLines(defaults, "\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file(), c.before);
        velmora::saveProfile(file(), defaults);
        EXPECT_EQ(readBytes(file()), c.after);
        EXPECT_EQ(m_folder.list(), std::set<std::string>{"profile.ini"});
    }
}

TEST_F(ProfileFileTest, StoresValuesInWindows1251) {
    TMappingTable table;
    table.setValue(0, "Ж№€");
    velmora::saveProfile(file(), table);
    EXPECT_TRUE(readBytes(file()).starts_with("[Mappings]\r\nEdit1Caps=\xC6\xB9\x88\r\n"));
}

// A file that starts with a UTF-8 byte order mark is a UTF-8 file: it stays
// one, and its "[Mappings]" header is found rather than duplicated.
TEST_F(ProfileFileTest, SavingIntoAUtf8FileWithByteOrderMarkKeepsItUtf8) {
    writeBytes(file(), "\xEF\xBB\xBF[Mappings]\r\nEdit1Caps=old\r\n");
    TMappingTable table;
    table.setValue(0, "Ж");
    velmora::saveProfile(file(), table);
    EXPECT_EQ(readBytes(file()),
              "\xEF\xBB\xBF[Mappings]\r\nEdit1Caps=Ж\r\n" + keyLines(table, "\r\n", {0}));

    TMappingTable reopened = tableWithAll("unchanged");
    velmora::openProfile(file(), reopened);
    EXPECT_EQ(reopened, table);
}

// A value that Windows-1251 cannot hold turns the whole file into UTF-8
// with a byte order mark: the other lines keep their text (and line ends),
// the values are written in UTF-8, and everything reads back exactly.
TEST_F(ProfileFileTest, AValueThatWindows1251LacksMakesTheFileUtf8) {
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* name;
        std::string value;
        std::string before;
        std::string afterHead; // the file up to the key lines that follow Edit1Caps
    };
    const Case cases[] = {
        {.name = "new file, scientific letter",
         .value = "ž",
         .before = "",
         .afterHead = bom + "[Mappings]\r\nEdit1Caps=ž\r\n"},
        {.name = "emoji",
         .value = "a\xF0\x9F\x98\x80",
         .before = "",
         .afterHead = bom + "[Mappings]\r\nEdit1Caps=a\xF0\x9F\x98\x80\r\n"},
        {.name = "Windows-1251 file: its other lines carried over in UTF-8",
         .value = "ŭ",
         // "; Жаба" and "[Друго]" in Windows-1251, LF line ends, 0x98 (unassigned).
         .before =
             "; \xC6\xE0\xE1\xE0\n[\xC4\xF0\xF3\xE3\xEE]\nk=\x98\n[Mappings]\nEdit1Caps=old\n",
         .afterHead = bom + "; Жаба\n[Друго]\nk=\xC2\x98\n[Mappings]\nEdit1Caps=ŭ\n"},
        {.name = "UTF-8 file stays as it is",
         .value = "ʹ",
         .before = bom + "; Жаба\r\n[Mappings]\r\nEdit1Caps=old\r\n",
         .afterHead = bom + "; Жаба\r\n[Mappings]\r\nEdit1Caps=ʹ\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file(), c.before);
        TMappingTable table;
        table.setValue(0, c.value);
        velmora::saveProfile(file(), table);
        // Keys that the file lacked are added with CR LF, as always.
        EXPECT_EQ(readBytes(file()), c.afterHead + keyLines(table, "\r\n", {0}));

        TMappingTable reopened = tableWithAll("unchanged");
        velmora::openProfile(file(), reopened);
        EXPECT_EQ(reopened, table);
    }
}

TEST_F(ProfileFileTest, RefusesAnUnstorableValueBeforeTouchingTheFile) {
    struct Case {
        const char* name;
        std::string value;
        std::string character;
    };
    const Case cases[] = {
        {"line feed", "a\nb", "\n"},
        {"carriage return", "a\r", "\r"},
        {"NUL", "a\0b"s, "\0"s},
        {"invalid UTF-8", "a\xFF", "\xFF"},
        {"invalid UTF-8 after a letter that needs a UTF-8 file", "ž\xE2\x82", "\xE2\x82"},
    };
    const std::string old = "[Mappings]\r\nEdit1Caps=old\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file(), old);
        TMappingTable table;
        const std::size_t edit7Caps = indexOf(table, "Edit7Caps");
        table.setValue(edit7Caps, c.value);
        try {
            velmora::saveProfile(file(), table);
            ADD_FAILURE() << "saved";
        } catch (const ProfileEncodingError& e) {
            EXPECT_EQ(e.entryName(), "Edit7Caps");
            EXPECT_EQ(e.character(), c.character);
            EXPECT_TRUE(std::string(e.what()).starts_with("Edit7Caps: ")) << e.what();
        }
        EXPECT_EQ(readBytes(file()), old);
        EXPECT_EQ(m_folder.list(), std::set<std::string>{"profile.ini"});
    }
}

TEST_F(ProfileFileTest, NamesTheUnstorableCharacterReadably) {
    const std::string files =
        " cannot be stored in a profile file (Windows-1251, or UTF-8 when a value needs it): ";
    EXPECT_EQ(ProfileEncodingError("Edit2Caps", "\n").what(),
              "Edit2Caps: U+000A" + files + "a value is one line without NUL");
    EXPECT_EQ(ProfileEncodingError("Edit3Caps", "\0"s).what(),
              "Edit3Caps: U+0000" + files + "a value is one line without NUL");
    EXPECT_EQ(ProfileEncodingError("Edit4Caps", "\xE2\x82").what(),
              "Edit4Caps: bytes 0xE2 0x82" + files + "a value is UTF-8 text");
}

// ------------------------------------------------- saving: fault injection

using velmora::test::ScriptedFileSystem;
using velmora::test::Step;

TEST_F(ProfileFileTest, SavesByWritingATemporaryFileAndRenamingIt) {
    ScriptedFileSystem fileSystem;
    velmora::saveProfile(file(), TMappingTable(), fileSystem);
    EXPECT_EQ(fileSystem.steps,
              (std::vector<std::string>{"read", "create", "write", "flush", "rename"}));
    EXPECT_EQ(readBytes(file()), "[Mappings]\r\n" + keyLines(TMappingTable(), "\r\n"));
}

TEST_F(ProfileFileTest, AFailingStepLeavesTheOldFileAndNoTemporaryFile) {
    struct Case {
        Step failing;
        bool removesTemporary;
    };
    const Case cases[] = {
        {Step::Read, false}, {Step::Create, false}, {Step::Write, true},
        {Step::Flush, true}, {Step::Rename, true},
    };
    const std::string old = "; mine\r\n[Mappings]\r\nEdit1Caps=old\r\n";
    for (const bool existing : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(stepName(c.failing)) +
                         (existing ? ", existing file" : ", new file"));
            fs::remove(file());
            if (existing) {
                writeBytes(file(), old);
            }
            const std::set<std::string> before = m_folder.list();
            ScriptedFileSystem fileSystem(c.failing);
            try {
                velmora::saveProfile(file(), TMappingTable(), fileSystem);
                ADD_FAILURE() << "saved";
            } catch (const ProfileWriteError& e) {
                EXPECT_EQ(std::string(e.what()), writeErrorText(file()));
                EXPECT_EQ(e.file().string(), fs::absolute(file()).string());
                EXPECT_FALSE(e.reason().empty());
            }
            EXPECT_EQ(m_folder.list(), before);
            if (existing) {
                EXPECT_EQ(readBytes(file()), old);
            }
            EXPECT_EQ(fileSystem.steps.back() == "remove", c.removesTemporary);
        }
    }
}

// ------------------------------------------------- saving: real failures

TEST_F(ProfileFileTest, ReportsARealWriteFailureWithTheFullPath) {
    fs::create_directory(file("folder.ini"));
    writeBytes(file("plain.txt"), "text");
    struct Case {
        const char* name;
        fs::path target;
    };
    const Case cases[] = {
        {"target is a folder", file("folder.ini")},
        {"folder does not exist", m_folder.path() / "missing" / "profile.ini"},
        {"a file in place of the folder", m_folder.path() / "plain.txt" / "profile.ini"},
        {"no file name", fs::path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::set<std::string> before = m_folder.list();
        try {
            velmora::saveProfile(c.target, TMappingTable());
            ADD_FAILURE() << "saved";
        } catch (const ProfileWriteError& e) {
            EXPECT_EQ(std::string(e.what()), writeErrorText(c.target));
        }
        EXPECT_EQ(m_folder.list(), before);
    }
    EXPECT_TRUE(fs::is_directory(file("folder.ini")));
    EXPECT_TRUE(fs::is_empty(file("folder.ini")));
    EXPECT_EQ(readBytes(file("plain.txt")), "text");
}

TEST_F(ProfileFileTest, NamesTheAbsolutePathOfARelativeTarget) {
    const fs::path saved = fs::current_path();
    fs::current_path(m_folder.path());
    try {
        velmora::saveProfile("missing/profile.ini", TMappingTable());
        ADD_FAILURE() << "saved";
    } catch (const ProfileWriteError& e) {
        EXPECT_EQ(std::string(e.what()),
                  writeErrorText(m_folder.path() / "missing" / "profile.ini"));
    }
    fs::current_path(saved);
}

TEST_F(ProfileFileTest, RefusesToReplaceWhatItCannotReadOrMayNotWrite) {
#ifdef _WIN32
    GTEST_SKIP() << "Unix permissions: the read-only attribute of Windows has its own test";
#else
    if (runningAsRoot()) {
        GTEST_SKIP() << "permissions do not stop root";
    }
    const std::string old = "[Mappings]\r\nEdit1Caps=old\r\n";
    struct Case {
        const char* name;
        fs::path target;
        fs::path restrict; // made read-only (folder) or unreadable (file)
        fs::perms perms;
    };
    fs::create_directory(file("locked"));
    const Case cases[] = {
        {"read-only folder", file("locked") / "profile.ini", file("locked"),
         fs::perms::owner_read | fs::perms::owner_exec},
        {"unreadable file", file("secret.ini"), file("secret.ini"), fs::perms::none},
        {"read-only file", file("readonly.ini"), file("readonly.ini"), fs::perms::owner_read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(c.target, old);
        fs::permissions(c.restrict, c.perms);
        try {
            velmora::saveProfile(c.target, TMappingTable());
            ADD_FAILURE() << "saved";
        } catch (const ProfileWriteError& e) {
            EXPECT_EQ(std::string(e.what()), writeErrorText(c.target));
        }
        fs::permissions(c.restrict, fs::perms::owner_all);
        EXPECT_EQ(readBytes(c.target), old);
    }
    EXPECT_EQ(m_folder.list(), (std::set<std::string>{"locked", "readonly.ini", "secret.ini"}));
    EXPECT_EQ(fs::directory_iterator(file("locked"))->path().filename().string(), "profile.ini");
#endif
}

// A pipe or a device could be read forever; neither is a profile.
TEST_F(ProfileFileTest, NeitherSavesNorOpensSomethingThatIsNotAFile) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no named pipes among its files";
#else
    ASSERT_EQ(::mkfifo(file("pipe.ini").c_str(), 0600), 0);
    EXPECT_THROW(velmora::saveProfile(file("pipe.ini"), TMappingTable()), ProfileWriteError);
    TMappingTable table = tableWithAll("unchanged");
    EXPECT_THROW(velmora::openProfile(file("pipe.ini"), table), ProfileReadError);
    EXPECT_EQ(table, tableWithAll("unchanged"));
    EXPECT_EQ(m_folder.list(), std::set<std::string>{"pipe.ini"});
#endif
}

TEST_F(ProfileFileTest, KeepsTheFilesModeAndASymbolicLink) {
#ifdef _WIN32
    GTEST_SKIP() << "Unix modes and symbolic links";
#else
    writeBytes(file("real.ini"), "[Mappings]\r\n");
    fs::permissions(file("real.ini"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real.ini", file("link.ini"));

    velmora::saveProfile(file("link.ini"), TMappingTable());

    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file("link.ini"))));
    EXPECT_EQ(readBytes(file("real.ini")), "[Mappings]\r\n" + keyLines(TMappingTable(), "\r\n"));
    EXPECT_EQ(fs::status(file("real.ini")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(m_folder.list(), (std::set<std::string>{"link.ini", "real.ini"}));
#endif
}

// ---------------------------------------------------------------- opening

struct ReadCase {
    std::string name;
    std::string bytes;
    // The values of these entries; every other entry must come back empty.
    std::vector<std::pair<std::string, std::string>> expected;
};

std::vector<ReadCase> readCases() {
    const TMappingTable defaults;
    std::string junk;
    std::uint32_t seed = 12345;
    for (int i = 0; i < 64 * 1024; ++i) {
        seed = seed * 1664525u + 1013904223u;
        junk += static_cast<char>(seed >> 24);
    }
    const std::string tenMegabytes(10 * 1024 * 1024, 'x');
    const std::string allKeys = keyLines(defaults, "\r\n");
    return {
        {"empty file", "", {}},
        {"binary junk", junk, {}},
        {"binary junk before the section",
         junk + "\r\n[Mappings]\r\nEdit1Caps=A",
         {{"Edit1Caps", "A"}}},
        {"NUL bytes",
         "[Mappings]\r\nEdit1Caps=A\0B\r\nEdit2\0Caps=B\r\nEdit3Caps=\0C\r\n"
         "Edit4Caps=\"\0\"\r\n[Mapp\0ings]\r\nEdit5Caps=E\r\n"s,
         {{"Edit1Caps", "A"}}},
        {"NUL in the header", "[Mapp\0ings]\r\nEdit1Caps=A\r\n"s, {}},
        {"a 10 MB value is cut",
         "[Mappings]\r\nEdit1Caps=" + tenMegabytes + "\r\nEdit2Caps=B\r\n",
         {{"Edit1Caps", std::string(2047, 'x')}, {"Edit2Caps", "B"}}},
        {"a 10 MB junk line before the section",
         tenMegabytes + "\n[Mappings]\nEdit1Caps=A\n",
         {{"Edit1Caps", "A"}}},
        {"a 10 MB line of blanks",
         "[Mappings]\r\nEdit1Caps=" + std::string(10'000'000, ' ') + "A",
         {{"Edit1Caps", "A"}}},
        {"value cut to 2047 bytes",
         "[Mappings]\r\nEdit1Caps=" + std::string(2047, 'a') +
             "bc\r\n"
             "Edit2Caps=" +
             std::string(2047, 'b'),
         {{"Edit1Caps", std::string(2047, 'a')}, {"Edit2Caps", std::string(2047, 'b')}}},
        {"no final line break",
         "[Mappings]\r\nEdit1Caps=A\r\nEdit2Caps=B",
         {{"Edit1Caps", "A"}, {"Edit2Caps", "B"}}},
        {"LF line ends",
         "[Mappings]\nEdit1Caps=A\nEdit2Caps=B\n",
         {{"Edit1Caps", "A"}, {"Edit2Caps", "B"}}},
        {"CR line ends",
         "[Mappings]\rEdit1Caps=A\rEdit2Caps=B\r",
         {{"Edit1Caps", "A"}, {"Edit2Caps", "B"}}},
        {"mixed line ends",
         "[Mappings]\r\r\nEdit1Caps=A\n\rEdit2Caps=B\r\nEdit3Caps=C",
         {{"Edit1Caps", "A"}, {"Edit2Caps", "B"}, {"Edit3Caps", "C"}}},
        {"all 66 keys", "[Mappings]\r\n" + allKeys, {}},
        {"UTF-8 byte order mark before the section",
         "\xEF\xBB\xBF[Mappings]\r\nEdit1Caps=A\r\nEdit7Caps=Ж\r\nEdit8Caps=\xC6\r\n",
         {{"Edit1Caps", "A"}, {"Edit7Caps", "Ж"}, {"Edit8Caps", "Ж"}}},
        {"UTF-8 value cut inside a character",
         "\xEF\xBB\xBF[Mappings]\r\nEdit1Caps=" + std::string(1502, 'x') + repeat("Ж", 300),
         {{"Edit1Caps", std::string(1502, 'x') + repeat("Ж", 272)}}},
        {"the byte order mark only counts at the start",
         "\r\n\xEF\xBB\xBF[Mappings]\r\nEdit1Caps=A",
         {}},
        {"duplicate keys: the first counts",
         "[Mappings]\r\nEdit1Caps=first\r\nEDIT1CAPS=second\r\n",
         {{"Edit1Caps", "first"}}},
        {"duplicate sections: the first counts",
         "[Mappings]\r\nEdit1Caps=A\r\n[Other]\r\n[mappings]\r\nEdit1Caps=no\r\nEdit2Caps=no\r\n",
         {{"Edit1Caps", "A"}}},
        {"names in other letter cases",
         "[mAPPINGS]\r\nedit1caps=A\r\nEDIT30SMALL=ya\r\n",
         {{"Edit1Caps", "A"}, {"Edit30Small", "ya"}}},
        {"blanks around names and \"=\"",
         "  [ Mappings ]  \r\n  Edit1Caps  =  A  \r\n\tEdit2Caps\t=\tB b\t\r\nEdit3Caps=",
         {{"Edit1Caps", "A"}, {"Edit2Caps", "B b"}}},
        {"quotation marks",
         "[Mappings]\r\nEdit1Caps=\"A\"\r\nEdit2Caps='B'\r\nEdit3Caps=\"C'\r\n"
         "Edit4Caps=  \" D \"  \r\nEdit5Caps=\"\r\nEdit6Caps=\"\"\r\nEdit7Caps=\"\"Zh\"\"\r\n"
         "Edit8Caps='Z\"\r\nEdit9Caps=I\"\r\n",
         {{"Edit1Caps", "A"},
          {"Edit2Caps", "B"},
          {"Edit3Caps", "\"C'"},
          {"Edit4Caps", " D "},
          {"Edit5Caps", "\""},
          {"Edit7Caps", "\"Zh\""},
          {"Edit8Caps", "'Z\""},
          {"Edit9Caps", "I\""}}},
        {"comments are not keys",
         "[Mappings]\r\n;Edit1Caps=X\r\n  ; Edit2Caps=Y\r\nEdit3Caps=C ; not a comment\r\n",
         {{"Edit3Caps", "C ; not a comment"}}},
        {"keys under another section", "[Other]\r\n" + allKeys, {}},
        {"keys before any section", allKeys + "[Mappings]\r\n", {}},
        {"text after the header's \"]\"", "[Mappings] ; mine\r\nEdit1Caps=A", {{"Edit1Caps", "A"}}},
        {"a line without \"=\"", "[Mappings]\r\nEdit1Caps\r\nEdit2Caps=B", {{"Edit2Caps", "B"}}},
        {"\"=\" inside the value", "[Mappings]\r\nEdit1Caps = a=b", {{"Edit1Caps", "a=b"}}},
        {"Windows-1251 values",
         "[Mappings]\r\nEdit1Caps=\xC6\xB9\x88\x98",
         {{"Edit1Caps", "Ж№€\xC2\x98"}}},
    };
}

TEST_F(ProfileFileTest, OpensAnyReadableFileByTheRules) {
    const TMappingTable defaults;
    for (const ReadCase& c : readCases()) {
        SCOPED_TRACE(c.name);
        writeBytes(file(), c.bytes);
        TMappingTable table = tableWithAll("unchanged");
        if (c.expected.empty() && c.name != "all 66 keys") {
            // None of the keys: no profile, and nothing changes.
            EXPECT_THROW(velmora::openProfile(file(), table), velmora::NotAProfileError);
            EXPECT_EQ(table, tableWithAll("unchanged"));
            continue;
        }
        velmora::openProfile(file(), table);
        TMappingTable expected = c.name == "all 66 keys" ? defaults : tableWithAll("");
        for (const auto& [name, value] : c.expected) {
            expected.setValue(indexOf(expected, name), value);
        }
        for (std::size_t i = 0; i < table.size(); ++i) {
            EXPECT_EQ(table[i].Value, expected[i].Value) << table[i].Name;
        }
    }
}

TEST_F(ProfileFileTest, RoundTripsTheTable) {
    TMappingTable table;
    velmora::saveProfile(file(), table);
    TMappingTable reopened = tableWithAll("unchanged");
    velmora::openProfile(file(), reopened);
    EXPECT_EQ(reopened, table);

    // Values keep what Windows-1251 holds; those that reading would trim of
    // blanks or quotation marks are written in double quotes, and read back
    // as they were.
    table.setValue(0, "Ж№€ё\xC2\x98");
    table.setValue(1, "  b b  ");
    table.setValue(2, "\"v\"");
    table.setValue(3, "");
    table.setValue(4, "'\" d \"'");
    velmora::saveProfile(file(), table);
    EXPECT_NE(readBytes(file()).find("\r\nEdit2Caps=\"  b b  \"\r\n"), std::string::npos);
    velmora::openProfile(file(), reopened);
    EXPECT_EQ(reopened, table);
}

TEST_F(ProfileFileTest, OpeningWhatCannotBeReadChangesNothing) {
    fs::create_directory(file("folder.ini"));
    // A profile at its start, and then far more than any profile holds (a
    // sparse file: nothing is written).
    writeBytes(file("large.ini"), "[Mappings]\r\nEdit1Caps=A\r\n");
    fs::resize_file(file("large.ini"), velmora::ProfileFileSystem::kMaxProfileSize + 1);
    const TMappingTable unchanged = tableWithAll("unchanged");
    struct Case {
        const char* name;
        fs::path target;
        std::string_view reason = {};
    };
    const Case cases[] = {
        {"missing file", file("missing.ini")},
        {"folder", file("folder.ini")},
        {"missing folder", m_folder.path() / "missing" / "profile.ini"},
        {"no file name", fs::path()},
        {"larger than any profile", file("large.ini"),
         "the file takes more than 16 MiB, far more than any profile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMappingTable table = unchanged;
        try {
            velmora::openProfile(c.target, table);
            ADD_FAILURE() << "opened";
        } catch (const ProfileReadError& e) {
            EXPECT_EQ(e.file().string(), c.target.empty() ? "" : fs::absolute(c.target).string());
            EXPECT_FALSE(e.reason().empty());
            if (!c.reason.empty()) {
                EXPECT_EQ(e.reason(), c.reason);
            }
        }
        EXPECT_EQ(table, unchanged);
    }

    writeBytes(file(), "[Mappings]\r\nEdit1Caps=A\r\n");
    ScriptedFileSystem failing(Step::Read);
    TMappingTable table = unchanged;
    EXPECT_THROW(velmora::openProfile(file(), table, failing), ProfileReadError);
    EXPECT_EQ(table, unchanged);
}

TEST_F(ProfileFileTest, OpeningAnUnreadableFileChangesNothing) {
#ifdef _WIN32
    GTEST_SKIP() << "Unix permissions";
#else
    if (runningAsRoot()) {
        GTEST_SKIP() << "permissions do not stop root";
    }
    writeBytes(file(), "[Mappings]\r\nEdit1Caps=A\r\n");
    fs::permissions(file(), fs::perms::none);
    TMappingTable table = tableWithAll("unchanged");
    EXPECT_THROW(velmora::openProfile(file(), table), ProfileReadError);
    EXPECT_EQ(table, tableWithAll("unchanged"));
#endif
}

} // namespace

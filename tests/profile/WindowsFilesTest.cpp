// Saving and opening profiles where Windows differs from the other systems:
// a file that another program holds open, the read-only attribute, names
// outside ASCII, backslashes and drive letters.
#include "core/table/MappingTable.h"
#include "profile/LocalFileSystem.h"
#include "profile/Profile.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;
using velmora::ProfileWriteError;
using velmora::TMappingTable;
using velmora::test::readBytes;
using velmora::test::TempFolder;
using velmora::test::writeBytes;

TMappingTable tableWith(const std::string& value) {
    TMappingTable table;
    table.setValue(0, value);
    return table;
}

std::set<fs::path> namesIn(const fs::path& folder) {
    std::set<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename());
    }
    return names;
}

// Windows keeps its own code page for narrow names: only wide names reach
// every file there.
TEST(ProfilePaths, CyrillicFolderAndFileNames) {
    TempFolder folder;
    const fs::path profiles = folder.path() / u8"Профили";
    fs::create_directory(profiles);
    const fs::path file = profiles / u8"моят профил.ini";
    velmora::saveProfile(file, tableWith("Zh"));
    EXPECT_EQ(namesIn(profiles), std::set<fs::path>{u8"моят профил.ini"});
    TMappingTable opened = tableWith("other");
    velmora::openProfile(file, opened);
    EXPECT_EQ(opened, tableWith("Zh"));
}

TEST(ProfilePaths, BackslashesAndDriveLetters) {
#ifndef _WIN32
    GTEST_SKIP() << "only Windows paths have drive letters and backslashes";
#else
    TempFolder folder;
    const std::wstring native = folder.path().native(); // "C:\...", with backslashes
    ASSERT_EQ(native.substr(1, 2), L":\\");
    struct Case {
        const char* name;
        fs::path file;
    };
    const Case cases[] = {
        {"backslashes", native + L"\\back.ini"},
        {"forward slashes", folder.path().generic_wstring() + L"/forward.ini"},
        {"mixed, through dot folders", native + L"\\./.\\mixed.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        velmora::saveProfile(c.file, tableWith(c.name));
        TMappingTable opened;
        velmora::openProfile(c.file, opened);
        EXPECT_EQ(opened, tableWith(c.name));
    }
    EXPECT_EQ(namesIn(folder.path()), (std::set<fs::path>{"back.ini", "forward.ini", "mixed.ini"}));
#endif
}

// The errors name the file in the system's own form, whichever form it was
// given in: Qt's dialogs and command lines give forward slashes, and
// std::filesystem joins with backslashes on Windows.
TEST(ProfilePaths, ErrorsNameTheFileInTheSystemsOwnForm) {
    TempFolder folder;
    const std::string generic = folder.path().generic_string();
    const fs::path file = folder.path() / "missing" / "p.ini";
    const std::string shown = file.string(); // backslashes only, on Windows
    struct Case {
        const char* name;
        fs::path file;
    };
    const Case cases[] = {
        {"forward slashes", generic + "/missing/p.ini"},
        {"forward slashes, then joined", fs::path(generic + "/missing") / "p.ini"},
        {"joined", file},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(velmora::displayedPath(c.file), shown);
        try {
            velmora::saveProfile(c.file, tableWith("Zh"));
            ADD_FAILURE() << "saved into a folder that does not exist";
        } catch (const ProfileWriteError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + shown);
        }
        TMappingTable table;
        try {
            velmora::openProfile(c.file, table);
            ADD_FAILURE() << "opened a file that does not exist";
        } catch (const velmora::ProfileReadError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Unable to read " + shown + ": ", 0), 0U)
                << e.what();
        }
    }
}

// Another program may hold the profile open without letting it be replaced
// (as editors and spreadsheets do): the save fails whole, and the old file
// stays as it was.
TEST(WindowsFiles, SavingOverAFileAnotherProgramHoldsOpen) {
#ifndef _WIN32
    GTEST_SKIP() << "only Windows stops replacing a file that is open elsewhere";
#else
    TempFolder folder;
    const fs::path file = folder.path() / "profile.ini";
    const std::string old = "[Mappings]\r\nEdit1Caps=old\r\n";
    writeBytes(file, old);
    HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    try {
        velmora::saveProfile(file, tableWith("new"));
        ADD_FAILURE() << "saved over a file held open";
    } catch (const ProfileWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + file.string());
    }
    CloseHandle(held);
    EXPECT_EQ(readBytes(file), old);
    EXPECT_EQ(namesIn(folder.path()), std::set<fs::path>{"profile.ini"}); // no temporary left

    // Once the other program lets go, saving works again.
    velmora::saveProfile(file, tableWith("new"));
    TMappingTable opened;
    velmora::openProfile(file, opened);
    EXPECT_EQ(opened, tableWith("new"));
#endif
}

// The read-only attribute is the user's protection: the save does not go
// around it by replacing the file, and the file still opens.
TEST(WindowsFiles, ReadOnlyAttribute) {
#ifndef _WIN32
    GTEST_SKIP() << "the read-only attribute is Windows's own";
#else
    TempFolder folder;
    const fs::path file = folder.path() / "profile.ini";
    const std::string old = "[Mappings]\r\nEdit1Caps=old\r\n";
    writeBytes(file, old);
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_THROW(velmora::saveProfile(file, tableWith("new")), ProfileWriteError);
    EXPECT_EQ(readBytes(file), old);
    EXPECT_EQ(namesIn(folder.path()), std::set<fs::path>{"profile.ini"});
    TMappingTable opened;
    velmora::openProfile(file, opened);
    EXPECT_EQ(opened[0].Value, "old");
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL); // so the folder can go
#endif
}

} // namespace

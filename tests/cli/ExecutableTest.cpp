// The built velmora-convert, run as a process with files, /dev/full and a
// closed pipe for its standard streams: what the in-process tests cannot
// see (file descriptors, signals, the system's own error texts).
#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace velmora {
namespace {

using Strings = std::vector<std::string>;
using test::Finished;
using test::Output;
using test::ProcessFiles;
using test::readBytes;
using test::runProcess;
using test::TempFolder;

class ExecutableTest : public testing::Test {
protected:
    // Standard input is a file holding input, or stdinPath when given.
    Finished run(const Strings& args, std::string_view input, Output output = Output::File,
                 bool sigpipeIgnored = false, const std::string& stdinPath = {}) {
        const ProcessFiles files{stdinPath.empty() ? m_folder.write("stdin", input) : stdinPath,
                                 m_folder.file("stdout"), m_folder.file("stderr")};
        std::filesystem::remove(files.out);
        return runProcess(VELMORA_CONVERT_EXECUTABLE, args, files, output, sigpipeIgnored);
    }

    TempFolder m_folder;
};

constexpr std::string_view kHint = "Try 'velmora-convert --help' for more information.\n";

TEST_F(ExecutableTest, Smoke) {
    const Finished finished = run({}, "България\n");
    EXPECT_EQ(finished.exitCode, 0);
    EXPECT_EQ(finished.out, "Balgariya\n");
    EXPECT_EQ(finished.err, "");
    // "Жаба" in Windows-1251, in and out.
    const Finished windows1251 = run({"-e", "windows-1251"}, "\xC6\xE0\xE1\xE0\r\n");
    EXPECT_EQ(windows1251.exitCode, 0);
    EXPECT_EQ(windows1251.out, "Zhaba\r\n");
    EXPECT_EQ(windows1251.err, "");
    // The word data is found in the build tree as it is where installed.
    const Finished toCyrillic = run({"--to-cyrillic"}, "Balgariya\n");
    EXPECT_EQ(toCyrillic.exitCode, 0);
    EXPECT_EQ(toCyrillic.out, "България\n");
    EXPECT_EQ(toCyrillic.err, "");
}

#ifdef _WIN32
// The lines that a console shows, without the blanks that fill them.
std::string screenOf(HANDLE screen) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(screen, &info);
    std::string text;
    std::wstring row(std::size_t(info.dwSize.X), L' ');
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        DWORD got = 0;
        ReadConsoleOutputCharacterW(screen, row.data(), DWORD(row.size()), COORD{0, y}, &got);
        const std::wstring line = row.substr(0, row.find_last_not_of(L' ') + 1);
        std::string bytes(line.size() * 3, '\0');
        bytes.resize(
            std::size_t(WideCharToMultiByte(CP_UTF8, 0, line.data(), int(line.size()), bytes.data(),
                                            int(bytes.size()), nullptr, nullptr)));
        text += bytes + "\n";
    }
    return text;
}
#endif

// A console set to the Bulgarian code page (866) shows the conversion and
// the notes in their characters and gives what is typed as typed; Ctrl+Z and
// Enter end the input. The program runs in a console of its own, without a
// window, which the test joins to type into and to read.
TEST_F(ExecutableTest, ABulgarianConsoleShowsAndReadsCharacters) {
#ifndef _WIN32
    GTEST_SKIP() << "a terminal here takes bytes: only Windows has consoles of characters";
#else
    std::wstring commandLine =
        L"\"" + std::filesystem::path(VELMORA_CONVERT_EXECUTABLE).wstring() + L"\" -e windows-1251";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                               CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process));
    FreeConsole();
    bool joined = false;
    for (int i = 0; i < 200 && !joined; ++i) {
        joined = AttachConsole(process.dwProcessId) || (Sleep(50), false);
    }
    ASSERT_TRUE(joined);
    const auto open = [](const wchar_t* name) {
        return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    };
    const HANDLE screen = open(L"CONOUT$");
    const HANDLE keyboard = open(L"CONIN$");
    EXPECT_TRUE(SetConsoleOutputCP(866) && SetConsoleCP(866));
    std::vector<INPUT_RECORD> keys;
    for (const wchar_t c : std::wstring_view(L"Писмо до мама, ёж\r\x1A\r")) {
        for (const BOOL down : {TRUE, FALSE}) {
            INPUT_RECORD key{};
            key.EventType = KEY_EVENT;
            key.Event.KeyEvent.bKeyDown = down;
            key.Event.KeyEvent.wRepeatCount = 1;
            key.Event.KeyEvent.wVirtualKeyCode = c == L'\r' ? VK_RETURN : 0;
            key.Event.KeyEvent.uChar.UnicodeChar = c;
            keys.push_back(key);
        }
    }
    DWORD typed = 0;
    EXPECT_TRUE(WriteConsoleInputW(keyboard, keys.data(), DWORD(keys.size()), &typed));
    const bool ended = WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0;
    if (!ended) {
        TerminateProcess(process.hProcess, 1);
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    const std::string shown = screenOf(screen);
    CloseHandle(screen);
    CloseHandle(keyboard);
    // Back to the console the test had (its parent's), or one of its own:
    // without one, every program that the next tests start gets a console of
    // its own too.
    FreeConsole();
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        AllocConsole();
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_TRUE(ended) << shown;
    EXPECT_EQ(exitCode, 0u);
    // The typed line as the console echoes it, then its conversion.
    EXPECT_NE(shown.find("Писмо до мама, ёж\nPismo do mama, ёzh\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("velmora-convert: Cyrillic letters left as they are: \"ё\" (U+0451)"),
              std::string::npos)
        << shown;
#endif
}

// Names outside ASCII reach the program intact: on Windows only the wide
// command line and the wide file functions carry them.
TEST_F(ExecutableTest, CyrillicFileNames) {
    const auto folder = m_folder.path() / u8"Профили и писма";
    std::filesystem::create_directory(folder);
    const auto letter = folder / u8"писмо.txt";
    const auto profile = folder / u8"моят профил.ini";
    test::writeBytes(letter, "Жаба\r\n");
    test::writeBytes(profile, "[Mappings]\r\nEdit7Caps=J\r\n");
    const auto utf8 = [](const std::filesystem::path& path) {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    };
    const Finished finished = run({"-p", utf8(profile), utf8(letter)}, "");
    EXPECT_EQ(finished.exitCode, 0);
    EXPECT_EQ(finished.err, "");
    // The profile leaves every other value empty.
    EXPECT_EQ(finished.out, "J\r\n");
}

// Standard input and output carry bytes: on Windows CR LF is not made LF on
// reading nor LF made CR LF on writing, and the signature follows the input.
TEST_F(ExecutableTest, LineEndsPassThrough) {
    const Finished crLf = run({"-s"}, "Жаба\r\nЮлия\r\n");
    EXPECT_EQ(crLf.exitCode, 0);
    EXPECT_TRUE(crLf.out.starts_with("Zhaba\r\nYuliya\r\n")) << crLf.out;
    for (std::size_t at = crLf.out.find('\n'); at != std::string::npos;
         at = crLf.out.find('\n', at + 1)) {
        EXPECT_EQ(crLf.out[at - 1], '\r') << "a bare LF at " << at;
    }
    const Finished lf = run({}, "Жаба\nЮлия\r\n\n");
    EXPECT_EQ(lf.out, "Zhaba\nYuliya\r\n\n");
}

struct ProcessCase {
    std::string name;
    Strings args;
    std::string input;
    Output output;
    bool sigpipeIgnored;
    int exitCode;
    int signal;
    std::optional<std::string> out; // not checked when unset
    std::string err;
    bool errIsPrefix; // the rest of the text is another part's wording
    std::string stdinPath = {};
};

void check(const ProcessCase& c, const Finished& finished) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(finished.exitCode, c.exitCode);
    EXPECT_EQ(finished.signal, c.signal);
    if (c.out) {
        EXPECT_EQ(finished.out, *c.out);
    }
    if (c.errIsPrefix) {
        EXPECT_TRUE(finished.err.starts_with(c.err)) << finished.err;
        EXPECT_TRUE(finished.err.ends_with("\n")) << finished.err;
    } else {
        EXPECT_EQ(finished.err, c.err);
    }
}

TEST_F(ExecutableTest, ExitStatusAndMessages) {
    const std::string missing = m_folder.file("missing.txt");
    const std::string folder = m_folder.path().string();
    const std::string text = "Юлия\n";
    std::vector<ProcessCase> cases = {
        {"missing input file",
         {missing},
         text,
         Output::File,
         false,
         1,
         0,
         "",
         "velmora-convert: " + missing + ": No such file or directory\n",
         false},
        {"folder as input",
         {folder},
         text,
         Output::File,
         false,
         1,
         0,
         "",
         "velmora-convert: " + folder + ": Is a directory\n",
         false},
        {"missing profile",
         {"-p", missing},
         text,
         Output::File,
         false,
         1,
         0,
         "",
         "velmora-convert: " + missing + ": ",
         true},
        {"folder as profile",
         {"--profile", folder},
         text,
         Output::File,
         false,
         1,
         0,
         "",
         "velmora-convert: " + folder + ": ",
         true},
        {"invalid UTF-8 passes through",
         {},
         "\xFF\xFFЖ\xD0x\xE2\x82\r\n\xC0",
         Output::File,
         false,
         0,
         0,
         "\xFF\xFFZh\xD0x\xE2\x82\r\n\xC0",
         "",
         false},
#ifdef _WIN32
        // No signals: the write that fails ends the program, quietly.
        {"closed pipe", {}, text, Output::ClosedPipe, false, 1, 0, std::nullopt, "", false},
#else
        // As with cat: SIGPIPE ends the program, quietly.
        {"closed pipe", {}, text, Output::ClosedPipe, false, -1, SIGPIPE, std::nullopt, "", false},
        // With SIGPIPE ignored by the parent the write fails instead: still
        // quiet, and still no success.
        {"closed pipe, SIGPIPE ignored",
         {},
         text,
         Output::ClosedPipe,
         true,
         1,
         0,
         std::nullopt,
         "",
         false},
#endif
        {"unknown option",
         {"--frobnicate"},
         text,
         Output::File,
         false,
         2,
         0,
         "",
         "velmora-convert: unrecognized option '--frobnicate'\n" + std::string(kHint),
         false},
        {"missing option argument",
         {"-s", "--profile"},
         text,
         Output::File,
         false,
         2,
         0,
         "",
         "velmora-convert: option '--profile' requires an argument\n" + std::string(kHint),
         false},
    };
    for (const auto& c : cases) {
        check(c, run(c.args, c.input, c.output, c.sigpipeIgnored, c.stdinPath));
    }
}

// What only a POSIX system has: a full device, a folder as standard input and
// a file that fails to read after it opened.
TEST_F(ExecutableTest, FullDeviceAndReadErrors) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no full device, no folder as standard input and no /proc";
#else
    const std::string folder = m_folder.path().string();
    const std::string text = "Юлия\n";
    std::vector<ProcessCase> cases = {
        {"folder as standard input",
         {},
         "",
         Output::File,
         false,
         1,
         0,
         "",
         "velmora-convert: standard input: Is a directory\n",
         false,
         folder},
        {"device full",
         {},
         text,
         Output::DevFull,
         false,
         1,
         0,
         std::nullopt,
         "velmora-convert: write error: No space left on device\n",
         false},
        {"help to a full device",
         {"--help"},
         "",
         Output::DevFull,
         false,
         1,
         0,
         std::nullopt,
         "velmora-convert: write error: No space left on device\n",
         false},
    };
    // A read that fails after the open: even root cannot read this one.
    if (std::filesystem::exists("/proc/self/mem")) {
        cases.push_back({"read error",
                         {"/proc/self/mem"},
                         text,
                         Output::File,
                         false,
                         1,
                         0,
                         "",
                         "velmora-convert: /proc/self/mem: Input/output error\n",
                         false});
    }
    for (const auto& c : cases) {
        check(c, run(c.args, c.input, c.output, c.sigpipeIgnored, c.stdinPath));
    }
#endif
}

TEST_F(ExecutableTest, UnreadableFiles) {
#ifdef _WIN32
    GTEST_SKIP() << "Unix permissions: Windows files have access lists instead";
#else
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads files without read permission";
    }
    const std::string file = m_folder.write("locked.txt", "Юлия\n");
    std::filesystem::permissions(file, std::filesystem::perms::none);
    const std::vector<ProcessCase> cases = {
        {"unreadable input",
         {file},
         "",
         Output::File,
         false,
         1,
         0,
         "",
         "velmora-convert: " + file + ": Permission denied\n",
         false},
        {"unreadable profile",
         {"-p", file},
         "Юлия\n",
         Output::File,
         false,
         1,
         0,
         "",
         "velmora-convert: " + file + ": ",
         true},
    };
    for (const auto& c : cases) {
        check(c, run(c.args, c.input, c.output, c.sigpipeIgnored));
    }
#endif
}

// One line far longer than any read: it streams through whole. Smaller under
// the sanitizers, which slow every byte down.
TEST_F(ExecutableTest, HugeSingleLine) {
#ifdef VELMORA_SANITIZE
    constexpr std::size_t kTargetSize = 16 << 20;
#else
    constexpr std::size_t kTargetSize = 100 << 20;
#endif
    const std::string unit = "България е държава в Югоизточна Европа. ";
    const std::string convertedUnit = "Balgariya e darzhava v Yugoiztochna Evropa. ";
    std::string block;
    while (block.size() < (1 << 20)) {
        block += unit;
    }
    const std::size_t unitsPerBlock = block.size() / unit.size();
    const std::size_t blocks = kTargetSize / block.size() + 1;
    const std::string inPath = m_folder.file("huge.txt");
    {
        std::ofstream in(inPath, std::ios::binary);
        for (std::size_t i = 0; i < blocks; ++i) {
            in.write(block.data(), std::ssize(block));
        }
    }
    const Finished finished = run({inPath}, "");
    std::filesystem::remove(inPath);
    EXPECT_EQ(finished.exitCode, 0);
    EXPECT_EQ(finished.err, "");

    std::string expected;
    for (std::size_t i = 0; i < unitsPerBlock; ++i) {
        expected += convertedUnit;
    }
    ASSERT_EQ(finished.out.size(), expected.size() * blocks);
    for (std::size_t i = 0; i < blocks; ++i) {
        ASSERT_EQ(std::string_view(finished.out).substr(i * expected.size(), expected.size()),
                  expected)
            << "block " << i;
    }
}

} // namespace

} // namespace velmora

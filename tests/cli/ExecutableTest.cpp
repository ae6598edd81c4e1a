// The built velmora-convert, run as a process with files, /dev/full and a
// closed pipe for its standard streams: what the in-process tests cannot
// see (file descriptors, signals, the system's own error texts).
#include "tests/support/TempFolder.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace velmora {
namespace {

#ifndef _WIN32

using Strings = std::vector<std::string>;
using test::readBytes;
using test::TempFolder;

enum class Output { File, DevFull, ClosedPipe };

struct Finished {
    int exitCode = -1; // -1 when ended by a signal
    int signal = 0;
    std::string out;
    std::string err;
};

class ExecutableTest : public testing::Test {
protected:
    // The test process ignores SIGPIPE so that a child can inherit that;
    // children get the default unless a test asks otherwise.
    static void SetUpTestSuite() { s_oldSigpipe = std::signal(SIGPIPE, SIG_IGN); }
    static void TearDownTestSuite() { std::signal(SIGPIPE, s_oldSigpipe); }

    // Standard input is a file holding input, or stdinPath when given.
    Finished run(const Strings& args, std::string_view input, Output output = Output::File,
                 bool sigpipeIgnored = false, const std::string& stdinPath = {}) {
        const std::string inPath = stdinPath.empty() ? m_folder.write("stdin", input) : stdinPath;
        const std::string outPath = m_folder.file("stdout");
        const std::string errPath = m_folder.file("stderr");
        std::filesystem::remove(outPath);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
        int pipeEnds[2] = {-1, -1};
        switch (output) {
        case Output::File:
            posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
            break;
        case Output::DevFull:
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
            break;
        case Output::ClosedPipe:
            // No reader ever exists: the read end is closed before the start.
            EXPECT_EQ(pipe(pipeEnds), 0);
            close(pipeEnds[0]);
            posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
            posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
            break;
        }
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);

        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        if (!sigpipeIgnored) {
            sigset_t defaults;
            sigemptyset(&defaults);
            sigaddset(&defaults, SIGPIPE);
            posix_spawnattr_setsigdefault(&attributes, &defaults);
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        }

        std::vector<std::string> argStrings{VELMORA_CONVERT_EXECUTABLE};
        argStrings.insert(argStrings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& arg : argStrings) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);

        pid_t child = -1;
        const int spawnError =
            posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (pipeEnds[1] >= 0) {
            close(pipeEnds[1]);
        }
        Finished finished;
        EXPECT_EQ(spawnError, 0) << "cannot start " << argv[0];
        if (spawnError != 0) {
            return finished;
        }
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status)) {
            finished.exitCode = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            finished.signal = WTERMSIG(status);
        }
        finished.out = output == Output::File ? readBytes(outPath) : "";
        finished.err = readBytes(errPath);
        return finished;
    }

    TempFolder m_folder;

private:
    static inline void (*s_oldSigpipe)(int) = SIG_DFL;
};

constexpr std::string_view hint = "Try 'velmora-convert --help' for more information.\n";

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
        {"folder as standard input",
         {},
         "",
         Output::File,
         false,
         1,
         0,
         "",
         "velmora-convert: -: Is a directory\n",
         false,
         folder},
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
         "\xFF\xFEЖ\xD0x\xE2\x82\r\n\xC0",
         Output::File,
         false,
         0,
         0,
         "\xFF\xFEZh\xD0x\xE2\x82\r\n\xC0",
         "",
         false},
        {"unknown option",
         {"--frobnicate"},
         text,
         Output::File,
         false,
         2,
         0,
         "",
         "velmora-convert: unrecognized option '--frobnicate'\n" + std::string(hint),
         false},
        {"missing option argument",
         {"-s", "--profile"},
         text,
         Output::File,
         false,
         2,
         0,
         "",
         "velmora-convert: option '--profile' requires an argument\n" + std::string(hint),
         false},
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
}

TEST_F(ExecutableTest, UnreadableFiles) {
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
}

// One line far longer than any read: it streams through whole. Smaller under
// the sanitizers, which slow every byte down.
TEST_F(ExecutableTest, HugeSingleLine) {
#ifdef VELMORA_SANITIZE
    constexpr std::size_t targetSize = 16 << 20;
#else
    constexpr std::size_t targetSize = 100 << 20;
#endif
    const std::string unit = "България е държава в Югоизточна Европа. ";
    const std::string convertedUnit = "Balgariya e darzhava v Yugoiztochna Evropa. ";
    std::string block;
    while (block.size() < (1 << 20)) {
        block += unit;
    }
    const std::size_t unitsPerBlock = block.size() / unit.size();
    const std::size_t blocks = targetSize / block.size() + 1;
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
#endif

} // namespace velmora

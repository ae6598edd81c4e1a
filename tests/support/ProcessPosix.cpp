#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velmora::test {

Finished runProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const ProcessFiles& files, Output output, bool sigpipeIgnored) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, files.in.c_str(), O_RDONLY, 0);
    int pipeEnds[2] = {-1, -1};
    switch (output) {
    case Output::File:
        posix_spawn_file_actions_addopen(&actions, 1, files.out.c_str(),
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
    posix_spawn_file_actions_addopen(&actions, 2, files.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);

    // A child inherits an ignored SIGPIPE, so the test process ignores it
    // while it starts one; children get the default unless asked otherwise.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (!sigpipeIgnored) {
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    }

    std::vector<std::string> argStrings{program.string()};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : argStrings) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    pid_t child = -1;
    void (*oldSigpipe)(int) = std::signal(SIGPIPE, SIG_IGN);
    const int spawnError =
        posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
    std::signal(SIGPIPE, oldSigpipe);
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
    finished.out = output == Output::File ? readBytes(files.out) : "";
    finished.err = readBytes(files.err);
    return finished;
}

} // namespace velmora::test

// Runs a program as a process with files (or a full device, or a pipe nobody
// reads) for its standard streams, and collects how it ended and what it
// wrote: for tests of what only a real process shows (file descriptors,
// signals, the system's own error texts). One file per system:
// ProcessPosix.cpp, ProcessWindows.cpp.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::test {

enum class Output { File, DevFull, ClosedPipe };

struct Finished {
    int exitCode = -1; // -1 when ended by a signal
    int signal = 0;
    std::string out;
    std::string err;
};

struct ProcessFiles {
    std::filesystem::path in;  // standard input
    std::filesystem::path out; // standard output with Output::File
    std::filesystem::path err; // standard error
};

// Runs program with the arguments (UTF-8). sigpipeIgnored: the program starts
// with SIGPIPE ignored, as under a parent that ignores it; otherwise with the
// default. A failure to start is reported as a test failure.
Finished runProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const ProcessFiles& files, Output output, bool sigpipeIgnored);

} // namespace velmora::test

// The system calls that the command line's input and output buffers make
// (FdInputBuf, FdOutputBuf), behind one seam as ProfileFileSystem is for
// profiles: the program uses the system's own, tests put in one that
// interrupts, shortens or fails a chosen call.
#pragma once

#include <cstddef>
#include <filesystem>

namespace velmora {

class FileDescriptors {
public:
    // A call's outcome: a descriptor or a byte count when value is not
    // negative, else a failure whose reason is error, a POSIX errno value
    // (EINTR: interrupted before anything happened, call again).
    struct Result {
        long long value;
        int error;
    };

    virtual ~FileDescriptors() = default;

    virtual Result openForReading(const std::filesystem::path& path) = 0;
    // At most count bytes; 0 at the end of the input.
    virtual Result read(int fd, char* buffer, std::size_t count) = 0;
    // At most count bytes; fewer is not a failure.
    virtual Result write(int fd, const char* data, std::size_t count) = 0;
    virtual void close(int fd) noexcept = 0;
};

// The running system's calls (cli/SystemPosix.cpp, cli/SystemWindows.cpp).
FileDescriptors& systemFileDescriptors();

} // namespace velmora

// velmora-convert's system calls on POSIX systems.
#include "cli/Console.h"
#include "cli/FileDescriptors.h"
#include "cli/Process.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace velmora {

namespace {

FileDescriptors::Result outcome(long long value) {
    return {value, value < 0 ? errno : 0};
}

class PosixFileDescriptors final : public FileDescriptors {
public:
    Result openForReading(const std::filesystem::path& path) override {
        return outcome(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    }
    Result read(int fd, char* buffer, std::size_t count) override {
        return outcome(::read(fd, buffer, count));
    }
    Result write(int fd, const char* data, std::size_t count) override {
        return outcome(::write(fd, data, count));
    }
    void close(int fd) noexcept override { ::close(fd); }
};

// A terminal here takes and gives bytes in the locale's encoding (UTF-8 as
// a rule), as a file does: nothing is a console in Console's sense.
class PosixConsole final : public Console {
public:
    bool isConsole(int) override { return false; }
    FileDescriptors::Result write(int, const char16_t*, std::size_t) override {
        return {-1, EBADF};
    }
    FileDescriptors::Result read(int, char16_t*, std::size_t) override { return {-1, EBADF}; }
};

} // namespace

FileDescriptors& systemFileDescriptors() {
    static PosixFileDescriptors system;
    return system;
}

Console& systemConsole() {
    static PosixConsole console;
    return console;
}

std::vector<std::string> commandArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

void useBinaryStandardStreams() {}

} // namespace velmora

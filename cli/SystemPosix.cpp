// velmora-convert's system calls on POSIX systems.
#include "cli/FileDescriptors.h"
#include "cli/Process.h"

#include <cerrno>
#include <fcntl.h>
#include <iostream>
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

} // namespace

FileDescriptors& systemFileDescriptors() {
    static PosixFileDescriptors system;
    return system;
}

std::vector<std::string> commandArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

void useBinaryStandardStreams() {}

std::ostream& messageStream() {
    return std::cerr;
}

} // namespace velmora

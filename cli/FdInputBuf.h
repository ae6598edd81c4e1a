// A read-only stream buffer over a file descriptor. Failures are thrown as
// std::system_error with the system's error code, so that the caller can say
// exactly why ("Is a directory", "Input/output error"); xsgetn returns what
// one read(2) gives, so a pipe's data is passed on as it arrives. An
// interrupted read is made again.
#pragma once

#include "cli/FileDescriptors.h"

#include <array>
#include <filesystem>
#include <memory>
#include <streambuf>
#include <string>
#include <system_error>

namespace velmora {

class FdInputBuf : public std::streambuf {
public:
    // Reads fd without owning it (standard input).
    explicit FdInputBuf(int fd, FileDescriptors& system = systemFileDescriptors())
        : m_system(system), m_fd(fd) {}
    ~FdInputBuf() override;

    FdInputBuf(const FdInputBuf&) = delete;
    FdInputBuf& operator=(const FdInputBuf&) = delete;

    // Opens a file for reading; nullptr and error set when it cannot be
    // opened. The buffer closes the file when it goes.
    static std::unique_ptr<FdInputBuf> open(const std::filesystem::path& path,
                                            std::error_code& error,
                                            FileDescriptors& system = systemFileDescriptors());

protected:
    int_type underflow() override;
    std::streamsize xsgetn(char* buffer, std::streamsize count) override;

private:
    FdInputBuf(FileDescriptors& system, int fd, bool owned)
        : m_system(system), m_fd(fd), m_owned(owned) {}
    std::streamsize readSome(char* buffer, std::streamsize count);

    FileDescriptors& m_system;
    int m_fd;
    bool m_owned = false;
    std::array<char, 4096> m_buffer{};
};

} // namespace velmora

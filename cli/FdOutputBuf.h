// An unbuffered write-only stream buffer over a file descriptor. A failed
// write throws std::system_error with the system's error code ("No space left
// on device", "Broken pipe"); the caller writes large blocks, so there is
// nothing to gain from a buffer of our own. An interrupted or short write
// goes on with the rest.
#pragma once

#include "cli/FileDescriptors.h"

#include <streambuf>

namespace velmora {

class FdOutputBuf : public std::streambuf {
public:
    explicit FdOutputBuf(int fd, FileDescriptors& system = systemFileDescriptors())
        : m_system(system), m_fd(fd) {}

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;

private:
    FileDescriptors& m_system;
    int m_fd;
};

} // namespace velmora

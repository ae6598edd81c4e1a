#include "cli/FdOutputBuf.h"

#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <stdlib.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace velmora {

namespace {

long long writeFd(int fd, const char* data, std::size_t count) {
#ifdef _WIN32
    return ::_write(fd, data, static_cast<unsigned>(count > 0x40000000 ? 0x40000000 : count));
#else
    return ::write(fd, data, count);
#endif
}

// The reason of the write that failed. Windows reports a pipe whose reader
// has gone as "Invalid argument": it is the closed pipe of the other systems.
int writeError() {
#ifdef _WIN32
    if (_doserrno == ERROR_NO_DATA || _doserrno == ERROR_BROKEN_PIPE) {
        return EPIPE;
    }
#endif
    return errno;
}

} // namespace

FdOutputBuf::int_type FdOutputBuf::overflow(int_type ch) {
    if (traits_type::eq_int_type(ch, traits_type::eof())) {
        return traits_type::not_eof(ch);
    }
    const char byte = traits_type::to_char_type(ch);
    xsputn(&byte, 1);
    return ch;
}

std::streamsize FdOutputBuf::xsputn(const char* data, std::streamsize count) {
    std::streamsize done = 0;
    while (done < count) {
        const long long written =
            writeFd(m_fd, data + done, static_cast<std::size_t>(count - done));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(writeError(), std::generic_category());
        }
        if (written == 0) {
            // No progress and no reason: do not spin.
            throw std::system_error(std::make_error_code(std::errc::io_error));
        }
        done += static_cast<std::streamsize>(written);
    }
    return done;
}

} // namespace velmora

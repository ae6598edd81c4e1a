#include "cli/FdInputBuf.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace velmora {

namespace {

#ifdef _WIN32
// The wide-character open: the narrow one would read the name in the ANSI
// code page, and a name outside it could not be opened.
int openForReading(const std::filesystem::path& path) {
    return ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY);
}
long long readFd(int fd, char* buffer, std::size_t count) {
    return ::_read(fd, buffer, static_cast<unsigned>(count > 0x40000000 ? 0x40000000 : count));
}
void closeFd(int fd) {
    ::_close(fd);
}
#else
int openForReading(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}
long long readFd(int fd, char* buffer, std::size_t count) {
    return ::read(fd, buffer, count);
}
void closeFd(int fd) {
    ::close(fd);
}
#endif

} // namespace

FdInputBuf::~FdInputBuf() {
    if (m_owned) {
        closeFd(m_fd);
    }
}

std::unique_ptr<FdInputBuf> FdInputBuf::open(const std::filesystem::path& path,
                                             std::error_code& error) {
    int fd;
    do {
        fd = openForReading(path);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        int reason = errno;
#ifdef _WIN32
        // Windows refuses to open a folder with "Permission denied": say
        // what it is, as the other systems do.
        std::error_code ignored;
        if (reason == EACCES && std::filesystem::is_directory(path, ignored)) {
            reason = EISDIR;
        }
#endif
        error = std::error_code(reason, std::generic_category());
        return nullptr;
    }
    error.clear();
    return std::unique_ptr<FdInputBuf>(new FdInputBuf(fd, true));
}

std::streamsize FdInputBuf::readSome(char* buffer, std::streamsize count) {
    for (;;) {
        const long long got = readFd(m_fd, buffer, static_cast<std::size_t>(count));
        if (got >= 0) {
            return static_cast<std::streamsize>(got);
        }
        if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category());
        }
    }
}

FdInputBuf::int_type FdInputBuf::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    const std::streamsize got = readSome(m_buffer.data(), m_buffer.size());
    if (got == 0) {
        return traits_type::eof();
    }
    setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + got);
    return traits_type::to_int_type(*gptr());
}

std::streamsize FdInputBuf::xsgetn(char* buffer, std::streamsize count) {
    if (count <= 0) {
        return 0;
    }
    // Whatever underflow buffered comes first.
    const std::streamsize buffered = egptr() - gptr();
    if (buffered > 0) {
        const std::streamsize taken = buffered < count ? buffered : count;
        std::memcpy(buffer, gptr(), static_cast<std::size_t>(taken));
        gbump(static_cast<int>(taken));
        return taken;
    }
    return readSome(buffer, count);
}

} // namespace velmora

#include "cli/FdInputBuf.h"

#include <cerrno>
#include <cstring>

namespace velmora {

FdInputBuf::~FdInputBuf() {
    if (m_owned) {
        m_system.close(m_fd);
    }
}

std::unique_ptr<FdInputBuf> FdInputBuf::open(const std::filesystem::path& path,
                                             std::error_code& error, FileDescriptors& system) {
    FileDescriptors::Result opened;
    do {
        opened = system.openForReading(path);
    } while (opened.value < 0 && opened.error == EINTR);
    if (opened.value < 0) {
        error = std::error_code(opened.error, std::generic_category());
        return nullptr;
    }
    error.clear();
    return std::unique_ptr<FdInputBuf>(
        new FdInputBuf(system, static_cast<int>(opened.value), true));
}

std::streamsize FdInputBuf::readSome(char* buffer, std::streamsize count) {
    for (;;) {
        const FileDescriptors::Result got =
            m_system.read(m_fd, buffer, static_cast<std::size_t>(count));
        if (got.value >= 0) {
            return static_cast<std::streamsize>(got.value);
        }
        if (got.error != EINTR) {
            throw std::system_error(got.error, std::generic_category());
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

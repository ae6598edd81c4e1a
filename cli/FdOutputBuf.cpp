#include "cli/FdOutputBuf.h"

#include <cerrno>
#include <system_error>

namespace velmora {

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
        const FileDescriptors::Result written =
            m_system.write(m_fd, data + done, static_cast<std::size_t>(count - done));
        if (written.value < 0) {
            if (written.error == EINTR) {
                continue;
            }
            throw std::system_error(written.error, std::generic_category());
        }
        if (written.value == 0) {
            // No progress and no reason: do not spin.
            throw std::system_error(std::make_error_code(std::errc::io_error));
        }
        done += static_cast<std::streamsize>(written.value);
    }
    return done;
}

} // namespace velmora

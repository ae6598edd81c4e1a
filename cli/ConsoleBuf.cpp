#include "cli/ConsoleBuf.h"

#include "core/kernels/Scans.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>

namespace velmora {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';
constexpr char16_t kByteOrderMark = u'\uFEFF';
// Ctrl+Z, which a console gives for the end of the input.
constexpr char16_t kEndOfInput = 0x1A;

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

} // namespace

ConsoleOutputBuf::~ConsoleOutputBuf() {
    try {
        if (m_heldSize > 0) {
            m_heldSize = 0;
            show(&kReplacement, 1);
        }
        sync();
    } catch (const std::system_error&) {
        // Nowhere left to say it.
    }
}

int ConsoleOutputBuf::sync() {
    if (!m_line.empty()) {
        const std::u16string line = std::move(m_line);
        m_line.clear();
        writeUnits(line.data(), line.size());
    }
    return 0;
}

ConsoleOutputBuf::int_type ConsoleOutputBuf::overflow(int_type ch) {
    if (traits_type::eq_int_type(ch, traits_type::eof())) {
        return traits_type::not_eof(ch);
    }
    const char byte = traits_type::to_char_type(ch);
    xsputn(&byte, 1);
    return ch;
}

std::streamsize ConsoleOutputBuf::xsputn(const char* data, std::streamsize count) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    put(p, p + count);
    if (m_wholeLines && m_line.find(u'\n') != std::u16string::npos) {
        sync();
    }
    return count;
}

void ConsoleOutputBuf::put(const unsigned char* p, const unsigned char* const end) {
    while (p < end) {
        if (m_heldSize > 0) {
            // The held start of a character takes the next byte: complete,
            // still cut short, or no character after all.
            m_held[m_heldSize++] = *p++;
            const int length = utf8::sequenceLength(m_held.data(), m_held.data() + m_heldSize);
            if (length == utf8::kCutShort) {
                continue;
            }
            const std::array<unsigned char, 4> held = m_held;
            const std::size_t heldSize = m_heldSize;
            m_heldSize = 0;
            if (length > 0) {
                char16_t* w = m_units.data();
                utf8::toUtf16(held.data(), held.data() + heldSize, w);
                show(m_units.data(), std::size_t(w - m_units.data()));
            } else {
                // Its first byte begins nothing; the bytes after it are
                // looked at again.
                show(&kReplacement, 1);
                put(held.data() + 1, held.data() + heldSize);
            }
            continue;
        }
        const unsigned char* const blockEnd =
            p + std::min<std::size_t>(std::size_t(end - p), kBlock);
        char16_t* w = m_units.data();
        const unsigned char* const stop = utf8::toUtf16(p, blockEnd, w);
        show(m_units.data(), std::size_t(w - m_units.data()));
        if (stop != blockEnd && blockEnd == end) {
            // Cut short by the end of this write: the next one completes it.
            m_heldSize = std::size_t(end - stop);
            std::copy(stop, end, m_held.begin());
            return;
        }
        p = stop;
    }
}

void ConsoleOutputBuf::show(const char16_t* units, std::size_t count) {
    // A byte order mark starts many a file, and each FILE's mark stays in
    // the text; a console has nothing to show for it but a box.
    const char16_t* const end = units + count;
    while (units != end) {
        const char16_t* const mark = std::find(units, end, kByteOrderMark);
        if (mark != units) {
            if (m_wholeLines) {
                m_line.append(units, std::size_t(mark - units));
            } else {
                writeUnits(units, std::size_t(mark - units));
            }
        }
        units = mark == end ? end : mark + 1;
    }
}

void ConsoleOutputBuf::writeUnits(const char16_t* units, std::size_t count) {
    while (count > 0) {
        const FileDescriptors::Result written = m_console.write(m_fd, units, count);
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
        units += written.value;
        count -= std::size_t(written.value);
    }
}

bool ConsoleInputBuf::readMore() {
    while (!m_ended) {
        const FileDescriptors::Result got =
            m_console.read(m_fd, m_units.data() + m_heldUnits, m_units.size() - m_heldUnits);
        if (got.value < 0) {
            if (got.error == EINTR) {
                continue;
            }
            throw std::system_error(got.error, std::generic_category());
        }
        std::size_t units = m_heldUnits + std::size_t(got.value);
        const std::u16string_view read(m_units.data(), units);
        const std::size_t endOfInput = read.find(kEndOfInput, m_heldUnits);
        if (got.value == 0 || endOfInput != std::u16string_view::npos) {
            m_ended = true;
            units = std::min(units, endOfInput);
        }
        // A pair cut by the end of the read is completed by the next one; at
        // the end of the input it is a lone surrogate, which becomes U+FFFD.
        const std::size_t held = !m_ended && units > 0 && isHighSurrogate(m_units[units - 1]);
        char* const end =
            utf8::fromUtf16(std::u16string_view(m_units.data(), units - held), m_bytes.data());
        if (held) {
            m_units[0] = m_units[units - 1];
        }
        m_heldUnits = held;
        if (end != m_bytes.data()) {
            setg(m_bytes.data(), m_bytes.data(), end);
            return true;
        }
    }
    return false;
}

ConsoleInputBuf::int_type ConsoleInputBuf::underflow() {
    if (gptr() < egptr() || readMore()) {
        return traits_type::to_int_type(*gptr());
    }
    return traits_type::eof();
}

std::streamsize ConsoleInputBuf::xsgetn(char* buffer, std::streamsize count) {
    if (count <= 0 || (gptr() == egptr() && !readMore())) {
        return 0;
    }
    const std::streamsize taken = std::min<std::streamsize>(egptr() - gptr(), count);
    std::memcpy(buffer, gptr(), static_cast<std::size_t>(taken));
    gbump(static_cast<int>(taken));
    return taken;
}

} // namespace velmora

// velmora-convert's system calls on Windows: the C runtime's descriptor calls
// in binary mode, wide-character file names and arguments, and messages to a
// console through the wide console call.
#include "cli/FileDescriptors.h"
#include "cli/Process.h"
#include "core/Utf8.h"

#include <cerrno>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <stdlib.h>
#include <streambuf>
#include <string_view>
// shellapi.h needs windows.h before it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

namespace velmora {

namespace {

// The C runtime's calls take an unsigned count.
unsigned clampedCount(std::size_t count) {
    return static_cast<unsigned>(count > 0x40000000 ? 0x40000000 : count);
}

class WindowsFileDescriptors final : public FileDescriptors {
public:
    // The wide-character open: the narrow one would read the name in the
    // ANSI code page, and a name outside it could not be opened.
    Result openForReading(const std::filesystem::path& path) override {
        const int fd = ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY);
        if (fd >= 0) {
            return {fd, 0};
        }
        int reason = errno;
        // Windows refuses to open a folder with "Permission denied": say
        // what it is, as the other systems do.
        std::error_code ignored;
        if (reason == EACCES && std::filesystem::is_directory(path, ignored)) {
            reason = EISDIR;
        }
        return {-1, reason};
    }

    Result read(int fd, char* buffer, std::size_t count) override {
        const int got = ::_read(fd, buffer, clampedCount(count));
        return {got, got < 0 ? errno : 0};
    }

    Result write(int fd, const char* data, std::size_t count) override {
        const int written = ::_write(fd, data, clampedCount(count));
        if (written >= 0) {
            return {written, 0};
        }
        // Windows reports a pipe whose reader has gone as "Invalid
        // argument": it is the closed pipe of the other systems.
        if (_doserrno == ERROR_NO_DATA || _doserrno == ERROR_BROKEN_PIPE) {
            return {-1, EPIPE};
        }
        return {-1, errno};
    }

    void close(int fd) noexcept override { ::_close(fd); }
};

// The messages are UTF-8. A console shows text in a code page of its own, so
// there each whole line goes through the wide console call; redirected to a
// file or a pipe, standard error gets the UTF-8 bytes as everywhere else.
class ConsoleErrorBuf : public std::streambuf {
public:
    explicit ConsoleErrorBuf(HANDLE console) : m_console(console) {}
    ~ConsoleErrorBuf() override { sync(); }

protected:
    int_type overflow(int_type ch) override {
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            m_line += traits_type::to_char_type(ch);
            if (ch == '\n') {
                sync();
            }
        }
        return traits_type::not_eof(ch);
    }

    int sync() override {
        if (m_line.empty()) {
            return 0;
        }
        const int size = MultiByteToWideChar(CP_UTF8, 0, m_line.data(),
                                             static_cast<int>(m_line.size()), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(size), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, m_line.data(), static_cast<int>(m_line.size()), wide.data(),
                            size);
        DWORD written = 0;
        WriteConsoleW(m_console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        m_line.clear();
        return 0;
    }

private:
    HANDLE m_console;
    std::string m_line;
};

} // namespace

FileDescriptors& systemFileDescriptors() {
    static WindowsFileDescriptors system;
    return system;
}

// main's argv is in the ANSI code page, which cannot hold every file name:
// the wide command line can.
std::vector<std::string> commandArguments(int, char**) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> result;
    for (int i = 1; wide && i < count; ++i) {
        const std::u16string_view units(reinterpret_cast<const char16_t*>(wide[i]),
                                        std::wcslen(wide[i]));
        std::string text(units.size() * 3, '\0');
        text.resize(std::size_t(utf8::fromUtf16(units, text.data()) - text.data()));
        result.push_back(std::move(text));
    }
    LocalFree(wide);
    return result;
}

void useBinaryStandardStreams() {
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
}

std::ostream& messageStream() {
    const HANDLE errorHandle = GetStdHandle(STD_ERROR_HANDLE);
    DWORD consoleMode = 0;
    if (!GetConsoleMode(errorHandle, &consoleMode)) {
        return std::cerr;
    }
    static ConsoleErrorBuf consoleBuffer(errorHandle);
    static std::ostream console(&consoleBuffer);
    return console;
}

} // namespace velmora

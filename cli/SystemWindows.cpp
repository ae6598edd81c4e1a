// velmora-convert's system calls on Windows: the C runtime's descriptor calls
// in binary mode, wide-character file names and arguments, and a console
// read and written through the wide console calls.
#include "cli/Console.h"
#include "cli/FileDescriptors.h"
#include "cli/Process.h"
#include "core/kernels/Scans.h"
#include "core/text/Utf8.h"

#include <cerrno>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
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

// A console's handle takes and gives UTF-16 through the wide console calls.
class WindowsConsole final : public Console {
public:
    bool isConsole(int fd) override {
        DWORD mode = 0;
        return GetConsoleMode(handleOf(fd), &mode) != 0;
    }

    FileDescriptors::Result write(int fd, const char16_t* units, std::size_t count) override {
        DWORD written = 0;
        if (!WriteConsoleW(handleOf(fd), units, unitCount(count), &written, nullptr)) {
            return {-1, EIO};
        }
        return {written, 0};
    }

    FileDescriptors::Result read(int fd, char16_t* buffer, std::size_t count) override {
        DWORD got = 0;
        if (!ReadConsoleW(handleOf(fd), buffer, unitCount(count), &got, nullptr)) {
            return {-1, EIO};
        }
        return {got, 0};
    }

private:
    static HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }
    // Older consoles take at most 64 KB a call.
    static DWORD unitCount(std::size_t count) {
        return static_cast<DWORD>(count > 16384 ? 16384 : count);
    }
};

} // namespace

FileDescriptors& systemFileDescriptors() {
    static WindowsFileDescriptors system;
    return system;
}

Console& systemConsole() {
    static WindowsConsole console;
    return console;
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

} // namespace velmora

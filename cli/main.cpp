#include "cli/ConvertCommand.h"
#include "cli/FdInputBuf.h"
#include "cli/FdOutputBuf.h"
#include "core/Utf8.h"

#include <cwchar>
#include <iostream>
#include <streambuf>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
// shellapi.h needs windows.h before it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#endif

namespace {

// The arguments as UTF-8. On Windows main's argv is in the ANSI code page,
// which cannot hold every file name: the wide command line can.
std::vector<std::string> arguments(int argc, char** argv) {
#ifdef _WIN32
    (void)argc;
    (void)argv;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> result;
    for (int i = 1; wide && i < count; ++i) {
        const std::u16string_view units(reinterpret_cast<const char16_t*>(wide[i]),
                                        std::wcslen(wide[i]));
        std::string text(units.size() * 3, '\0');
        text.resize(std::size_t(velmora::utf8::fromUtf16(units, text.data()) - text.data()));
        result.push_back(std::move(text));
    }
    LocalFree(wide);
    return result;
#else
    return std::vector<std::string>(argv + 1, argv + argc);
#endif
}

#ifdef _WIN32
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
#endif

} // namespace

// Reads and writes file descriptors 0 and 1 directly: no iostream buffering
// in the way of large blocks, and the system's own reason when a write fails.
// SIGPIPE keeps its default, so a closed output pipe ends the program quietly
// as it does cat; where it is ignored, the command itself stops quietly.
int main(int argc, char** argv) {
#ifdef _WIN32
    // Line ends and bytes pass through unchanged.
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
#endif
    velmora::FdInputBuf inBuffer(0);
    velmora::FdOutputBuf outBuffer(1);
    std::istream in(&inBuffer);
    std::ostream out(&outBuffer);
#ifdef _WIN32
    const HANDLE errorHandle = GetStdHandle(STD_ERROR_HANDLE);
    DWORD consoleMode = 0;
    if (GetConsoleMode(errorHandle, &consoleMode)) {
        ConsoleErrorBuf consoleBuffer(errorHandle);
        std::ostream console(&consoleBuffer);
        return velmora::runConvertCommand(arguments(argc, argv), in, out, console);
    }
#endif
    return velmora::runConvertCommand(arguments(argc, argv), in, out, std::cerr);
}

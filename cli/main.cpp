#include "cli/ConvertCommand.h"
#include "cli/FdInputBuf.h"
#include "cli/FdOutputBuf.h"

#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <windows.h>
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
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
        if (size > 1) {
            WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, utf8.data(), size, nullptr, nullptr);
        }
        result.push_back(std::move(utf8));
    }
    LocalFree(wide);
    return result;
#else
    return std::vector<std::string>(argv + 1, argv + argc);
#endif
}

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
    return velmora::runConvertCommand(arguments(argc, argv), in, out, std::cerr);
}

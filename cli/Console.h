// A standard stream that is a console, seen as one: it takes and gives
// characters (UTF-16), not bytes, so that text shows and reads right whatever
// code page the console is set to (a Bulgarian one is set to CP866, which is
// not the UTF-8 that velmora-convert writes). The program uses the system's
// (cli/SystemWindows.cpp; elsewhere a terminal takes bytes and nothing is a
// console); tests put in a fake.
#pragma once

#include "cli/FileDescriptors.h"

#include <cstddef>

namespace velmora {

class Console {
public:
    virtual ~Console() = default;

    // Whether the standard stream fd (0, 1 or 2) is a console.
    virtual bool isConsole(int fd) = 0;
    // At most count units; fewer is not a failure.
    virtual FileDescriptors::Result write(int fd, const char16_t* units, std::size_t count) = 0;
    // At most count units of what was typed, a line at a time; 0 at the end.
    virtual FileDescriptors::Result read(int fd, char16_t* buffer, std::size_t count) = 0;
};

// The running system's consoles (cli/SystemPosix.cpp, cli/SystemWindows.cpp).
Console& systemConsole();

} // namespace velmora

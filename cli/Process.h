// What velmora-convert's main needs from the system it runs on, one file per
// system (cli/SystemPosix.cpp, cli/SystemWindows.cpp).
#pragma once

#include <string>
#include <vector>

namespace velmora {

// The command's arguments (without the program's name) in UTF-8.
std::vector<std::string> commandArguments(int argc, char** argv);

// Standard input and output pass bytes and line ends unchanged.
void useBinaryStandardStreams();

} // namespace velmora

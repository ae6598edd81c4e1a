// Whether memory is a map of a file rather than memory of the process's own,
// for the tests of data that is used where it lies. One file per system:
// MapOriginPosix.cpp, MapOriginWindows.cpp.
#pragma once

#include <filesystem>

namespace velmora::test {

// Whether address lies in a map of the file (on Windows, whose records name
// no file: in a map of some file).
bool liesInMapOf(const void* address, const std::filesystem::path& file);

} // namespace velmora::test

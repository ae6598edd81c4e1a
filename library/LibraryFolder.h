// The folder that the library was loaded from (the program's, when it is
// linked in statically), where it looks for its data files. One
// implementation per system.
#pragma once

#include <filesystem>

namespace velmora {

// Empty when the system cannot say.
std::filesystem::path libraryFolder();

// Where an installation keeps the data files, seen from the library's
// folder: on Windows that folder itself, as the packages put the programs,
// the DLL and the data in one; elsewhere share/velmora of the prefix.
std::filesystem::path installedDataFolder(const std::filesystem::path& libraryFolder);

} // namespace velmora

// The folder that the library was loaded from (the program's, when it is
// linked in statically), where it looks for its data files. One
// implementation per system.
#pragma once

#include <filesystem>

namespace velmora {

// Empty when the system cannot say.
std::filesystem::path libraryFolder();

} // namespace velmora

// The folder of the running program, where velmora-convert looks for its
// data files (WordData::locations). One implementation per system.
#pragma once

#include <filesystem>

namespace velmora {

// Empty when the system cannot say.
std::filesystem::path programFolder();

} // namespace velmora

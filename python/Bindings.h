// The classes and functions of the module velmora._velmora, a file each.
#pragma once

#include <filesystem>
#include <optional>
#include <pybind11/pybind11.h>
#include <velmora/velmora.hpp>

namespace velmora::python {

void bindProfile(pybind11::module_& module);
void bindConverter(pybind11::module_& module);
void bindToCyrillic(pybind11::module_& module);

// What a profile= argument names: the built-in table for None, a Profile's
// values, or those of the profile file at a path (str or os.PathLike).
// Throws TypeError for anything else, and velmora::ProfileError.
velmora::Table tableFrom(const pybind11::handle& profile);

// A path given as str, bytes or os.PathLike, as open() takes it: nullopt for
// anything else (the caller names what it takes), ValueError for a path with
// a NUL in it, which no file has.
std::optional<std::filesystem::path> pathFrom(const pybind11::handle& path);

} // namespace velmora::python

// The classes and functions of the module velmora._velmora, a file each.
#pragma once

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

} // namespace velmora::python

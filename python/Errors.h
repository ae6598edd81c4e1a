// The library's errors as the Python exceptions of velmora/_errors.py, with
// the library's messages.
#pragma once

#include <pybind11/pybind11.h>

namespace velmora::python {

// Makes every velmora::Error that a binding lets through raise its Python
// exception.
void registerErrors();

} // namespace velmora::python

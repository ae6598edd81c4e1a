// Runs a check once under each of the engine's kernels that this processor
// runs (core/kernels/Kernels.h), each made the active one in turn, so that
// every test of the engine holds for every kernel; the kernel that was active
// before is active again afterwards.
#pragma once

#include "core/kernels/Kernels.h"

#include <string>

namespace velmora::test {

template <typename Check> void forEachKernel(Check&& check) {
    const kernels::Kernel& before = kernels::active();
    for (const kernels::Kernel* kernel : kernels::supported()) {
        kernels::use(kernel->name);
        check(*kernel);
    }
    kernels::use(before.name);
}

// The names of the kernels forEachKernel runs, for the tests to say which ran.
inline std::string kernelNames() {
    std::string names;
    for (const kernels::Kernel* kernel : kernels::supported()) {
        names += (names.empty() ? "" : ", ") + std::string(kernel->name);
    }
    return names;
}

} // namespace velmora::test

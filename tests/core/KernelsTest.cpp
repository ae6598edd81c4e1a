// The dispatcher runs a kernel only on a processor that has every instruction
// set the kernel's functions are compiled for: one it lacks dies with an
// illegal instruction, as a virtual machine that reports AVX2 and BMI2 but
// not BMI1 would with the AVX2 kernel's andn.
#include "core/kernels/Kernels.h"

#include <algorithm>
#include <bit>
#include <gtest/gtest.h>

namespace velmora::kernels {
namespace {

#ifdef VELMORA_KERNELS_X86

TEST(KernelsTest, RunOnlyWhereEverySetTheyAreCompiledForIs) {
    const struct {
        const char* name;
        const Kernel& kernel;
        IsaSet available;
        bool runs;
    } cases[] = {
        {"baseline x86-64: SSE2", kSse2, 0, true},
        {"baseline x86-64 without SSSE3", kSsse3, kIsaPopcnt, false},
        {"SSSE3", kSsse3, kIsaSsse3, true},
        {"AVX2 and BMI2 without BMI1", kAvx2, kIsaAvx2 | kIsaBmi2 | kIsaPopcnt, false},
        {"AVX2 with BMI1, BMI2, POPCNT and SSSE3", kAvx2,
         kIsaAvx2 | kIsaBmi1 | kIsaBmi2 | kIsaPopcnt | kIsaSsse3, true},
        {"AVX-512 without VBMI2", kAvx512,
         kIsaAvx512f | kIsaAvx512bw | kIsaAvx512vbmi | kIsaBmi1 | kIsaBmi2 | kIsaPopcnt | kIsaAvx2,
         false},
        {"AVX-512 without BMI1", kAvx512,
         kIsaAvx512f | kIsaAvx512bw | kIsaAvx512vbmi | kIsaAvx512vbmi2 | kIsaBmi2 | kIsaPopcnt,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runsWith(c.kernel, c.available), c.runs);
    }
    // Each set a kernel asks for is needed: without any one of them, no.
    for (const Kernel* kernel : {&kPortable, &kSse2, &kSsse3, &kAvx2, &kAvx512}) {
        SCOPED_TRACE(kernel->name);
        EXPECT_TRUE(runsWith(*kernel, kernel->needs));
        for (IsaSet rest = kernel->needs; rest != 0; rest &= rest - 1) {
            const IsaSet one = rest & ~(rest - 1);
            EXPECT_FALSE(runsWith(*kernel, kernel->needs & ~one)) << std::countr_zero(one);
        }
    }
}

TEST(KernelsTest, SupportedAreThoseThisProcessorRuns) {
    const std::vector<const Kernel*> supported = kernels::supported();
    for (const Kernel* kernel : {&kPortable, &kSse2, &kSsse3, &kAvx2, &kAvx512}) {
        SCOPED_TRACE(kernel->name);
        EXPECT_EQ(std::count(supported.begin(), supported.end(), kernel) == 1,
                  runsWith(*kernel, processorIsas()));
    }
}

#endif

} // namespace
} // namespace velmora::kernels

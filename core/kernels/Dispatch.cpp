// Chooses the kernel once: the one VELMORA_KERNEL names, or else the widest
// the processor runs.
#include "core/kernels/Kernels.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace velmora::kernels {

namespace {

// Every kernel built, the widest last.
std::vector<const Kernel*> built() {
#ifdef VELMORA_KERNELS_X86
    // supported() keeps this order and choose() takes its last entry, so a new kernel's position
    // decides when it is preferred.
    return {&kPortable, &kSse2, &kSsse3, &kAvx2, &kAvx512};
#else
    return {&kPortable};
#endif
}

bool runs(const Kernel& kernel) {
    // Initialised on the first call, so the processor is asked once and later calls only compare
    // bits.
    static const IsaSet available = processorIsas();
    // With needs kIsaBmi1 | kIsaAvx2 (2 + 8 = 10) and only kIsaBmi1 (2) available, 10 & ~2 leaves
    // 8, so the kernel is refused.
    return runsWith(kernel, available);
}

const Kernel* named(std::string_view name) {
    for (const Kernel* kernel : built()) {
        if (kernel->name == name) {
            return kernel;
        }
    }
    return nullptr;
}

const Kernel* choose() {
    // An empty variable counts as unset and gives no message.
    if (const char* name = std::getenv("VELMORA_KERNEL"); name != nullptr && *name != '\0') {
        const Kernel* kernel = named(name);
        if (kernel != nullptr && runs(*kernel)) {
            return kernel;
        }
        std::fprintf(stderr, "VELMORA_KERNEL=%s: %s; the widest the processor runs instead\n", name,
                     kernel == nullptr ? "no such kernel" : "the processor lacks it");
    }
    // back() must not meet an empty list, so built() has to hold at least one kernel that runs on
    // every processor.
    return supported().back();
}

// Null until the first active() or a successful use().
std::atomic<const Kernel*> g_active{nullptr};

} // namespace

// Takes no lock: threads that find null together may each run choose() and store what it returns.
// The acquire load pairs with the release stores here and in use().
const Kernel& active() {
    const Kernel* kernel = g_active.load(std::memory_order_acquire);
    if (kernel == nullptr) {
        kernel = choose();
        g_active.store(kernel, std::memory_order_release);
    }
    return *kernel;
}

IsaSet processorIsas() {
    IsaSet available = 0;
#ifdef VELMORA_KERNELS_X86
    // The processor and the system both (the check covers the registers'
    // state being saved). __builtin_cpu_supports takes only a literal name.
    __builtin_cpu_init();
    const struct {
        bool supported;
        Isa isa;
    } checks[] = {
        {__builtin_cpu_supports("ssse3") != 0, kIsaSsse3},
        {__builtin_cpu_supports("popcnt") != 0, kIsaPopcnt},
        {__builtin_cpu_supports("bmi") != 0, kIsaBmi1},
        {__builtin_cpu_supports("bmi2") != 0, kIsaBmi2},
        {__builtin_cpu_supports("avx2") != 0, kIsaAvx2},
        {__builtin_cpu_supports("avx512f") != 0, kIsaAvx512f},
        {__builtin_cpu_supports("avx512bw") != 0, kIsaAvx512bw},
        {__builtin_cpu_supports("avx512vbmi") != 0, kIsaAvx512vbmi},
        {__builtin_cpu_supports("avx512vbmi2") != 0, kIsaAvx512vbmi2},
    };
    for (const auto& check : checks) {
        if (check.supported) {
            available |= check.isa;
        }
    }
#endif
    // Without the x86 kernels the set stays empty, and only a kernel whose needs are 0 passes
    // runsWith.
    return available;
}

std::vector<const Kernel*> supported() {
    std::vector<const Kernel*> result;
    for (const Kernel* kernel : built()) {
        if (runs(*kernel)) {
            result.push_back(kernel);
        }
    }
    return result;
}

bool use(std::string_view name) {
    const Kernel* kernel = named(name);
    // On refusal the active kernel stays as it was.
    if (kernel == nullptr || !runs(*kernel)) {
        return false;
    }
    // Replaces an earlier choice, VELMORA_KERNEL's included; a reference already taken from
    // active() still means the old kernel.
    g_active.store(kernel, std::memory_order_release);
    return true;
}

} // namespace velmora::kernels

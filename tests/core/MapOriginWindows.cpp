/*
 * Asks VirtualQuery about the region holding the address and accepts only committed pages of a
 * mapped view, whatever file is behind it.
 */
#include "tests/core/MapOrigin.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace velmora::test {

bool liesInMapOf(const void* address, const std::filesystem::path&) {
    MEMORY_BASIC_INFORMATION region{};
    return VirtualQuery(address, &region, sizeof region) == sizeof region &&
           region.State == MEM_COMMIT && region.Type == MEM_MAPPED;
}

} // namespace velmora::test

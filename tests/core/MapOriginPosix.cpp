/*
 * Looks up the mapping that covers an address in the process's own list and compares its path with
 * the file's.
 */
#include "tests/core/MapOrigin.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace velmora::test {

bool liesInMapOf(const void* address, const std::filesystem::path& file) {
    // Each line: start-end perms offset device inode path.
    std::ifstream maps("/proc/self/maps");
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    // Paths are compared as text, so links and relative parts must be resolved first.
    const std::string wanted = std::filesystem::canonical(file).string();
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::string perms, offset, device, inode, path;
        fields >> std::hex >> start >> dash >> end >> perms >> offset >> device >> inode;
        // Takes the rest of the line, so a path with spaces stays whole; an anonymous map leaves
        // it empty.
        std::getline(fields >> std::ws, path);
        if (start <= at && at < end) {
            return path == wanted;
        }
    }
    return false;
}

} // namespace velmora::test

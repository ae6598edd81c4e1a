#include "library/LibraryFolder.h"

#include <dlfcn.h>
#include <system_error>

namespace velmora {

std::filesystem::path libraryFolder() {
    Dl_info info{};
    // Any function of the library names the object it is in.
    if (dladdr(reinterpret_cast<const void*>(&libraryFolder), &info) == 0 ||
        info.dli_fname == nullptr) {
        return {};
    }
    std::error_code error;
    const std::filesystem::path file = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::filesystem::path() : file.parent_path();
}

std::filesystem::path installedDataFolder(const std::filesystem::path& libraryFolder) {
    return libraryFolder / VELMORA_LIBRARY_TO_DATA;
}

} // namespace velmora

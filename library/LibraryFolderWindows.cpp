#include "library/LibraryFolder.h"

#include <string>
#include <windows.h>

namespace velmora {

std::filesystem::path libraryFolder() {
    HMODULE module = nullptr;
    // Any function of the library names the module it is in.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&libraryFolder), &module)) {
        return {};
    }
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(module, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) {
            return {};
        }
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name).parent_path();
        }
        name.resize(name.size() * 2);
    }
}

std::filesystem::path installedDataFolder(const std::filesystem::path& libraryFolder) {
    return libraryFolder;
}

} // namespace velmora

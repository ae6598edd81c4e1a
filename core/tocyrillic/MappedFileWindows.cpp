// The Windows side of MappedFile: the wide-character file calls, so that any
// file name reaches its file whatever the system's code page.
#include "core/tocyrillic/MappedFile.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace velmora {

namespace {

struct Handle {
    HANDLE handle;
    ~Handle() {
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
};

// The reasons a word data file is given on every system: those of the C
// library's file calls, not the Windows texts.
std::error_code lastError() {
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return std::make_error_code(std::errc::permission_denied);
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_COMMITMENT_LIMIT:
        return std::make_error_code(std::errc::not_enough_memory);
    default:
        return std::make_error_code(std::errc::io_error);
    }
}

} // namespace

std::unique_ptr<const MappedFile> MappedFile::open(const std::filesystem::path& path,
                                                   std::uint64_t maxSize, std::error_code& error) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = std::make_error_code(std::errc::is_a_directory);
        return nullptr;
    }
    // Others may read the file, and replace or remove it, while it is mapped.
    const Handle file{CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (file.handle == INVALID_HANDLE_VALUE) {
        error = lastError();
        return nullptr;
    }
    if (GetFileType(file.handle) != FILE_TYPE_DISK) {
        error = std::make_error_code(std::errc::invalid_argument);
        return nullptr;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.handle, &size)) {
        error = lastError();
        return nullptr;
    }
    if (static_cast<std::uint64_t>(size.QuadPart) > maxSize) {
        error = std::make_error_code(std::errc::file_too_large);
        return nullptr;
    }
    if (size.QuadPart == 0) {
        // No map can be empty.
        return std::unique_ptr<const MappedFile>(new MappedFile(std::string_view(), -1));
    }
    // The view keeps the mapping, and the mapping the file, open.
    const Handle mapping{CreateFileMappingW(file.handle, nullptr, PAGE_READONLY, 0, 0, nullptr)};
    if (mapping.handle == nullptr) {
        error = lastError();
        return nullptr;
    }
    const void* address = MapViewOfFile(mapping.handle, FILE_MAP_READ, 0, 0, 0);
    if (address == nullptr) {
        error = lastError();
        return nullptr;
    }
    error.clear();
    return std::unique_ptr<const MappedFile>(
        new MappedFile(std::string_view(static_cast<const char*>(address),
                                        static_cast<std::size_t>(size.QuadPart)),
                       -1));
}

// Nobody can write to the file while it is open here without
// FILE_SHARE_WRITE, nor cut it short while it is mapped: the map stays whole.
bool MappedFile::intact() const {
    return true;
}

MappedFile::~MappedFile() {
    if (!m_bytes.empty()) {
        UnmapViewOfFile(m_bytes.data());
    }
}

} // namespace velmora

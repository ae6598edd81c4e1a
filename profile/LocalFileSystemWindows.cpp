// The Windows side of LocalFileSystem: the wide-character file calls, so
// that any file name reaches its file whatever the system's code page.
#include "profile/LocalFileSystem.h"

#include <algorithm>
#include <string>
#include <system_error>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace velmora {

namespace fs = std::filesystem;

namespace {

// Must directly follow the failed call, because another system call may overwrite the thread's
// last error.
[[noreturn]] void throwLastError() {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category());
}

HANDLE handleOf(std::intptr_t temporary) {
    return reinterpret_cast<HANDLE>(temporary);
}

} // namespace

// A path built from char8_t is converted from UTF-8 to UTF-16; from plain char the bytes would be
// read in the system's code page.
fs::path pathFromUtf8(std::string_view name) {
    return fs::path(std::u8string(name.begin(), name.end()));
}

std::FILE* LocalFileSystem::openForReading(const fs::path& file) {
    return _wfopen(file.c_str(), L"rb");
}

fs::path LocalFileSystem::createTemporary(const fs::path& target) {
    // m_temporary has room for one handle; overwriting an open one would leak it.
    closeTemporary();
    // Replacing a read-only file would bypass the protection its owner set.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the read-only bit too, so without the first test
    // a target that does not exist yet would be refused.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        throw std::system_error(std::make_error_code(std::errc::permission_denied));
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path name = temporaryName(target);
        // CREATE_NEW fails on an existing name instead of emptying that file, and share mode 0
        // keeps other programs out until the handle is closed.
        HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            m_temporary = reinterpret_cast<std::intptr_t>(handle);
            return name;
        }
        // Only a name already taken is worth another try; any other error would most likely meet
        // the next name too.
        if (GetLastError() != ERROR_FILE_EXISTS) {
            throwLastError();
        }
    }
    throw std::system_error(std::make_error_code(std::errc::file_exists));
}

void LocalFileSystem::write(const fs::path&, std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile counts in 32 bits, so a chunk stops at 1 GiB: 2.5 GiB would go out as 1, 1 and
        // 0.5.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handleOf(m_temporary), bytes.data(), chunk, &written, nullptr)) {
            throwLastError();
        }
        bytes.remove_prefix(written);
    }
}

void LocalFileSystem::flush(const fs::path&) {
    // If this fails, m_temporary still holds the handle, for removeTemporary to close.
    if (!FlushFileBuffers(handleOf(m_temporary))) {
        throwLastError();
    }
    HANDLE handle = handleOf(m_temporary);
    // Cleared before the close, so that a failed CloseHandle is not repeated on the same handle by
    // removeTemporary or the destructor.
    m_temporary = -1;
    if (!CloseHandle(handle)) {
        throwLastError();
    }
}

void LocalFileSystem::rename(const fs::path& temporary, const fs::path& target) {
    // The temporary file must be closed by now, as its handle shares nothing. Without
    // MOVEFILE_COPY_ALLOWED a move to another volume fails rather than turning into a copy, which
    // would not be one step.
    if (!MoveFileExW(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        throwLastError();
    }
}

void LocalFileSystem::closeTemporary() noexcept {
    if (m_temporary != -1) {
        CloseHandle(handleOf(m_temporary));
        m_temporary = -1;
    }
}

} // namespace velmora

#include "profile/LocalFileSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velmora {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void throwErrno(int error) {
    throw std::system_error(error, std::generic_category());
}

#ifdef _WIN32
[[noreturn]] void throwLastError() {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category());
}
#endif

// Eight hex digits that differ between calls and between processes, for
// temporary file names; a name that exists already is simply skipped.
std::string randomSuffix() {
    static std::atomic<unsigned> counter = 0;
    unsigned long long seed = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    try {
        std::random_device device;
        seed ^= (static_cast<unsigned long long>(device()) << 32) ^ device();
    } catch (const std::exception&) {
        // The clock and the counter alone still give distinct names.
    }
    std::mt19937_64 generator(seed + ++counter);
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(generator() & 0xFFFFFFFFu));
    return text;
}

fs::path temporaryName(const fs::path& target) {
    fs::path name = target;
    name += ".velmora-" + randomSuffix() + ".tmp";
    return name;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

LocalFileSystem::~LocalFileSystem() {
    closeTemporary();
}

std::optional<std::string> LocalFileSystem::readExisting(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (status.type() == fs::file_type::not_found) {
        return std::nullopt;
    }
    if (error) {
        throw std::system_error(error);
    }
    if (status.type() == fs::file_type::directory) {
        throw std::system_error(std::make_error_code(std::errc::is_a_directory));
    }
    // A device or a pipe could be read forever; a profile is a plain file.
    if (status.type() != fs::file_type::regular) {
        throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                                "not a regular file");
    }
#ifdef _WIN32
    std::unique_ptr<std::FILE, FileCloser> stream(_wfopen(file.c_str(), L"rb"));
#else
    std::unique_ptr<std::FILE, FileCloser> stream(std::fopen(file.c_str(), "rb"));
#endif
    if (!stream) {
        throwErrno(errno);
    }
    std::string bytes;
    const auto size = fs::file_size(file, error);
    if (!error) {
        bytes.reserve(static_cast<std::size_t>(size));
    }
    char buffer[64 * 1024];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, stream.get())) > 0) {
        bytes.append(buffer, count);
    }
    if (std::ferror(stream.get())) {
        throw std::system_error(std::make_error_code(std::errc::io_error));
    }
    return bytes;
}

#ifdef _WIN32

fs::path LocalFileSystem::createTemporary(const fs::path& target) {
    closeTemporary();
    // Replacing a read-only file would bypass the protection its owner set.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        throw std::system_error(std::make_error_code(std::errc::permission_denied));
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path name = temporaryName(target);
        HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            m_handle = handle;
            return name;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) {
            throwLastError();
        }
    }
    throw std::system_error(std::make_error_code(std::errc::file_exists));
}

void LocalFileSystem::write(const fs::path&, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(static_cast<HANDLE>(m_handle), bytes.data(), chunk, &written, nullptr)) {
            throwLastError();
        }
        bytes.remove_prefix(written);
    }
}

void LocalFileSystem::flush(const fs::path&) {
    if (!FlushFileBuffers(static_cast<HANDLE>(m_handle))) {
        throwLastError();
    }
    HANDLE handle = static_cast<HANDLE>(m_handle);
    m_handle = nullptr;
    if (!CloseHandle(handle)) {
        throwLastError();
    }
}

void LocalFileSystem::rename(const fs::path& temporary, const fs::path& target) {
    if (!MoveFileExW(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        throwLastError();
    }
}

void LocalFileSystem::closeTemporary() noexcept {
    if (m_handle) {
        CloseHandle(static_cast<HANDLE>(m_handle));
        m_handle = nullptr;
    }
}

#else

fs::path LocalFileSystem::createTemporary(const fs::path& target) {
    closeTemporary();
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    // Replacing a read-only file would bypass the protection its owner set.
    if (replacing && ::access(target.c_str(), W_OK) != 0) {
        throwErrno(errno);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path name = temporaryName(target);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            throwErrno(errno);
        }
        m_fd = fd;
        if (replacing && S_ISREG(old.st_mode)) {
            // Best effort: the profile keeps its owner and mode where we may
            // set them; failing that it is still saved.
            if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            }
            if (::fchmod(fd, old.st_mode & 07777) != 0) {
            }
        }
        return name;
    }
    throwErrno(EEXIST);
}

void LocalFileSystem::write(const fs::path&, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written =
            ::write(m_fd, bytes.data(), std::min<std::size_t>(bytes.size(), 1u << 30));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throwErrno(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void LocalFileSystem::flush(const fs::path&) {
    if (::fsync(m_fd) != 0) {
        throwErrno(errno);
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        throwErrno(errno);
    }
}

void LocalFileSystem::rename(const fs::path& temporary, const fs::path& target) {
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        throwErrno(errno);
    }
    // The new name is only durable once the folder is; the file is in place
    // either way, so a failure here does not undo the save.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void LocalFileSystem::closeTemporary() noexcept {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

#endif

void LocalFileSystem::removeTemporary(const fs::path& temporary) noexcept {
    closeTemporary();
    std::error_code ignored;
    fs::remove(temporary, ignored);
}

} // namespace velmora

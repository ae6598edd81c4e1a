// The POSIX side of LocalFileSystem.
#include "profile/LocalFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace velmora {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void throwErrno(int error) {
    throw std::system_error(error, std::generic_category());
}

} // namespace

fs::path pathFromUtf8(std::string_view name) {
    return fs::path(std::string(name));
}

std::FILE* LocalFileSystem::openForReading(const fs::path& file) {
    return std::fopen(file.c_str(), "rb");
}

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
        m_temporary = fd;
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
        const ssize_t written = ::write(static_cast<int>(m_temporary), bytes.data(),
                                        std::min<std::size_t>(bytes.size(), 1u << 30));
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
    const int fd = static_cast<int>(m_temporary);
    if (::fsync(fd) != 0) {
        throwErrno(errno);
    }
    m_temporary = -1;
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
    if (m_temporary >= 0) {
        ::close(static_cast<int>(m_temporary));
        m_temporary = -1;
    }
}

} // namespace velmora

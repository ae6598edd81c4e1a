// The POSIX side of MappedFile.
#include "core/tocyrillic/MappedFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

} // namespace

std::unique_ptr<const MappedFile> MappedFile::open(const std::filesystem::path& path,
                                                   std::uint64_t maxSize, std::error_code& error) {
    // Not blocking: opening a pipe that nobody writes would wait forever.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    struct stat status {};
    if (file.fd < 0 || ::fstat(file.fd, &status) != 0) {
        error.assign(errno, std::generic_category());
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
        error = std::make_error_code(S_ISDIR(status.st_mode) ? std::errc::is_a_directory
                                                             : std::errc::invalid_argument);
        return nullptr;
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size > maxSize) {
        error = std::make_error_code(std::errc::file_too_large);
        return nullptr;
    }
    if (size == 0) {
        // No map can be empty.
        return std::unique_ptr<const MappedFile>(new MappedFile(std::string_view()));
    }
    int flags = MAP_SHARED;
#ifdef MAP_POPULATE
    // Every page is read at once anyway (its checksum): one call sets them
    // all up rather than a fault for each.
    flags |= MAP_POPULATE;
#endif
    void* address = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, flags, file.fd, 0);
    if (address == MAP_FAILED) {
        error.assign(errno, std::generic_category());
        return nullptr;
    }
    error.clear();
    return std::unique_ptr<const MappedFile>(
        new MappedFile(std::string_view(static_cast<const char*>(address), size)));
}

MappedFile::~MappedFile() {
    if (!m_bytes.empty()) {
        ::munmap(const_cast<char*>(m_bytes.data()), m_bytes.size());
    }
}

} // namespace velmora

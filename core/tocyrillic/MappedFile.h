// A file's bytes mapped read-only into memory, for data that is used where it
// lies: the system reads in only the pages that are used, and every process
// that maps the file shares them. One file per system: MappedFilePosix.cpp,
// MappedFileWindows.cpp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

namespace velmora {

class MappedFile {
public:
    // The whole file, or null and why not: the system's error, or
    // errc::is_a_directory, errc::invalid_argument for something else that
    // is no regular file (a device, a pipe), errc::file_too_large for a
    // file of more than maxSize bytes.
    static std::unique_ptr<const MappedFile> open(const std::filesystem::path& path,
                                                  std::uint64_t maxSize, std::error_code& error);

    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    // Empty for an empty file. A file replaced while it is mapped is fine:
    // the map keeps the old one.
    std::string_view bytes() const { return m_bytes; }

    // Whether the bytes are still the file's. A file written over in place
    // and cut short takes the pages past its new end away from every map of
    // it; reading one would end the process (SIGBUS). Here the map turns into
    // zeros instead and is no longer intact: the reads that were under way
    // end with lists that find nothing, and the caller reports the file. On
    // Windows a file cannot be written to while it is mapped here.
    bool intact() const;

private:
    MappedFile(std::string_view bytes, int guard) : m_bytes(bytes), m_guard(guard) {}

    std::string_view m_bytes;
    // The map's place in the POSIX side's list of guarded maps; -1 for none.
    int m_guard;
};

} // namespace velmora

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

    // Empty for an empty file. The file must not be cut short while it is
    // mapped (a replaced file is fine: the map keeps the old one).
    std::string_view bytes() const { return m_bytes; }

private:
    explicit MappedFile(std::string_view bytes) : m_bytes(bytes) {}

    std::string_view m_bytes;
};

} // namespace velmora

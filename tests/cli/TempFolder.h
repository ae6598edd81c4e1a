// A fresh folder for one test's files, removed afterwards, with helpers to
// write and read whole files as bytes.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace velmora::test {

// Owns one folder on disk from construction to destruction, so the paths it hands out are good
// only while the object lives.
class TempFolder {
public:
    TempFolder() {
        std::random_device seed;
        const auto base = std::filesystem::temp_directory_path();
        // create_directory returns false when the name is already taken, and the loop then draws
        // another number. Any other failure throws, so it cannot spin for ever.
        for (;;) {
            m_path = base / ("velmora-cli-" + std::to_string(seed()));
            if (std::filesystem::create_directory(m_path)) {
                break;
            }
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        // Puts back the owner's rights on the folder itself, in case a test took them away, since
        // without them its files could not be removed. The error_code forms keep this destructor
        // from throwing.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would remove the same folder a second time, under the first owner's feet.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string file(std::string_view name) const { return (m_path / name).string(); }

    // Writes bytes into a file of the folder; returns its path.
    std::string write(std::string_view name, std::string_view bytes) const {
        const std::string path = file(name);
        // The stream is a temporary, closed at the end of this statement, so the bytes are flushed
        // before the path is returned. Binary mode keeps "\r\n" as given.
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

private:
    std::filesystem::path m_path;
};

// A file that cannot be opened or measured gives an empty string, the same as an empty file.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (!in || error) {
        return bytes;
    }
    bytes.resize(size);
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    // Cuts the buffer down to what was really read, so a short read leaves no zero bytes at the
    // end.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

} // namespace velmora::test

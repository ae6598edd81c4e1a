// The file operations that saving and opening a profile are made of. The
// profile code calls them in a fixed order and turns any exception into its
// own error; tests put an implementation in between that fails a chosen step.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class ProfileFileSystem {
public:
    virtual ~ProfileFileSystem() = default;

    // The largest file read as a profile: 66 values of 2,047 bytes take
    // less than 200 KB, and a file of gigabytes must not be read whole.
    static constexpr std::uintmax_t kMaxProfileSize = 16 * 1024 * 1024;

    // The file's bytes, or nullopt when there is no such file. Throws when
    // the file exists but cannot be read (a folder, no permission, more than
    // kMaxProfileSize bytes...).
    virtual std::optional<std::string> readExisting(const std::filesystem::path& file) = 0;

    // Creates a new empty file in target's folder, open for writing, and
    // returns its path. One temporary file is open at a time.
    virtual std::filesystem::path createTemporary(const std::filesystem::path& target) = 0;

    virtual void write(const std::filesystem::path& temporary, std::string_view bytes) = 0;

    // Makes the written bytes durable and closes the file.
    virtual void flush(const std::filesystem::path& temporary) = 0;

    // Puts the temporary file in the target's place in one step.
    virtual void rename(const std::filesystem::path& temporary,
                        const std::filesystem::path& target) = 0;

    // Closes and deletes a temporary file after a failed step; best effort.
    virtual void removeTemporary(const std::filesystem::path& temporary) noexcept = 0;
};

} // namespace velmora

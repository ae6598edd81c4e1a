// The profile file operations on the computer's own file system. What differs
// between systems lives in LocalFileSystemPosix.cpp and
// LocalFileSystemWindows.cpp; the build compiles the one for its system.
#pragma once

#include "profile/ProfileFileSystem.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace velmora {

// Steps throw std::system_error with what the system said. The temporary
// file takes the target's permissions where the system allows it; the
// rename replaces an existing target in one step.
class LocalFileSystem final : public ProfileFileSystem {
public:
    LocalFileSystem() = default;
    LocalFileSystem(const LocalFileSystem&) = delete;
    LocalFileSystem& operator=(const LocalFileSystem&) = delete;
    ~LocalFileSystem() override;

    std::optional<std::string> readExisting(const std::filesystem::path& file) override;
    std::filesystem::path createTemporary(const std::filesystem::path& target) override;
    void write(const std::filesystem::path& temporary, std::string_view bytes) override;
    void flush(const std::filesystem::path& temporary) override;
    void rename(const std::filesystem::path& temporary,
                const std::filesystem::path& target) override;
    void removeTemporary(const std::filesystem::path& temporary) noexcept override;

private:
    // Opens the file for reading in binary; nullptr with errno set when the
    // system refuses.
    static std::FILE* openForReading(const std::filesystem::path& file);
    // A name beside target for the temporary file, different at every call.
    static std::filesystem::path temporaryName(const std::filesystem::path& target);
    void closeTemporary() noexcept;

    // The open temporary file: a descriptor, or a Windows handle; -1 for none
    // (which is also Windows' INVALID_HANDLE_VALUE).
    std::intptr_t m_temporary = -1;
};

// A file name as the user gives it, in UTF-8 (a command-line argument, a name
// from a file dialog), as the path the system opens: on Windows every
// character reaches the wide file calls; elsewhere the bytes are the name, so
// a name that is not valid UTF-8 still reaches its file.
std::filesystem::path pathFromUtf8(std::string_view name);

// A path as a message shows it to the user: UTF-8 whatever the system's
// narrow encoding (on Windows path::string() would throw for a name outside
// it), with the system's own separators throughout, however the path was
// put together ("C:/Users/..." from Qt or a command line, joined with "\").
std::string displayedPath(const std::filesystem::path& path);

} // namespace velmora

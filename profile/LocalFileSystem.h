// The profile file operations on the computer's own file system.
#pragma once

#include "profile/ProfileFileSystem.h"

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
    void closeTemporary() noexcept;

#ifdef _WIN32
    void* m_handle = nullptr; // HANDLE of the open temporary file
#else
    int m_fd = -1; // descriptor of the open temporary file
#endif
};

} // namespace velmora

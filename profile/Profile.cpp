#include "profile/Profile.h"

namespace velmora {

ProfileWriteError::ProfileWriteError(std::filesystem::path file, std::string reason)
    : std::runtime_error("Unable to write to " + file.string()), m_file(std::move(file)),
      m_reason(std::move(reason)) {}

ProfileEncodingError::ProfileEncodingError(std::string entryName, std::string character)
    : std::runtime_error(entryName + ": \"" + character + "\" cannot be stored in Windows-1251"),
      m_entryName(std::move(entryName)), m_character(std::move(character)) {}

ProfileReadError::ProfileReadError(std::filesystem::path file, std::string reason)
    : std::runtime_error("Unable to read " + file.string() + ": " + reason),
      m_file(std::move(file)), m_reason(std::move(reason)) {}

// Placeholders until the profile code lands.
void saveProfile(const std::filesystem::path& file, const TMappingTable&) {
    throw ProfileWriteError(std::filesystem::absolute(file), "not implemented");
}

void openProfile(const std::filesystem::path& file, TMappingTable&) {
    throw ProfileReadError(std::filesystem::absolute(file), "not implemented");
}

} // namespace velmora

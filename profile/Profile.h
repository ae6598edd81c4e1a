// Profile files: the 66 values of the table in section "Mappings" of an INI
// file in Windows-1251. Saving is all or nothing; opening changes nothing
// unless the file could be read.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/MappingTable.h"

namespace velmora {

// The file could not be written; the old file, if any, is unchanged.
// what() is "Unable to write to <full path>".
class ProfileWriteError : public std::runtime_error {
public:
    ProfileWriteError(std::filesystem::path file, std::string reason);
    const std::filesystem::path& file() const { return m_file; }
    // What the system said, for callers that show more than what().
    const std::string& reason() const { return m_reason; }

private:
    std::filesystem::path m_file;
    std::string m_reason;
};

// A value holds a character that Windows-1251 cannot store; nothing was
// written.
class ProfileEncodingError : public std::runtime_error {
public:
    ProfileEncodingError(std::string entryName, std::string character);
    const std::string& entryName() const { return m_entryName; }
    const std::string& character() const { return m_character; } // UTF-8

private:
    std::string m_entryName;
    std::string m_character;
};

// The file does not exist or could not be read; the table is unchanged.
class ProfileReadError : public std::runtime_error {
public:
    ProfileReadError(std::filesystem::path file, std::string reason);
    const std::filesystem::path& file() const { return m_file; }
    const std::string& reason() const { return m_reason; }

private:
    std::filesystem::path m_file;
    std::string m_reason;
};

// Writes the 66 values into the file, keeping every other line of an existing
// file as it is. Throws ProfileEncodingError or ProfileWriteError.
void saveProfile(const std::filesystem::path& file, const TMappingTable& table);

// Sets all 66 values from the file; a key the file lacks gives the empty
// value. Throws ProfileReadError, and then leaves the table unchanged.
void openProfile(const std::filesystem::path& file, TMappingTable& table);

} // namespace velmora

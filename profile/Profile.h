// Profile files: the 66 values of the table in section "Mappings" of an INI
// file in Windows-1251, or in UTF-8 with a byte order mark when a value needs
// a character that Windows-1251 lacks. Saving is all or nothing; opening
// changes nothing unless the file could be read.
#pragma once

#include "core/table/MappingTable.h"
#include "profile/ProfileFileSystem.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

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

// A value holds what no profile can store: a line break or NUL, which would
// break the file's lines, or bytes that are not UTF-8 text; nothing was
// written. character() is that character as UTF-8 (the offending bytes when
// the value is not valid UTF-8).
class ProfileEncodingError : public std::runtime_error {
public:
    ProfileEncodingError(std::string entryName, std::string character);
    const std::string& entryName() const { return m_entryName; }
    const std::string& character() const { return m_character; } // UTF-8

private:
    std::string m_entryName;
    std::string m_character;
};

// A value takes more bytes in the file than reading keeps
// (IniDocument::kMaxValueLength), so it would come back cut; nothing was
// written. bytes() is its length in the file's encoding.
class ProfileValueTooLongError : public std::runtime_error {
public:
    ProfileValueTooLongError(std::string entryName, std::size_t bytes);
    const std::string& entryName() const { return m_entryName; }
    std::size_t bytes() const { return m_bytes; }

private:
    std::string m_entryName;
    std::size_t m_bytes;
};

// Whether a value can be saved at all: at most IniDocument::kMaxValueLength
// bytes in a Windows-1251 file (a byte a character) when it fits one, or in
// a UTF-8 file. A value that fits only Windows-1251 is refused on saving when
// another value makes the file UTF-8 and it is longer there.
bool valueFitsProfile(std::string_view value);

// How a character that cannot be stored or written reads in an error text:
// "\"ž\" (U+017E)", "U+000A" for a control character, "bytes 0xE2 0x82" for
// bytes that are not UTF-8, which would otherwise be invisible or garble it.
std::string describeCharacter(const std::string& character);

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

// The file holds none of the 66 keys in a section "Mappings": it is no
// profile (another program's settings, say), and opening it would empty every
// value. The table is unchanged.
class NotAProfileError : public ProfileReadError {
public:
    explicit NotAProfileError(std::filesystem::path file);
};

// Writes the 66 values into section "Mappings" of the file, keeping every
// other line of an existing file: the new file is composed in memory, written
// beside the target and renamed over it, so a failure leaves the old file as
// it was. The values are written in Windows-1251 while all of them fit it,
// and every other byte stays. A file that starts with a UTF-8 byte order mark
// keeps the mark and gets UTF-8 values, so that it stays in one encoding; and
// when a value holds a character that Windows-1251 lacks (š, ž, ŭ, ʹ...), the
// whole file becomes such a file: the mark, then its other lines with the same
// text in UTF-8. A value that reading would change (blanks at an end, enclosing
// quotation marks) is written in double quotes, so that every value reads back
// exactly. Throws ProfileEncodingError (before touching the disk),
// ProfileValueTooLongError (before writing) or ProfileWriteError.
void saveProfile(const std::filesystem::path& file, const TMappingTable& table);
void saveProfile(const std::filesystem::path& file, const TMappingTable& table,
                 ProfileFileSystem& fileSystem);

// Sets all 66 values from section "Mappings" of the file; a key the file
// lacks gives the empty value, but a file with none of them is refused
// (NotAProfileError). Values are Windows-1251, or UTF-8 in a file that starts
// with a UTF-8 byte order mark (a value that is not valid UTF-8 there is read
// as Windows-1251). Throws ProfileReadError, and then leaves the table
// unchanged.
void openProfile(const std::filesystem::path& file, TMappingTable& table);
void openProfile(const std::filesystem::path& file, TMappingTable& table,
                 ProfileFileSystem& fileSystem);

} // namespace velmora

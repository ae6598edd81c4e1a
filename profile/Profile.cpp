/*
 * Saves a mapping table as a section of an INI file and loads it back, with the disk reached
 * through a ProfileFileSystem. Saving encodes every value first, then reads the existing file,
 * composes the new one in memory and calls createTemporary, write, flush and rename in that order.
 * Opening collects and decodes all values in a separate array before the first one goes into the
 * table. In both directions the document's byte order mark decides between UTF-8 and Windows-1251.
 */
#include "profile/Profile.h"

#include "core/kernels/Scans.h"
#include "core/text/Cp1251.h"
#include "core/text/Utf8.h"
#include "profile/IniDocument.h"
#include "profile/LocalFileSystem.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <system_error>
#include <vector>

namespace velmora {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSection = "Mappings";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

} // namespace

std::string describeCharacter(const std::string& character) {
    char code[32];
    const std::optional<char32_t> value = utf8::singleCodePoint(character);
    if (!value) {
        std::string bytes = "bytes";
        for (const char c : character) {
            // Without the cast a signed char such as 0xE2 would be widened to a negative int and
            // print as 0xFFFFFFE2.
            std::snprintf(code, sizeof code, " 0x%02X", static_cast<unsigned char>(c));
            bytes += code;
        }
        return bytes;
    }
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*value));
    // Control characters, DEL among them, appear by code alone; inside quotes they would be
    // invisible or break the message's line.
    if (*value < 0x20 || *value == 0x7F) {
        return code;
    }
    return "\"" + character + "\" (" + code + ")";
}

namespace {

// Makes a relative name absolute against the current folder; when that fails, the name is used as
// given, so this step raises no error of its own.
fs::path fullPath(const fs::path& file) {
    std::error_code error;
    fs::path full = fs::absolute(file, error);
    return error ? file : full;
}

// Saving through a symbolic link replaces the file it points to and keeps
// the link, as writing the file in place would.
fs::path resolveLink(const fs::path& file) {
    std::error_code error;
    // symlink_status looks at the link itself, where status would follow it and never report a
    // link.
    if (!fs::is_symlink(fs::symlink_status(file, error))) {
        return file;
    }
    fs::path resolved = fs::canonical(file, error);
    return error ? file : resolved;
}

// The value's bytes in a Windows-1251 file, or nullopt when Windows-1251
// lacks one of its characters and the file must be UTF-8. Throws
// ProfileEncodingError for what no profile can hold.
std::optional<std::string> encodeValue(const TMapping& entry) {
    // A line break would end the key's line early and could start a new
    // section; NUL would cut the value on reading.
    const std::size_t control = entry.Value.find_first_of(std::string_view("\r\n\0", 3));
    if (control != std::string::npos) {
        throw ProfileEncodingError(entry.Name, std::string(1, entry.Value[control]));
    }
    // Bytes that are not text would not read back the same from either kind
    // of file.
    const std::size_t valid = utf8::validPrefixLength(entry.Value);
    if (valid != entry.Value.size()) {
        std::string invalid;
        // Called for what it leaves in invalid, not for its result. The text starts at the first
        // bad byte, so a valid character before it that Windows-1251 lacks cannot be reported in
        // its place.
        utf8ToCp1251(std::string_view(entry.Value).substr(valid), &invalid);
        throw ProfileEncodingError(entry.Name, invalid);
    }
    return utf8ToCp1251(entry.Value);
}

// An incomplete character at the end of a value that the 2047-byte cut
// split.
bool isCutCharacter(std::string_view tail) {
    const unsigned char* const p = utf8::bytesOf(tail);
    return !tail.empty() && utf8::sequenceLength(p, p + tail.size()) == utf8::kCutShort;
}

// In a UTF-8 file valid text is returned as it is. A value of exactly 2047 bytes whose last
// character is incomplete loses just that character: ending in 0xE2 0x82, it comes back with 2045
// bytes. Any other invalid value is taken as Windows-1251 from its first byte, not only from the
// bad one.
std::string decodeValue(std::string_view bytes, bool utf8File) {
    if (utf8File) {
        const std::size_t valid = utf8::validPrefixLength(bytes);
        if (valid == bytes.size()) {
            return std::string(bytes);
        }
        if (bytes.size() == IniDocument::kMaxValueLength && isCutCharacter(bytes.substr(valid))) {
            return std::string(bytes.substr(0, valid));
        }
    }
    return cp1251ToUtf8(bytes);
}

} // namespace

// The base class is initialized before the members, so displayedPath still sees file before it is
// moved from. The reason stays out of what().
ProfileWriteError::ProfileWriteError(std::filesystem::path file, std::string reason)
    : std::runtime_error("Unable to write to " + displayedPath(file)), m_file(std::move(file)),
      m_reason(std::move(reason)) {}

// The hint follows from the character: encodeValue refuses a single valid code point only for
// being CR, LF or NUL, while anything else is broken UTF-8.
ProfileEncodingError::ProfileEncodingError(std::string entryName, std::string character)
    : std::runtime_error(entryName + ": " + describeCharacter(character) +
                         " cannot be stored in a profile file (Windows-1251, or UTF-8 when a "
                         "value needs it): " +
                         (utf8::singleCodePoint(character) ? "a value is one line without NUL"
                                                           : "a value is UTF-8 text")),
      m_entryName(std::move(entryName)), m_character(std::move(character)) {}

ProfileValueTooLongError::ProfileValueTooLongError(std::string entryName, std::size_t bytes)
    : std::runtime_error(entryName + ": the value takes " + std::to_string(bytes) +
                         " bytes in the profile file, more than the " +
                         std::to_string(IniDocument::kMaxValueLength) + " that reading keeps"),
      m_entryName(std::move(entryName)), m_bytes(bytes) {}

// Windows-1251 never takes more bytes than UTF-8, so a value short enough in UTF-8 needs no
// conversion. 1,500 Cyrillic letters are 3,000 bytes in UTF-8 but 1,500 in Windows-1251, and fit;
// 1,500 times "ž" has no Windows-1251 form, and does not.
bool valueFitsProfile(std::string_view value) {
    if (value.size() <= IniDocument::kMaxValueLength) {
        return true;
    }
    const std::optional<std::string> windows1251 = utf8ToCp1251(value);
    return windows1251 && windows1251->size() <= IniDocument::kMaxValueLength;
}

NotAProfileError::NotAProfileError(std::filesystem::path file)
    : ProfileReadError(std::move(file), "not a profile: none of the 66 keys (Edit1Caps to "
                                        "Edit33Small) in a section [Mappings]") {}

// Unlike in ProfileWriteError, the reason is part of what(), so NotAProfileError's explanation
// reaches the message too.
ProfileReadError::ProfileReadError(std::filesystem::path file, std::string reason)
    : std::runtime_error("Unable to read " + displayedPath(file) + ": " + reason),
      m_file(std::move(file)), m_reason(std::move(reason)) {}

void saveProfile(const fs::path& file, const TMappingTable& table) {
    LocalFileSystem fileSystem;
    saveProfile(file, table, fileSystem);
}

void saveProfile(const fs::path& file, const TMappingTable& table, ProfileFileSystem& fileSystem) {
    std::array<std::optional<std::string>, TMappingTable::kSize> encoded;
    bool needsUtf8 = false;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Runs outside the try block, so ProfileEncodingError reaches the caller as it is instead
        // of becoming a ProfileWriteError. An empty optional marks a value that needs UTF-8.
        encoded[i] = encodeValue(table[i]);
        needsUtf8 = needsUtf8 || !encoded[i];
    }

    const fs::path target = fullPath(file);
    // Tests file rather than target, since making an empty name absolute may yield the current
    // folder.
    if (file.empty()) {
        throw ProfileWriteError(target, "no file name");
    }
    // The files are handled at destination, while errors name target, the path the caller asked
    // for.
    const fs::path destination = resolveLink(target);
    // Declared outside the try block for the handler to see; it stays empty until createTemporary
    // returns, so an earlier failure leaves nothing to remove.
    std::optional<fs::path> temporary;
    try {
        std::optional<std::string> existing = fileSystem.readExisting(destination);
        IniDocument document(existing ? std::move(*existing) : std::string());
        if (needsUtf8 && !document.hasUtf8Bom()) {
            // One encoding for the whole file, so that an editor shows its
            // other lines as they were.
            document = IniDocument(std::string(kUtf8Bom) + cp1251ToUtf8(document.bytes()));
        }
        // Asked after the possible conversion, so it is true whenever needsUtf8 is. That is why
        // *encoded[i] below is read only when every value has a Windows-1251 form.
        const bool utf8File = document.hasUtf8Bom();
        std::vector<IniDocument::Entry> entries;
        entries.reserve(table.size());
        std::vector<std::string> written;
        written.reserve(table.size());
        for (std::size_t i = 0; i < table.size(); ++i) {
            const std::string& value = utf8File ? table[i].Value : *encoded[i];
            // Measured in the file's encoding and before valueToWrite may add quotes. 1,100
            // Cyrillic letters pass in a Windows-1251 file with 1,100 bytes but are refused in a
            // UTF-8 one, where they take 2,200.
            if (value.size() > IniDocument::kMaxValueLength) {
                throw ProfileValueTooLongError(table[i].Name, value.size());
            }
            written.push_back(IniDocument::valueToWrite(value));
        }
        // Starts once written is complete, so that no string moves any more while an entry may
        // refer to it.
        for (std::size_t i = 0; i < table.size(); ++i) {
            entries.push_back({table[i].Name, written[i]});
        }
        document.writeStrings(kSection, entries);

        temporary = fileSystem.createTemporary(destination);
        fileSystem.write(*temporary, document.bytes());
        // Must come before the rename: otherwise a crash could leave the target's name on a file
        // whose bytes never reached the disk.
        fileSystem.flush(*temporary);
        fileSystem.rename(*temporary, destination);
    } catch (const ProfileValueTooLongError&) {
        throw; // refused before anything was written
    } catch (const std::exception& failure) {
        // Covers a failed rename as well, when the file is already closed but still lies beside
        // the target.
        if (temporary) {
            fileSystem.removeTemporary(*temporary);
        }
        throw ProfileWriteError(target, failure.what());
    }
}

void openProfile(const fs::path& file, TMappingTable& table) {
    LocalFileSystem fileSystem;
    openProfile(file, table, fileSystem);
}

void openProfile(const fs::path& file, TMappingTable& table, ProfileFileSystem& fileSystem) {
    const fs::path target = fullPath(file);
    if (file.empty()) {
        throw ProfileReadError(target, "no file name");
    }
    std::optional<std::string> bytes;
    try {
        // No resolveLink is needed here, because reading through a symbolic link reaches the file
        // it points to.
        bytes = fileSystem.readExisting(target);
    } catch (const std::exception& failure) {
        throw ProfileReadError(target, failure.what());
    }
    // For saving, a missing file means an empty document; here there is nothing to load, so it is
    // an error.
    if (!bytes) {
        throw ProfileReadError(target, "the file does not exist");
    }

    const IniDocument document(std::move(*bytes));
    // Names go in table order, so values[i] below belongs to table[i].
    std::vector<std::string_view> names;
    names.reserve(table.size());
    for (const TMapping& entry : table) {
        names.push_back(entry.Name);
    }
    const auto values = document.readStrings(kSection, names);
    // Asks whether a key was found, not whether it holds text: one key with an empty value is
    // enough to make the file a profile.
    if (std::none_of(values.begin(), values.end(),
                     [](const auto& value) { return value.has_value(); })) {
        throw NotAProfileError(target);
    }
    // Starts as empty strings, so a key the file lacks clears its entry instead of keeping the old
    // value.
    std::array<std::string, TMappingTable::kSize> decoded;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (values[i]) {
            decoded[i] = decodeValue(*values[i], document.hasUtf8Bom());
        }
    }
    // Only now that nothing can fail does the table change.
    for (std::size_t i = 0; i < table.size(); ++i) {
        table.setValue(i, std::move(decoded[i]));
    }
}

} // namespace velmora

// An INI file held in memory as its bytes, read and updated by the rules of
// the Windows profile functions. Names compare without regard to ASCII case.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

class IniDocument {
public:
    explicit IniDocument(std::string bytes = {}) : m_bytes(std::move(bytes)) {}

    // The text after the first "=" of the key's first line in the section's
    // first occurrence, trimmed of blanks, one pair of enclosing quotation
    // marks removed, cut to 2047 bytes; fallback when there is no such key.
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;

    // Replaces the key's line in place, or appends the key at the end of its
    // section, or appends the section at the end; every other byte stays.
    void writeString(std::string_view section, std::string_view key, std::string_view value);

    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

} // namespace velmora

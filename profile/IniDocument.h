// An INI file held in memory as its bytes, read and updated by the profile
// rules: names compare without regard to ASCII case, a value reads trimmed
// and cut, and a write changes a key's line or adds one, keeping every other
// byte.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Lines end in CR LF, LF or a lone CR. A line whose first non-blank byte is
// "[" and that holds a "]" starts a section, named by the blank-trimmed text
// between the two. A line holding "=" is a key line (unless its first
// non-blank byte is ";", a comment), named by the blank-trimmed text before
// the first "=". Only the first section of a name and, in it, the first line
// of a key count. A UTF-8 byte order mark at the very start is skipped (and
// kept when writing), so that the first line can still be a section header.
class IniDocument {
public:
    // The most bytes of a value that reading keeps; the rest of a longer one
    // is cut off.
    static constexpr std::size_t kMaxValueLength = 2047;

    struct Entry {
        std::string_view key;
        std::string_view value;
    };

    explicit IniDocument(std::string bytes = {}) : m_bytes(std::move(bytes)) {}

    // The values of keys in one pass over the document: element i is the
    // value of keys[i], or nullopt when the section lacks that key. A value
    // is the text after the first "=" of the key's line, trimmed of blanks,
    // one pair of enclosing matching quotation marks (single or double)
    // removed, cut at a NUL byte and to kMaxValueLength bytes.
    std::vector<std::optional<std::string>>
    readStrings(std::string_view section, std::span<const std::string_view> keys) const;

    // For each entry in order, in one pass: replaces the key's line in place
    // (keeping its line end), or adds "key=value" after the last non-blank
    // line of the section, or appends the section at the end of the
    // document; every other byte stays. Values are written verbatim: none may
    // hold a line break.
    void writeStrings(std::string_view section, std::span<const Entry> entries);

    // What to write for a value so that readStrings gives it back exactly:
    // the value itself, or the value in double quotes where reading would
    // change it (blanks at either end, one pair of enclosing quotation marks,
    // a value of quotation marks only). Any INI reader that removes enclosing
    // quotes reads it the same. The value holds no line break or NUL and at
    // most kMaxValueLength bytes; longer ones cannot come back whole.
    static std::string valueToWrite(std::string_view value);

    bool hasUtf8Bom() const;

    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

} // namespace velmora

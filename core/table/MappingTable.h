// The transliteration table: 66 mappings from Bulgarian Cyrillic letters and
// letter combinations to Latin text, in application order (the order in which
// the engine applies them and the profile code writes and reads them).
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace velmora {

// One entry. All three texts are UTF-8. Name is also the entry's profile key;
// Key is fixed when the table is built; Value is the user's to edit.
struct TMapping {
    std::string Name;
    std::string Key;
    std::string Value;

    friend bool operator==(const TMapping&, const TMapping&) = default;
};

class TMappingTable {
public:
    static constexpr std::size_t kSize = 66;
    using Entries = std::array<TMapping, kSize>;

    // A table holding the built-in defaults.
    TMappingTable();

    std::size_t size() const { return kSize; }
    const TMapping& operator[](std::size_t index) const { return m_entries[index]; }
    const TMapping& at(std::size_t index) const { return m_entries.at(index); }
    void setValue(std::size_t index, std::string value) {
        m_entries.at(index).Value = std::move(value);
    }

    Entries::const_iterator begin() const { return m_entries.begin(); }
    Entries::const_iterator end() const { return m_entries.end(); }

    friend bool operator==(const TMappingTable&, const TMappingTable&) = default;

private:
    Entries m_entries;
};

} // namespace velmora

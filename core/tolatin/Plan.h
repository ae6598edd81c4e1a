// A table compiled into stages (see "How it gets its speed" in
// core/tolatin/CyrillicToLatin.h): each run of consecutive one-letter entries
// composed into one substitution, each two-letter entry a replace-all or
// dropped where the stages before it leave none of its letters. A plan runs
// its stages on text that is read as the table reads it already (letters
// and marks composed, other letters taken for what they are converted as).
#pragma once

#include "core/table/KeyRange.h"
#include "core/table/MappingTable.h"
#include "core/tolatin/Substitution.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velmora {

class Plan {
public:
    // What each character of the key range is taken for before the table;
    // the first substitution starts from it.
    using Start = SubstitutionBuilder::Images;

    Plan(const TMappingTable& table, Start start);

    // Appends the conversion of text (any text, lines and line ends
    // included) to out.
    void convert(std::string_view text, std::string& out) const;

    // No stage looks at more than one character at a time: no replacement
    // (two-letter key) can occur.
    bool perCharacter() const { return m_perCharacter; }
    // Whether a character is a letter of some key: any other character splits
    // the text into parts that convert independently.
    bool isKeyChar(char32_t c) const { return inKeyRange(c) && m_keyChars[c - kKeyRangeFirst]; }
    // The substitution when it is the plan's only stage.
    const Substitution* onlySubstitution() const {
        return m_stages.size() == 1 ? std::get_if<Substitution>(&m_stages.front()) : nullptr;
    }
    // The room to reserve for converting n bytes (see CyrillicToLatin::outputSizeHint).
    std::size_t sizeHint(std::size_t n) const;

private:
    // An entry kept as a literal replace-all: a two-letter key.
    struct Replacement {
        std::string key;
        std::string value;
        std::u32string key32;
        std::u32string value32;
    };
    using Stage = std::variant<Substitution, Replacement>;

    void convertValid(std::string_view text, std::string& out, std::string (&buffers)[2]) const;
    void convertCodePoints(std::string_view text, std::string& out) const;

    // Never empty: the table begins with one-letter entries, so the first
    // stage is a substitution.
    std::vector<Stage> m_stages;
    bool m_perCharacter = true;
    // Some value holds bytes that are not valid UTF-8, and a later stage could
    // read them together with their neighbours: convert on code points.
    bool m_escapedValues = false;
    KeyRangeSet m_keyChars;
};

} // namespace velmora

// The official rules of the engine (see Rules::Official in
// core/tolatin/CyrillicToLatin.h): the word model, the capitals, and the compiled
// form a CyrillicToLatin holds.
#pragma once

#include "core/kernels/UnitTable.h"
#include "core/table/MappingTable.h"
#include "core/tolatin/Plan.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace velmora {

namespace kernels {
struct Kernel;
}

namespace official {

// The capital that an all-capital word writes for a small Latin letter; any
// other character as it is.
char32_t capitalOf(char32_t c);

// A value with its small Latin letters as capitals; bytes that are not UTF-8
// stay as they are.
std::string withCapitals(std::string_view value);

} // namespace official

class OfficialPlan {
public:
    // The plain plan is the table's own; iso9 as the table's letters are
    // taken (see OtherLetters).
    OfficialPlan(std::shared_ptr<const Plan> plain, const TMappingTable& table, bool iso9);

    // Appends the conversion of a text whose letters and marks are composed
    // already; without mayHoldMarks, the text holds no combining mark.
    void convert(std::string_view text, std::string& out, bool mayHoldMarks) const;

    // The streaming cut of the rules: see CyrillicToLatin::safePrefix.
    static std::size_t safePrefix(std::string_view text);

    // The letters that the rules may take for others, by their places in the
    // key range: "я" and "Я" for "а" and "А", "ъ" and "Ъ" for "у" and "У".
    struct Taken {
        std::size_t letter;
        std::size_t as;
    };
    static const std::array<Taken, 4> kTakenLetters;

private:
    void convertFast(std::string_view text, std::string& out) const;
    char* convertBlock(const kernels::Kernel& kernel, const unsigned char* p,
                       const unsigned char* end, char* w) const;
    char* convertWords(const unsigned char* p, const unsigned char* end, char* w) const;
    void convertByWords(std::string_view text, std::string& out) const;

    // Two plans of the table: as it is, and with every value written in
    // capitals, for the all-capital words. A value's capitals are those of its
    // conversion: capitals change no key (keys are Cyrillic), so every value
    // that takes part comes out the same, only in capitals; and no capital
    // changes a character's length in UTF-8.
    std::shared_ptr<const Plan> m_plain;
    Plan m_capitals;
    // ISO 9 letters beyond U+047F are no letters of words: the gaps between
    // words need converting too.
    bool m_iso9 = false;

    // Where both convert character by character and every image is at most
    // seven bytes, the fast path writes a key character by one 8-byte store:
    // its image, with the length in the last byte (core/kernels/UnitTable.h).
    // The plain images make a whole unit table, for the kernels; the capitals
    // are indexed by the character's place in U+0400..U+047F.
    bool m_fast = false;
    kernels::UnitTable m_plainUnits;
    std::array<std::uint64_t, kKeyRangeSize> m_capitalUnits{};
};

} // namespace velmora

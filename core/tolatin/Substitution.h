// The engine's substitution stage. A replace-all of a one-character key is a
// substitution of single characters, and such substitutions compose: a run of
// consecutive one-character entries folds into one table that gives, for each
// key character, its image after all the run's entries, so that the run costs
// one pass over the text. SubstitutionBuilder composes the run; the
// Substitution it builds is immutable and ready to apply.
#pragma once

#include "core/kernels/UnitTable.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

class Substitution {
public:
    // Applies the substitution to any text. Bytes that are not part of a key
    // character are copied, and escaped bytes (see core/text/Utf8.h) match
    // nothing, so bytes that are not valid UTF-8 pass unchanged.
    void apply(std::string_view text, std::string& out) const;
    void apply(std::u32string_view text, std::u32string& out) const;

    // The room in out that apply on n bytes needs when every image is short
    // (fixed-size stores included); an estimate otherwise.
    std::size_t outputBound(std::size_t n) const;

    // The length in bytes of the image of the key character at place index
    // of the key range.
    std::size_t imageLength(std::size_t index) const;

    // Some value of the run holds an escaped byte.
    bool holdsEscapedBytes() const { return m_holdsEscapedBytes; }

    // When every image is short, the fast pass writes every unit of text
    // from this table (see core/kernels/UnitTable.h), by the kernel the
    // processor runs best (core/kernels/Kernels.h).
    const kernels::UnitTable* unitTable() const { return m_allShort ? &m_table : nullptr; }

private:
    friend class SubstitutionBuilder;
    using Entries = std::vector<std::pair<char32_t, std::u32string>>;
    using Images = std::array<std::u32string, kKeyRangeSize>;

    Substitution(Entries entries, Images start, Images images, KeyRangeSet deferred);

    std::u32string expand(char32_t c) const;
    void applyShort(std::string_view text, std::string& out) const;
    void applyGeneral(std::string_view text, std::string& out) const;

    // The run's entries and what each character is taken for before them,
    // for expanding a character whose image is too long.
    Entries m_entries;
    Images m_start;
    Images m_images;
    // The characters whose image was too long to keep.
    KeyRangeSet m_deferred;
    bool m_holdsEscapedBytes = false;

    // The images in UTF-8; when every image is short, also the unit table of
    // the fast pass, and the largest length.
    std::array<std::string, kKeyRangeSize> m_bytes;
    bool m_allShort = false;
    kernels::UnitTable m_table;
    std::size_t m_longest = 0;
};

// Composes a run of one-character entries, in application order.
class SubstitutionBuilder {
public:
    // Each character stands for itself before the run.
    SubstitutionBuilder();
    // Each character stands for start[its index] before the run, the text
    // that a letter is taken for before the table.
    using Images = std::array<std::u32string, kKeyRangeSize>;
    explicit SubstitutionBuilder(Images start);

    bool empty() const { return m_entries.empty(); }
    void add(char32_t key, const std::u32string& value);

    // Which characters of the key range cannot occur after the run, given
    // those that cannot occur before it.
    KeyRangeSet cannotOccurAfter(const KeyRangeSet& cannotOccurBefore) const;

    Substitution build() &&;

private:
    Substitution::Entries m_entries;
    Substitution::Images m_start;
    Substitution::Images m_images;
    KeyRangeSet m_deferred;
};

} // namespace velmora

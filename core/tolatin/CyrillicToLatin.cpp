#include "core/tolatin/CyrillicToLatin.h"

#include "core/kernels/UnitTable.h"
#include "core/table/TableGrowth.h"
#include "core/text/Utf8.h"
#include "core/tolatin/MarkComposition.h"
#include "core/tolatin/OfficialRules.h"
#include "core/tolatin/OtherLetters.h"
#include "core/tolatin/Plan.h"

#include <algorithm>
#include <array>

namespace velmora {

// The growth is checked before compiling: the substitution images of a table
// past the limit could take more memory than any text.
CyrillicToLatin::CyrillicToLatin(const TMappingTable& table, Rules rules, OtherLetters otherLetters)
    : m_characterGrowth(checkGrowth(table).bytes),
      m_plan(std::make_shared<const Plan>(
          table, cyrillic::keyRangeAsTaken(otherLetters == OtherLetters::Iso9))),
      m_iso9(otherLetters == OtherLetters::Iso9) {
    if (rules == Rules::Official) {
        m_official = std::make_shared<const OfficialPlan>(m_plan, table, m_iso9);
    }
}

std::string CyrillicToLatin::convert(std::string_view text) const {
    std::string out;
    convertAppend(text, out);
    return out;
}

void CyrillicToLatin::convertAppend(std::string_view text, std::string& out) const {
    if (cyrillic::mayCompose(text)) {
        std::string composed;
        composed.reserve(text.size());
        cyrillic::appendComposed(text, composed);
        convertComposed(composed, out);
        return;
    }
    convertComposed(text, out, false);
}

void CyrillicToLatin::convertComposed(std::string_view text, std::string& out,
                                      bool mayHoldMarks) const {
    if (m_official) {
        m_official->convert(text, out, mayHoldMarks);
    } else if (m_iso9 && cyrillic::mayHoldLettersBeyondKeys(text)) {
        std::string taken;
        cyrillic::appendIso9BeyondKeys(text, taken);
        m_plan->convert(taken, out);
    } else {
        m_plan->convert(text, out);
    }
}

std::size_t CyrillicToLatin::inputBytesFor(std::size_t outputBytes, std::size_t growth) {
    // A character of the key range takes two bytes; anything else becomes
    // at most as long as it is.
    return outputBytes / std::max<std::size_t>((growth + 1) / 2, 1);
}

namespace {

// How often each key character occurs in a text, and how many of its bytes
// are no part of one: character by character, the images of the first and
// only substitution say the output's size.
struct KeyCharCounts {
    std::array<std::size_t, kKeyRangeSize> keys{};
    std::size_t otherBytes = 0;
};

KeyCharCounts countKeyChars(std::string_view text) {
    KeyCharCounts counts;
    const unsigned char* p = utf8::bytesOf(text);
    const unsigned char* const end = p + text.size();
    while (p < end) {
        if (end - p >= 8 && kernels::allAscii(kernels::load8(p))) {
            counts.otherBytes += 8;
            p += 8;
        } else if (kernels::isKeyCharAt(p, end)) {
            ++counts.keys[kernels::keyIndexAt(p)];
            p += 2;
        } else {
            ++counts.otherBytes;
            ++p;
        }
    }
    return counts;
}

} // namespace

std::size_t CyrillicToLatin::outputSize(std::string_view text) const {
    if (!m_plan->perCharacter()) {
        std::string out;
        out.reserve(outputSizeHint(text.size()));
        convertAppend(text, out);
        return out.size();
    }
    std::string composed;
    if (cyrillic::mayCompose(text)) {
        composed.reserve(text.size());
        cyrillic::appendComposed(text, composed);
        text = composed;
    }
    // With no letter combination, the table is one substitution.
    const Substitution& substitution = *m_plan->onlySubstitution();
    const KeyCharCounts counts = countKeyChars(text);
    std::array<std::size_t, kKeyRangeSize> lengths{};
    for (std::size_t i = 0; i < kKeyRangeSize; ++i) {
        if (counts.keys[i] != 0) {
            lengths[i] = substitution.imageLength(i);
        }
    }
    if (m_official) {
        // All-capital words write their values in capitals, which are no
        // longer; only the letters taken for others may change the length.
        for (const OfficialPlan::Taken& taken : OfficialPlan::kTakenLetters) {
            if (counts.keys[taken.letter] != 0) {
                lengths[taken.letter] =
                    std::max(lengths[taken.letter], substitution.imageLength(taken.as));
            }
        }
    }
    std::size_t size = counts.otherBytes;
    for (std::size_t i = 0; i < kKeyRangeSize; ++i) {
        size += counts.keys[i] * lengths[i];
    }
    if (m_iso9 && cyrillic::mayHoldLettersBeyondKeys(text)) {
        size += cyrillic::iso9GrowthBeyondKeys(text);
    }
    return size;
}

bool CyrillicToLatin::convertsPerCharacter() const {
    return m_plan->perCharacter();
}

std::size_t CyrillicToLatin::outputSizeHint(std::size_t inputSize) const {
    return m_plan->sizeHint(inputSize);
}

namespace {

// The cut for the table alone (see CyrillicToLatin::safePrefix).
std::size_t tableSafePrefix(const Plan& plan, std::string_view text) {
    const unsigned char* const begin = utf8::bytesOf(text);
    const unsigned char* const end = begin + text.size();
    const std::size_t size = text.size();
    using utf8::isContinuation;

    if (plan.perCharacter()) {
        // Any boundary between whole units will do: only a sequence that the
        // end of the chunk cuts short must wait for its remaining bytes.
        for (std::size_t back = 1; back <= std::min<std::size_t>(3, size); ++back) {
            const unsigned char* p = end - back;
            if (!isContinuation(*p)) {
                return utf8::sequenceLength(p, end) == utf8::kCutShort ? size - back : size;
            }
        }
        return size;
    }

    // Otherwise cut before the last unit that cannot take part in a match: an
    // opaque byte or a character that no key holds.
    for (const unsigned char* p = end; p > begin;) {
        const utf8::Unit unit = utf8::unitAt(begin, p - 1, end);
        p = unit.start;
        if (unit.length == 0 ||
            (unit.length > 0 && !plan.isKeyChar(utf8::decode(unit.start, unit.length)))) {
            return std::size_t(p - begin);
        }
    }
    return 0;
}

} // namespace

std::size_t CyrillicToLatin::safePrefix(std::string_view text) const {
    const auto cutIn = [this](std::string_view prefix) {
        return m_official ? OfficialPlan::safePrefix(prefix) : tableSafePrefix(*m_plan, prefix);
    };
    std::size_t cut = cutIn(text);
    for (;;) {
        const std::size_t kept = cyrillic::compositionSafeCut(text, cut);
        if (kept == cut) {
            return cut;
        }
        cut = cutIn(text.substr(0, kept));
    }
}

} // namespace velmora

#include "core/Engine.h"

#include "core/CyrillicLetters.h"
#include "core/KeySearch.h"
#include "core/OfficialRules.h"
#include "core/Substitution.h"
#include "core/TableGrowth.h"
#include "core/Utf8.h"

#include <algorithm>
#include <array>
#include <variant>

namespace velmora {

namespace {

// The keys this engine is built for: the first 60 entries have a key of one
// character, the last six one of two, and every key character lies in the key
// range (see core/Substitution.h). Keys are fixed when a table is built, and a
// test pins this; the compile step below relies on it and does not handle
// other keys.
//
// Bytes that are not valid UTF-8 are opaque units that match nothing. The
// compile step works on code points, with such a byte escaped (see
// core/Utf8.h) so that it can never merge with its neighbours into a
// character; at run time the same holds by converting the valid runs of the
// text one by one (see Plan::convert).

// The room reserved beyond the estimate of a conversion's size.
constexpr std::size_t kHintSlack = 16;

// The input bytes converted at a time when a table has several stages.
constexpr std::size_t kPiece = 32 * 1024;

// An entry kept as a literal replace-all: a two-letter key.
struct Replacement {
    std::string key;
    std::string value;
    std::u32string key32;
    std::u32string value32;
};

using Stage = std::variant<Substitution, Replacement>;

// What each character of the key range is taken for before the table; with
// capitals, the ISO 9 letters are capitals.
SubstitutionBuilder::Images startImages(OtherLetters otherLetters, bool capitals) {
    SubstitutionBuilder::Images start;
    for (std::size_t i = 0; i < kKeyRangeSize; ++i) {
        const char32_t c = kKeyRangeFirst + char32_t(i);
        const std::u32string_view taken = cyrillic::takenAs(c, otherLetters == OtherLetters::Iso9);
        start[i] = taken.empty() ? std::u32string(1, c) : std::u32string(taken);
        if (capitals) {
            std::transform(start[i].begin(), start[i].end(), start[i].begin(), official::capitalOf);
        }
    }
    return start;
}

// Whether the text may hold a letter of U+0480..U+052F (lead byte 0xD2 to
// 0xD4), which only ISO 9 converts.
bool mayHoldLettersBeyondKeys(std::string_view text) {
    return cyrillic::holdsByteIn(text, 0xD2, 0xD4);
}

} // namespace

struct Converter::Plan {
    // Never empty: the table begins with one-letter entries, so the first
    // stage is a substitution.
    std::vector<Stage> stages;
    // No stage looks at more than one character at a time: no replacement
    // (two-letter key) can occur.
    bool perCharacter = true;
    // Some value holds bytes that are not valid UTF-8, and a later stage could
    // read them together with their neighbours: convert on code points.
    bool escapedValues = false;
    // The characters of all keys: any other character splits the text into
    // parts that convert independently.
    KeyRangeSet keyChars;
    // ISO 9 letters: those of the key range come in through the first
    // substitution, those beyond it by a pass of their own (in capitals for
    // the official rules' all-capital words).
    bool iso9 = false;
    bool capitals = false;

    bool isKeyChar(char32_t c) const { return inKeyRange(c) && keyChars[c - kKeyRangeFirst]; }

    const Substitution* onlySubstitution() const {
        return stages.size() == 1 ? std::get_if<Substitution>(&stages.front()) : nullptr;
    }

    std::size_t sizeHint(std::size_t n) const {
        if (const Substitution* substitution = onlySubstitution()) {
            return substitution->outputBound(n);
        }
        return n + n / 4 + kHintSlack;
    }

    std::size_t safePrefix(std::string_view text) const;
    void convert(std::string_view text, std::string& out) const;
    void convertStages(std::string_view text, std::string& out) const;
    void convertValid(std::string_view text, std::string& out, std::string (&buffers)[2]) const;
    void convertCodePoints(std::string_view text, std::string& out) const;
};

namespace {

std::shared_ptr<const Converter::Plan> compilePlan(const TMappingTable& table,
                                                   OtherLetters otherLetters, bool capitals) {
    auto plan = std::make_shared<Converter::Plan>();
    plan->iso9 = otherLetters == OtherLetters::Iso9;
    plan->capitals = capitals;
    // What a letter is taken for before the table holds for the text only:
    // the first run of one-letter entries starts from it.
    SubstitutionBuilder pending(startImages(otherLetters, capitals));
    // The characters of the key range that cannot occur before `pending`.
    KeyRangeSet cannotOccur;

    for (const auto& entry : table) {
        const std::u32string key = utf8::decodeEscaped(entry.Key);
        for (const char32_t c : key) {
            plan->keyChars.set(c - kKeyRangeFirst); // throws for a key outside the range
        }
        const std::u32string value = utf8::decodeEscaped(entry.Value);
        if (key.size() == 1) {
            pending.add(key.front(), value);
            continue;
        }
        // A two-letter key: a replace-all, dropped when its key cannot occur.
        const KeyRangeSet cannotOccurHere =
            pending.empty() ? cannotOccur : pending.cannotOccurAfter(cannotOccur);
        const bool canOccur = std::none_of(key.begin(), key.end(), [&](char32_t c) {
            return cannotOccurHere[c - kKeyRangeFirst];
        });
        if (!canOccur) {
            continue;
        }
        if (!pending.empty()) {
            plan->stages.emplace_back(std::move(pending).build());
            pending = SubstitutionBuilder();
        }
        cannotOccur = cannotOccurHere;
        for (const char32_t c : value) {
            if (inKeyRange(c)) {
                cannotOccur.reset(c - kKeyRangeFirst);
            }
        }
        plan->perCharacter = false;
        std::string keyBytes;
        std::string valueBytes;
        utf8::appendEscaped(key, keyBytes);
        utf8::appendEscaped(value, valueBytes);
        plan->stages.emplace_back(
            Replacement{std::move(keyBytes), std::move(valueBytes), key, value});
    }
    if (!pending.empty()) {
        plan->stages.emplace_back(std::move(pending).build());
    }

    bool escaped = false;
    for (const auto& stage : plan->stages) {
        if (const auto* substitution = std::get_if<Substitution>(&stage)) {
            escaped = escaped || substitution->holdsEscapedBytes();
        } else {
            const auto& value = std::get<Replacement>(stage).value32;
            escaped = escaped || std::any_of(value.begin(), value.end(), utf8::isEscapedByte);
        }
    }
    plan->escapedValues = escaped && plan->stages.size() > 1;
    return plan;
}

} // namespace

// The growth is checked before compiling: the substitution images of a table
// past the limit could take more memory than any text.
Converter::Converter(const TMappingTable& table, Rules rules, OtherLetters otherLetters)
    : m_characterGrowth(checkGrowth(table).bytes), m_plan(compilePlan(table, otherLetters, false)) {
    if (rules == Rules::Official) {
        m_official = OfficialPlan::compile(*this, table, otherLetters);
    }
}

Converter::Converter(const TMappingTable& table, OtherLetters otherLetters, Capitals)
    : m_plan(compilePlan(table, otherLetters, true)) {}

void Converter::Plan::convert(std::string_view text, std::string& out) const {
    if (iso9 && mayHoldLettersBeyondKeys(text)) {
        // ISO 9 letters beyond the key range, before the table: no key holds
        // their Latin letters.
        std::string taken;
        const std::u32string units = utf8::decodeEscaped(text);
        std::u32string latin;
        for (const char32_t c : units) {
            const std::u32string_view iso =
                c >= kKeyRangeFirst + kKeyRangeSize && cyrillic::isOutsideTable(c)
                    ? cyrillic::iso9(c)
                    : std::u32string_view();
            if (iso.empty()) {
                latin += c;
                continue;
            }
            for (const char32_t l : iso) {
                latin += capitals ? official::capitalOf(l) : l;
            }
        }
        utf8::appendEscaped(latin, taken);
        convertStages(taken, out);
        return;
    }
    convertStages(text, out);
}

void Converter::Plan::convertStages(std::string_view text, std::string& out) const {
    if (const Substitution* substitution = onlySubstitution()) {
        // Context-free: opaque bytes are copied wherever they stand.
        substitution->apply(text, out);
        return;
    }
    if (escapedValues) {
        convertCodePoints(text, out);
        return;
    }
    // Several stages: an opaque byte must not meet the bytes around it once
    // a deletion brought them together, so each valid run converts apart.
    // A long run converts in pieces cut after an ASCII byte (no key holds
    // one, so nothing matches across it), so that each stage's output is
    // still in cache when the next stage reads it, in buffers reused from
    // piece to piece.
    const unsigned char* const begin = utf8::bytesOf(text);
    const unsigned char* const end = begin + text.size();
    const unsigned char* p = begin;
    std::string buffers[2];
    while (p < end) {
        const unsigned char* const runStart = p;
        p = utf8::validRunEnd(p, end);
        for (const unsigned char* piece = runStart; piece < p;) {
            const unsigned char* cut =
                piece + std::min<std::size_t>(kPiece, std::size_t(p - piece));
            while (cut < p && cut[-1] >= 0x80) {
                ++cut;
            }
            convertValid(text.substr(std::size_t(piece - begin), std::size_t(cut - piece)), out,
                         buffers);
            piece = cut;
        }
        if (p < end) {
            // A byte cut short at the end of the text is opaque as well.
            out += char(*p++);
        }
    }
}

// All stages on a text in which every byte is valid UTF-8 and every value is
// too: then matching bytes is matching characters, and a deletion joins whole
// characters only.
void Converter::Plan::convertValid(std::string_view text, std::string& out,
                                   std::string (&buffers)[2]) const {
    std::string_view current = text;
    int filled = 0;
    for (const auto& stage : stages) {
        std::string& next = buffers[filled];
        next.clear();
        if (const auto* substitution = std::get_if<Substitution>(&stage)) {
            substitution->apply(current, next);
        } else {
            const auto& replacement = std::get<Replacement>(stage);
            if (findKey(current, replacement.key, 0) == current.npos) {
                continue; // nothing to copy
            }
            replaceAllAppend(current, replacement.key, replacement.value, next);
        }
        current = next;
        filled ^= 1;
    }
    out += current;
}

void Converter::Plan::convertCodePoints(std::string_view text, std::string& out) const {
    std::u32string current = utf8::decodeEscaped(text);
    std::u32string next;
    for (const auto& stage : stages) {
        next.clear();
        if (const auto* substitution = std::get_if<Substitution>(&stage)) {
            substitution->apply(std::u32string_view(current), next);
        } else {
            const auto& replacement = std::get<Replacement>(stage);
            replaceAllAppend(current, replacement.key32, replacement.value32, next);
        }
        current.swap(next);
    }
    utf8::appendEscaped(current, out);
}

std::string Converter::convert(std::string_view text) const {
    std::string out;
    convertAppend(text, out);
    return out;
}

void Converter::convertAppend(std::string_view text, std::string& out) const {
    if (cyrillic::mayCompose(text)) {
        std::string composed;
        composed.reserve(text.size());
        cyrillic::appendComposed(text, composed);
        convertComposed(composed, out);
        return;
    }
    convertComposed(text, out, false);
}

void Converter::convertComposed(std::string_view text, std::string& out, bool mayHoldMarks) const {
    if (m_official) {
        m_official->convert(text, out, mayHoldMarks);
        return;
    }
    m_plan->convert(text, out);
}

std::size_t Converter::inputBytesFor(std::size_t outputBytes) const {
    // A character of the key range takes two bytes; anything else becomes
    // at most as long as it is.
    return outputBytes / std::max<std::size_t>((m_characterGrowth + 1) / 2, 1);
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
        if (end - p >= 8 && (fast::load8(p) & 0x8080808080808080u) == 0) {
            counts.otherBytes += 8;
            p += 8;
        } else if (fast::isKeyCharAt(p, end)) {
            ++counts.keys[fast::keyIndexAt(p)];
            p += 2;
        } else {
            ++counts.otherBytes;
            ++p;
        }
    }
    return counts;
}

// What the ISO 9 letters beyond the key range add to a text's size: each
// takes two bytes and becomes its Latin text (capitals are no longer).
std::size_t iso9Growth(std::string_view text) {
    std::size_t growth = 0;
    const unsigned char* p = utf8::bytesOf(text);
    const unsigned char* const end = p + text.size();
    while (p < end) {
        const int length = utf8::sequenceLength(p, end);
        if (length != 2) {
            p += length > 0 ? length : 1;
            continue;
        }
        const char32_t c = utf8::decode(p, length);
        p += 2;
        if (c >= kKeyRangeFirst + kKeyRangeSize && cyrillic::isOutsideTable(c)) {
            std::string latin;
            utf8::appendEscaped(cyrillic::iso9(c), latin);
            growth += latin.empty() ? 0 : latin.size() - 2;
        }
    }
    return growth;
}

} // namespace

std::size_t Converter::outputSize(std::string_view text) const {
    if (!m_plan->perCharacter) {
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
    const Substitution& substitution = std::get<Substitution>(m_plan->stages.front());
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
    if (m_plan->iso9 && mayHoldLettersBeyondKeys(text)) {
        size += iso9Growth(text);
    }
    return size;
}

bool Converter::convertsPerCharacter() const {
    return m_plan->perCharacter;
}

std::size_t Converter::outputSizeHint(std::size_t inputSize) const {
    return m_plan->sizeHint(inputSize);
}

std::size_t Converter::safePrefix(std::string_view text) const {
    const auto cutIn = [this](std::string_view prefix) {
        return m_official ? OfficialPlan::safePrefix(prefix) : m_plan->safePrefix(prefix);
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

std::size_t Converter::Plan::safePrefix(std::string_view text) const {
    const unsigned char* const begin = utf8::bytesOf(text);
    const unsigned char* const end = begin + text.size();
    const std::size_t size = text.size();
    using fast::isContinuation;

    if (perCharacter) {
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
            (unit.length > 0 && !isKeyChar(utf8::decode(unit.start, unit.length)))) {
            return std::size_t(p - begin);
        }
    }
    return 0;
}

} // namespace velmora

#include "core/tolatin/Plan.h"

#include "core/kernels/Scans.h"
#include "core/text/Utf8.h"
#include "core/tolatin/KeySearch.h"

#include <algorithm>
#include <utility>

namespace velmora {

namespace {

// The keys this engine is built for: the first 60 entries have a key of one
// character, the last six one of two, and every key character lies in the key
// range (see core/tolatin/Substitution.h). Keys are fixed when a table is built, and a
// test pins this; the compile step below relies on it and does not handle
// other keys.
//
// Bytes that are not valid UTF-8 are opaque units that match nothing. The
// compile step works on code points, with such a byte escaped (see
// core/text/Utf8.h) so that it can never merge with its neighbours into a
// character; at run time the same holds by converting the valid runs of the
// text one by one (see Plan::convert).

// The room reserved beyond the estimate of a conversion's size.
constexpr std::size_t kHintSlack = 16;

// The input bytes converted at a time when a table has several stages.
constexpr std::size_t kPiece = 32 * 1024;

} // namespace

Plan::Plan(const TMappingTable& table, Start start) {
    // What a letter is taken for before the table holds for the text only:
    // the first run of one-letter entries starts from it.
    SubstitutionBuilder pending(std::move(start));
    // The characters of the key range that cannot occur before `pending`.
    KeyRangeSet cannotOccur;

    for (const auto& entry : table) {
        const std::u32string key = utf8::decodeEscaped(entry.Key);
        for (const char32_t c : key) {
            m_keyChars.set(c - kKeyRangeFirst); // throws for a key outside the range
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
            m_stages.emplace_back(std::move(pending).build());
            pending = SubstitutionBuilder();
        }
        cannotOccur = cannotOccurHere;
        for (const char32_t c : value) {
            if (inKeyRange(c)) {
                cannotOccur.reset(c - kKeyRangeFirst);
            }
        }
        m_perCharacter = false;
        std::string keyBytes;
        std::string valueBytes;
        utf8::appendEscaped(key, keyBytes);
        utf8::appendEscaped(value, valueBytes);
        m_stages.emplace_back(Replacement{std::move(keyBytes), std::move(valueBytes), key, value});
    }
    if (!pending.empty()) {
        m_stages.emplace_back(std::move(pending).build());
    }

    bool escaped = false;
    for (const auto& stage : m_stages) {
        if (const auto* substitution = std::get_if<Substitution>(&stage)) {
            escaped = escaped || substitution->holdsEscapedBytes();
        } else {
            const auto& value = std::get<Replacement>(stage).value32;
            escaped = escaped || std::any_of(value.begin(), value.end(), utf8::isEscapedByte);
        }
    }
    m_escapedValues = escaped && m_stages.size() > 1;
}

std::size_t Plan::sizeHint(std::size_t n) const {
    if (const Substitution* substitution = onlySubstitution()) {
        return substitution->outputBound(n);
    }
    return n + n / 4 + kHintSlack;
}

void Plan::convert(std::string_view text, std::string& out) const {
    if (const Substitution* substitution = onlySubstitution()) {
        // Context-free: opaque bytes are copied wherever they stand.
        substitution->apply(text, out);
        return;
    }
    if (m_escapedValues) {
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
void Plan::convertValid(std::string_view text, std::string& out, std::string (&buffers)[2]) const {
    std::string_view current = text;
    int filled = 0;
    for (const auto& stage : m_stages) {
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

void Plan::convertCodePoints(std::string_view text, std::string& out) const {
    std::u32string current = utf8::decodeEscaped(text);
    std::u32string next;
    for (const auto& stage : m_stages) {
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

} // namespace velmora

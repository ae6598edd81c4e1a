/*
 * Cuts UTF-8 text into runs of two-byte letters for which isOutsideTable holds and the stretches
 * between them, and builds a list of such letters from those cuts. LeftLetters::scan feeds each
 * piece through splitAtLettersOutsideTable, whose callback counts line breaks in the stretches
 * between and looks up letters in the runs. Line count and carried byte persist between calls, so
 * pieces must arrive in text order.
 */
#include "core/tolatin/LeftLetters.h"

#include "core/kernels/Scans.h"
#include "core/text/TextLines.h"
#include "core/text/Utf8.h"
#include "core/tolatin/OtherLetters.h"

#include <algorithm>

namespace velmora::cyrillic {

void splitAtLettersOutsideTable(std::string_view text,
                                const std::function<void(std::string_view, bool outside)>& piece) {
    // Latin text, the common case, holds no lead byte of U+0400..U+052F.
    if (!kernels::holdsLeadIn(text, kernels::kCyrillicLeads)) {
        if (!text.empty()) {
            piece(text, false);
        }
        return;
    }
    const unsigned char* const begin = utf8::bytesOf(text);
    const unsigned char* const end = begin + text.size();
    auto outsideAt = [end](const unsigned char* p) {
        // Every letter of U+0400..U+052F takes two bytes.
        return *p >= 0xD0 && *p <= 0xD4 && p + 1 < end && utf8::isContinuation(p[1]) &&
               isOutsideTable(utf8::decode(p, 2));
    };
    const unsigned char* pieceStart = begin;
    const unsigned char* p = begin;
    while (p < end) {
        // Stepping a single byte is enough: a continuation byte is below 0xC0, so it can't pass
        // for a lead byte.
        if (!outsideAt(p)) {
            ++p;
            continue;
        }
        const unsigned char* runEnd = p;
        while (runEnd < end && outsideAt(runEnd)) {
            // Can't overshoot end, as outsideAt has checked that the second byte exists.
            runEnd += 2;
        }
        auto view = [&](const unsigned char* from, const unsigned char* to) {
            return text.substr(std::size_t(from - begin), std::size_t(to - from));
        };
        if (p > pieceStart) {
            piece(view(pieceStart, p), false);
        }
        piece(view(p, runEnd), true);
        pieceStart = p = runEnd;
    }
    if (end > pieceStart) {
        piece(text.substr(std::size_t(pieceStart - begin)), false);
    }
}

void LeftLetters::scan(std::string_view text) {
    // Declared out here because text may view it until the split below is done.
    std::string joined;
    if (!m_carry.empty()) {
        joined = m_carry + std::string(text);
        m_carry.clear();
        text = joined;
    }
    // A lead byte at the very end waits for its second byte; an empty next piece just puts it back
    // into m_carry.
    if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xD0 &&
        static_cast<unsigned char>(text.back()) <= 0xD4) {
        m_carry = text.back();
        text.remove_suffix(1);
    }
    splitAtLettersOutsideTable(text, [this](std::string_view piece, bool outside) {
        if (!outside) {
            m_lineBreaks += countLineBreaks(piece);
            return;
        }
        for (std::size_t i = 0; i < piece.size(); i += 2) {
            const char32_t letter = utf8::decode(utf8::bytesOf(piece) + i, 2);
            if (std::none_of(m_letters.begin(), m_letters.end(),
                             [letter](const Letter& known) { return known.letter == letter; })) {
                m_letters.push_back({letter, m_lineBreaks + 1});
            }
        }
    });
}

} // namespace velmora::cyrillic

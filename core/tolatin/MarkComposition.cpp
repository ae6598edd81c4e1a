#include "core/tolatin/MarkComposition.h"

#include "core/kernels/Scans.h"

#include <algorithm>

namespace velmora::cyrillic {

namespace {

// Unicode's canonical compositions of a Cyrillic letter and one mark.
struct Composition {
    char32_t letter;
    char32_t mark;
    char32_t composed;
};

constexpr Composition kCompositions[] = {
    {0x415, 0x300, 0x400}, {0x415, 0x308, 0x401}, {0x413, 0x301, 0x403}, {0x406, 0x308, 0x407},
    {0x41A, 0x301, 0x40C}, {0x418, 0x300, 0x40D}, {0x423, 0x306, 0x40E}, {0x418, 0x306, 0x419},
    {0x438, 0x306, 0x439}, {0x435, 0x300, 0x450}, {0x435, 0x308, 0x451}, {0x433, 0x301, 0x453},
    {0x456, 0x308, 0x457}, {0x43A, 0x301, 0x45C}, {0x438, 0x300, 0x45D}, {0x443, 0x306, 0x45E},
    {0x474, 0x30F, 0x476}, {0x475, 0x30F, 0x477}, {0x416, 0x306, 0x4C1}, {0x436, 0x306, 0x4C2},
    {0x410, 0x306, 0x4D0}, {0x430, 0x306, 0x4D1}, {0x410, 0x308, 0x4D2}, {0x430, 0x308, 0x4D3},
    {0x415, 0x306, 0x4D6}, {0x435, 0x306, 0x4D7}, {0x4D8, 0x308, 0x4DA}, {0x4D9, 0x308, 0x4DB},
    {0x416, 0x308, 0x4DC}, {0x436, 0x308, 0x4DD}, {0x417, 0x308, 0x4DE}, {0x437, 0x308, 0x4DF},
    {0x418, 0x304, 0x4E2}, {0x438, 0x304, 0x4E3}, {0x418, 0x308, 0x4E4}, {0x438, 0x308, 0x4E5},
    {0x41E, 0x308, 0x4E6}, {0x43E, 0x308, 0x4E7}, {0x4E8, 0x308, 0x4EA}, {0x4E9, 0x308, 0x4EB},
    {0x42D, 0x308, 0x4EC}, {0x44D, 0x308, 0x4ED}, {0x423, 0x304, 0x4EE}, {0x443, 0x304, 0x4EF},
    {0x423, 0x308, 0x4F0}, {0x443, 0x308, 0x4F1}, {0x423, 0x30B, 0x4F2}, {0x443, 0x30B, 0x4F3},
    {0x427, 0x308, 0x4F4}, {0x447, 0x308, 0x4F5}, {0x42B, 0x308, 0x4F8}, {0x44B, 0x308, 0x4F9},
};

// As in Unicode's stream-safe text: no letter looks further for its marks.
constexpr std::size_t kMarksLooked = 30;

// The combining class 230 (marks above), the class of every mark that
// composes with a Cyrillic letter: such a mark blocks every later one.
bool isAbove(char32_t mark) {
    return (mark <= 0x314) || (mark >= 0x33D && mark <= 0x344) || mark == 0x346 ||
           (mark >= 0x34A && mark <= 0x34C) || (mark >= 0x350 && mark <= 0x352) || mark == 0x357 ||
           mark == 0x35B || mark >= 0x363;
}

using utf8::isContinuation;

// A letter of U+0400..U+04FF at p, the letters that marks compose with.
bool isBaseAt(const unsigned char* p, const unsigned char* end) {
    return p[0] >= 0xD0 && p[0] <= 0xD3 && p + 1 < end && isContinuation(p[1]);
}

// What the marks after a letter (starting at p) decide, as far as end.
struct Decision {
    bool decided = false; // nothing after end can change it
    char32_t composed = 0;
    const unsigned char* markStart = nullptr; // the mark taken into the letter
    const unsigned char* markEnd = nullptr;
    char32_t rest = 0; // what stays of that mark (U+0344 is U+0308 U+0301)
};

Decision decide(char32_t letter, const unsigned char* p, const unsigned char* end) {
    Decision decision;
    std::size_t looked = 0;
    for (; looked < kMarksLooked && isMarkAt(p, end); ++looked, p += 2) {
        const char32_t mark = utf8::decode(p, 2);
        if (mark == 0x34F) {
            decision.decided = true; // the grapheme joiner is no mark to NFC
            return decision;
        }
        if (!isAbove(mark)) {
            continue;
        }
        decision.decided = true;
        // Marks that NFC writes as others: U+0340, U+0341, U+0343, U+0344.
        char32_t first = mark;
        switch (mark) {
        case 0x340:
            first = 0x300;
            break;
        case 0x341:
            first = 0x301;
            break;
        case 0x343:
            first = 0x313;
            break;
        case 0x344:
            first = 0x308;
            decision.rest = 0x301;
            break;
        default:
            break;
        }
        decision.composed = composed(letter, first);
        decision.markStart = p;
        decision.markEnd = p + 2;
        return decision;
    }
    // Undecided only when the text ends before a mark that may still come.
    decision.decided = looked == kMarksLooked || (p < end && !(*p == 0xCC || *p == 0xCD));
    return decision;
}

} // namespace

char32_t composed(char32_t letter, char32_t mark) {
    for (const auto& row : kCompositions) {
        if (row.letter == letter && row.mark == mark) {
            return row.composed;
        }
    }
    return 0;
}

bool mayCompose(std::string_view text) {
    return kernels::holdsLeadIn(text, kernels::kMarkLeads);
}

void appendComposed(std::string_view text, std::string& out) {
    const unsigned char* const begin = utf8::bytesOf(text);
    const unsigned char* const end = begin + text.size();
    const unsigned char* copied = begin;
    const unsigned char* p = begin;
    while (p < end) {
        const unsigned char* const q =
            std::find_if(p, end, [](unsigned char b) { return (b & 0xFE) == 0xCC; });
        if (q == end) {
            break;
        }
        if (!isMarkAt(q, end)) {
            p = q + 1;
            continue;
        }
        // Each run of marks is looked at once, from its start.
        const unsigned char* run = q;
        while (run - p >= 2 && isMarkAt(run - 2, end)) {
            run -= 2;
        }
        const unsigned char* runEnd = q;
        while (isMarkAt(runEnd, end)) {
            runEnd += 2;
        }
        if (run - begin >= 2 && isBaseAt(run - 2, end)) {
            const Decision decision = decide(utf8::decode(run - 2, 2), run, end);
            if (decision.composed != 0) {
                out.append(text.data() + (copied - begin), std::size_t(run - 2 - copied));
                utf8::append(decision.composed, out);
                out.append(text.data() + (run - begin), std::size_t(decision.markStart - run));
                if (decision.rest != 0) {
                    utf8::append(decision.rest, out);
                }
                copied = decision.markEnd;
            }
        }
        p = runEnd;
    }
    out.append(text.data() + (copied - begin), std::size_t(end - copied));
}

std::size_t compositionSafeCut(std::string_view text, std::size_t cut) {
    const unsigned char* const begin = utf8::bytesOf(text);
    const unsigned char* const end = begin + text.size();
    // A mark can only follow where the text ends or holds one.
    if (cut < text.size() && !(begin[cut] == 0xCC || begin[cut] == 0xCD)) {
        return cut;
    }
    const unsigned char* run = begin + cut;
    while (run - begin >= 2 && isMarkAt(run - 2, end)) {
        run -= 2;
    }
    if (run - begin < 2 || !isBaseAt(run - 2, end)) {
        return cut;
    }
    // Whatever the marks before the cut decide stands; otherwise the letter
    // waits for the rest.
    if (decide(utf8::decode(run - 2, 2), run, begin + cut).decided) {
        return cut;
    }
    return std::size_t(run - 2 - begin);
}

} // namespace velmora::cyrillic

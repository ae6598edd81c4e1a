#include "core/tolatin/CodePageRoute.h"

#include "core/kernels/UnitTable.h"
#include "core/tolatin/LeftLetters.h"

#include <algorithm>

namespace velmora {

std::optional<CodePageRoute> CodePageRoute::of(const CyrillicToLatin& converter,
                                               const CodePage& codePage) {
    if (!converter.convertsPerCharacter() || converter.rules() != Rules::Table) {
        return std::nullopt;
    }
    CodePageRoute route;
    for (std::size_t b = 0; b < 256; ++b) {
        const char byte = char(b);
        const std::optional<std::string> image =
            codePage.fromUtf8(converter.convert(codePage.toUtf8(std::string_view(&byte, 1))));
        if (!image || image->size() > kernels::kShortImage) {
            return std::nullopt;
        }
        cyrillic::LeftLetters left;
        left.scan(codePage.toUtf8(*image));
        route.m_units[b] = kernels::unitOf(*image) | (left.letters().empty() ? 0 : kLeftLetter);
        route.m_longest = std::max(route.m_longest, image->size());
    }
    return route;
}

CodePageRoute::Written CodePageRoute::convert(std::string_view bytes, char* w) const {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    std::uint64_t seen = 0;
    const auto take = [&](unsigned char byte) {
        const std::uint64_t unit = m_units[byte];
        w = kernels::put(w, unit & ~kLeftLetter);
        seen |= unit;
    };
    // Eight bytes a step: copied at once when all are ASCII (the lower half
    // of every code page, and every key is Cyrillic, so ASCII passes every
    // table as it is), else each by its unit, without a branch per byte
    // (Cyrillic text mixes both kinds).
    for (; end - p >= 8; p += 8) {
        const std::uint64_t word = kernels::load8(p);
        if (kernels::allAscii(word)) {
            kernels::store8(w, word);
            w += 8;
            continue;
        }
        for (int i = 0; i < 8; ++i) {
            take(p[i]);
        }
    }
    for (; p < end; ++p) {
        take(*p);
    }
    return {w, (seen & kLeftLetter) != 0};
}

} // namespace velmora

#include "core/Cp1251Route.h"

#include "core/Cp1251.h"
#include "core/CyrillicLetters.h"
#include "core/FastPath.h"

#include <algorithm>

namespace velmora {

std::optional<Cp1251Route> Cp1251Route::of(const Converter& converter) {
    if (!converter.convertsPerCharacter() || converter.rules() != Rules::Table) {
        return std::nullopt;
    }
    Cp1251Route route;
    for (std::size_t b = 0; b < 256; ++b) {
        const char byte = char(b);
        const std::optional<std::string> image =
            utf8ToCp1251(converter.convert(cp1251ToUtf8(std::string_view(&byte, 1))));
        if (!image || image->size() > fast::kShortImage) {
            return std::nullopt;
        }
        cyrillic::LeftLetters left;
        left.scan(cp1251ToUtf8(*image));
        route.m_units[b] = fast::unitOf(*image) | (left.letters().empty() ? 0 : kLeftLetter);
        route.m_longest = std::max(route.m_longest, image->size());
        route.m_asciiUnchanged =
            route.m_asciiUnchanged && (b >= 0x80 || *image == std::string(1, byte));
    }
    return route;
}

Cp1251Route::Written Cp1251Route::convert(std::string_view bytes, char* w) const {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    std::uint64_t seen = 0;
    const auto take = [&](unsigned char byte) {
        const std::uint64_t unit = m_units[byte];
        w = fast::put(w, unit & ~kLeftLetter);
        seen |= unit;
    };
    // Eight bytes a step: copied at once when all are ASCII, else each by its
    // unit, without a branch per byte (Cyrillic text mixes both kinds).
    for (; end - p >= 8; p += 8) {
        const std::uint64_t word = fast::load8(p);
        if ((word & 0x8080808080808080u) == 0 && m_asciiUnchanged) {
            fast::store8(w, word);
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

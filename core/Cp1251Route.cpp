#include "core/Cp1251Route.h"

#include "core/Cp1251.h"
#include "core/FastPath.h"

#include <algorithm>

namespace velmora {

std::optional<Cp1251Route> Cp1251Route::of(const Converter& converter) {
    if (!converter.convertsPerCharacter()) {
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
        route.m_units[b] = fast::unitOf(*image);
        route.m_longest = std::max(route.m_longest, image->size());
        route.m_asciiUnchanged =
            route.m_asciiUnchanged && (b >= 0x80 || *image == std::string(1, byte));
    }
    return route;
}

void Cp1251Route::convertAppend(std::string_view bytes, std::string& out) const {
    const std::size_t written = out.size();
    // Room for the last 8-byte store, too.
    out.resize(written + bytes.size() * m_longest + 8);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    char* w = out.data() + written;
    while (p < end) {
        if (*p < 0x80 && m_asciiUnchanged && end - p >= 8) {
            fast::copyAsciiRun(p, w);
        } else {
            w = fast::put(w, m_units[*p++]);
        }
    }
    out.resize(std::size_t(w - out.data()));
}

} // namespace velmora

#include "cli/Windows1251Text.h"

#include "core/Cp1251.h"

#include <algorithm>

namespace velmora {

std::optional<UnencodableCharacter> appendAsCp1251(std::string_view utf8, std::string& out) {
    std::string character;
    if (std::optional<std::string> bytes = utf8ToCp1251(utf8, &character)) {
        out += *bytes;
        return std::nullopt;
    }
    // The codec stops at the first such character, so its first occurrence
    // is where it stopped.
    const std::size_t offset = std::min(utf8.find(character), utf8.size());
    out += utf8ToCp1251(utf8.substr(0, offset)).value_or(std::string());
    return UnencodableCharacter{offset, std::move(character)};
}

void Cp1251Sniffer::feed(std::string_view bytes) {
    const std::size_t take = std::min(bytes.size(), kSampleSize - std::min(m_seen, kSampleSize));
    m_seen += take;
    for (const char c : bytes.substr(0, take)) {
        const auto b = static_cast<unsigned char>(c);
        m_high += b >= 0x80 ? 1 : 0;
        const bool letter = b >= 0xC0;
        if (letter && m_previousLetter) {
            m_inRuns += m_previousCounted ? 1 : 2;
        }
        m_previousCounted = letter && m_previousLetter;
        m_previousLetter = letter;
    }
}

} // namespace velmora

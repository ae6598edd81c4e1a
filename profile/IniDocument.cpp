#include "profile/IniDocument.h"

namespace velmora {

// Placeholder until the INI rules land.
std::string IniDocument::readString(std::string_view, std::string_view,
                                    std::string_view fallback) const {
    return std::string(fallback);
}

void IniDocument::writeString(std::string_view, std::string_view, std::string_view) {}

} // namespace velmora

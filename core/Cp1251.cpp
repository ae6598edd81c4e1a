#include "core/Cp1251.h"

namespace velmora {

// Placeholder until the codec lands.
std::string cp1251ToUtf8(std::string_view bytes) { return std::string(bytes); }

std::optional<std::string> utf8ToCp1251(std::string_view utf8, std::string*) {
    return std::string(utf8);
}

} // namespace velmora

// Windows-1251, the encoding of profile files (see CodePage).
#pragma once

#include "core/text/CodePage.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

inline std::string cp1251ToUtf8(std::string_view bytes) {
    return CodePage::windows1251().toUtf8(bytes);
}

inline std::optional<std::string> utf8ToCp1251(std::string_view text,
                                               std::string* firstUnencodable = nullptr) {
    return CodePage::windows1251().fromUtf8(text, firstUnencodable);
}

} // namespace velmora

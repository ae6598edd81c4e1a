// Windows-1251, the encoding of profile files. Our own table, so that files
// read and write the same on every system. The one byte that Windows-1251
// leaves unassigned, 0x98, maps to U+0098 so that every byte round-trips.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Every byte decodes: the result is valid UTF-8.
std::string cp1251ToUtf8(std::string_view bytes);

// The encoding of a UTF-8 text, or nullopt when some character has no
// Windows-1251 byte (or the text is not valid UTF-8); then *firstUnencodable,
// when given, receives that character as UTF-8 text (the offending bytes for
// invalid UTF-8).
std::optional<std::string> utf8ToCp1251(std::string_view text,
                                        std::string* firstUnencodable = nullptr);

} // namespace velmora

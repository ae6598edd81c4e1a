// FNV-1a, the hash of short texts: the profile reader's table of key names.
#pragma once

#include <cstdint>
#include <string_view>

namespace velmora {

// The hash of the bytes, 32 or 64 bits wide by Hash, each byte first passed
// through map (a hash that ignores case maps every letter to one case).
template <typename Hash, typename Map> constexpr Hash fnv1a(std::string_view bytes, Map map) {
    static_assert(sizeof(Hash) == 4 || sizeof(Hash) == 8);
    constexpr bool wide = sizeof(Hash) == 8;
    Hash hash = wide ? Hash(14695981039346656037ull) : Hash(0x811C9DC5u);
    constexpr Hash prime = wide ? Hash(1099511628211ull) : Hash(0x01000193u);
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(map(c))) * prime;
    }
    return hash;
}

template <typename Hash> constexpr Hash fnv1a(std::string_view bytes) {
    return fnv1a<Hash>(bytes, [](char c) { return c; });
}

} // namespace velmora

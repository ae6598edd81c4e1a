#include "core/tolatin/KeySearch.h"

#include <cstring>

namespace velmora {

std::size_t findKey(std::string_view text, std::string_view key, std::size_t pos) {
    // Rather than the key's first byte, which for a Cyrillic key is one of
    // the two lead bytes that half of Bulgarian text consists of, the search
    // looks for its second byte.
    if (key.size() < 2) {
        return text.find(key, pos);
    }
    if (text.size() < key.size() || pos > text.size() - key.size()) {
        return text.npos;
    }
    const char* const begin = text.data();
    const char* const last = begin + text.size() - key.size(); // the last start
    for (const char* start = begin + pos; start <= last;) {
        const auto* hit =
            static_cast<const char*>(std::memchr(start + 1, key[1], std::size_t(last - start) + 1));
        if (hit == nullptr) {
            break;
        }
        if (hit[-1] == key[0] && std::memcmp(hit + 1, key.data() + 2, key.size() - 2) == 0) {
            return std::size_t(hit - 1 - begin);
        }
        start = hit;
    }
    return text.npos;
}

void replaceAllAppend(std::string_view text, std::string_view key, std::string_view value,
                      std::string& out) {
    std::size_t pos = 0;
    for (std::size_t hit; (hit = findKey(text, key, pos)) != text.npos; pos = hit + key.size()) {
        out.append(text, pos, hit - pos);
        out += value;
    }
    out.append(text, pos);
}

void replaceAllAppend(std::u32string_view text, std::u32string_view key, std::u32string_view value,
                      std::u32string& out) {
    std::size_t pos = 0;
    for (std::size_t hit; (hit = text.find(key, pos)) != text.npos; pos = hit + key.size()) {
        out.append(text, pos, hit - pos);
        out += value;
    }
    out.append(text, pos);
}

} // namespace velmora

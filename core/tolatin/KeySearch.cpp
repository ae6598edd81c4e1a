#include "core/tolatin/KeySearch.h"

#include "core/kernels/Kernels.h"
#include "core/text/Utf8.h"

#include <cstring>

namespace velmora {

std::size_t findKey(std::string_view text, std::string_view key, std::size_t pos) {
    if (key.size() < 2) {
        return text.find(key, pos);
    }
    if (text.size() < key.size() || pos > text.size() - key.size()) {
        return text.npos;
    }
    // The kernel looks for two of the key's bytes at once, and the rest is
    // compared where both stand. Not its first byte, which for a Cyrillic key
    // is one of the two lead bytes that half of Bulgarian text consists of:
    // the second and the last, which for a key of two letters are the bytes
    // that tell the letters apart.
    const std::size_t probe = key.size() > 2 ? 1 : 0;
    const std::size_t distance = key.size() - 1 - probe;
    const kernels::Kernel& kernel = kernels::active();
    const unsigned char* const begin = utf8::bytesOf(text);
    const unsigned char* const end = begin + text.size();
    const auto a = static_cast<unsigned char>(key[probe]);
    const auto b = static_cast<unsigned char>(key.back());
    for (const unsigned char* p = begin + pos + probe;;) {
        const unsigned char* const hit = kernel.findPair(p, end, a, distance, b);
        if (hit == end) {
            return text.npos;
        }
        const unsigned char* const start = hit - probe;
        if (std::memcmp(start, key.data(), key.size()) == 0) {
            return std::size_t(start - begin);
        }
        p = hit + 1;
    }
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

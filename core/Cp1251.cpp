#include "core/Cp1251.h"

#include "core/Utf8.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace velmora {

namespace {

// Code points of the bytes 0x80..0xFF. The lower half is ASCII.
constexpr std::array<char32_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98: 0x98 unassigned
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // F8
};

// Every code point above takes at most three UTF-8 bytes and is below this.
constexpr char32_t kReverseLimit = 0x2200;

// Code point -> byte for the upper half; 0 marks "no byte" (the byte 0 is
// ASCII and never looked up here).
struct ReverseTable {
    std::array<std::uint8_t, kReverseLimit> bytes{};
    constexpr ReverseTable() {
        for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
            bytes[kHighHalf[i]] = static_cast<std::uint8_t>(0x80 + i);
        }
    }
};

constexpr ReverseTable kReverse;

// Copies eight bytes at p to w and moves both on when all eight are ASCII,
// which both directions pass as they are.
bool copyAsciiWord(const unsigned char*& p, const unsigned char* end, char*& w) {
    if (end - p < 8) {
        return false;
    }
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    if ((word & 0x8080808080808080u) != 0) {
        return false;
    }
    std::memcpy(w, p, 8);
    p += 8;
    w += 8;
    return true;
}

} // namespace

std::string cp1251ToUtf8(std::string_view bytes) {
    // Written through a pointer into room for the longest form (three bytes
    // a byte), with runs of ASCII copied eight bytes at a time: velmora-convert
    // decodes whole files with it.
    std::string out(bytes.size() * 3, '\0');
    char* w = out.data();
    const unsigned char* p = utf8::bytesOf(bytes);
    const unsigned char* const end = p + bytes.size();
    while (p < end) {
        if (copyAsciiWord(p, end, w)) {
            continue;
        }
        const unsigned char b = *p++;
        w = b < 0x80 ? (*w = char(b), w + 1) : utf8::encode(kHighHalf[b - 0x80], w);
    }
    out.resize(std::size_t(w - out.data()));
    return out;
}

std::optional<std::string> utf8ToCp1251(std::string_view text, std::string* firstUnencodable) {
    std::string out(text.size(), '\0');
    char* w = out.data();
    const unsigned char* const begin = utf8::bytesOf(text);
    const unsigned char* const end = begin + text.size();
    for (const unsigned char* p = begin; p < end;) {
        if (copyAsciiWord(p, end, w)) {
            continue;
        }
        if (*p < 0x80) {
            *w++ = static_cast<char>(*p++);
            continue;
        }
        const int length = utf8::sequenceLength(p, end);
        const char32_t c = length > 0 ? utf8::decode(p, length) : 0;
        const std::uint8_t byte = length > 0 && c < kReverseLimit ? kReverse.bytes[c] : 0;
        if (byte == 0) {
            if (firstUnencodable) {
                const std::size_t named =
                    length > 0 ? std::size_t(length) : utf8::malformedLength(p, end);
                *firstUnencodable = std::string(text.substr(std::size_t(p - begin), named));
            }
            return std::nullopt;
        }
        *w++ = static_cast<char>(byte);
        p += length;
    }
    out.resize(std::size_t(w - out.data()));
    return out;
}

} // namespace velmora

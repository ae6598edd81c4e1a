#include "core/Cp1251.h"

#include <array>
#include <cstdint>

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

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 character at text[pos]. Returns its length, or 0 when the
// bytes there are not well-formed UTF-8 (overlong forms, surrogates and code
// points above U+10FFFF included); *bad then receives the length of the
// ill-formed sequence, at least 1.
std::size_t decodeUtf8(std::string_view text, std::size_t pos, char32_t& c, std::size_t& bad) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    std::size_t length = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        c = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        min = 0x10000;
    } else {
        bad = 1;
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (pos + i >= text.size() || (byte(pos + i) & 0xC0) != 0x80) {
            bad = i;
            return 0;
        }
        c = (c << 6) | (byte(pos + i) & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        bad = length;
        return 0;
    }
    return length;
}

} // namespace

std::string cp1251ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else {
            appendUtf8(out, kHighHalf[b - 0x80]);
        }
    }
    return out;
}

std::optional<std::string> utf8ToCp1251(std::string_view utf8, std::string* firstUnencodable) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[pos]);
        if (b < 0x80) {
            out += utf8[pos++];
            continue;
        }
        char32_t c = 0;
        std::size_t bad = 0;
        const std::size_t length = decodeUtf8(utf8, pos, c, bad);
        if (length == 0) {
            if (firstUnencodable) {
                *firstUnencodable = std::string(utf8.substr(pos, bad));
            }
            return std::nullopt;
        }
        const std::uint8_t byte = c < kReverseLimit ? kReverse.bytes[c] : 0;
        if (byte == 0) {
            if (firstUnencodable) {
                *firstUnencodable = std::string(utf8.substr(pos, length));
            }
            return std::nullopt;
        }
        out += static_cast<char>(byte);
        pos += length;
    }
    return out;
}

std::size_t validUtf8Length(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = 0;
        std::size_t bad = 0;
        const std::size_t length = decodeUtf8(text, pos, c, bad);
        if (length == 0) {
            break;
        }
        pos += length;
    }
    return pos;
}

std::optional<char32_t> singleCodePoint(std::string_view text) {
    char32_t c = 0;
    std::size_t bad = 0;
    if (text.empty() || decodeUtf8(text, 0, c, bad) != text.size()) {
        return std::nullopt;
    }
    return c;
}

} // namespace velmora

#include "core/text/CodePage.h"

#include "core/text/Utf8.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace velmora {

namespace {

// Code points of the bytes 0x80..0xFF of each code page. The lower half is
// ASCII.
constexpr CodePage::HighHalf kWindows1251High = {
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

constexpr CodePage::HighHalf kCp866High = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // 80
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // 88
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // 90
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // 98
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // A0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, // D8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // E0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // E8
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E, // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0, // F8
};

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

constexpr CodePage kWindows1251("Windows-1251", kWindows1251High);
constexpr CodePage kCp866("CP866", kCp866High);

} // namespace

const CodePage& CodePage::windows1251() {
    return kWindows1251;
}

const CodePage& CodePage::cp866() {
    return kCp866;
}

std::string CodePage::toUtf8(std::string_view bytes) const {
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
        w = b < 0x80 ? (*w = char(b), w + 1) : utf8::encode(m_highHalf[b - 0x80], w);
    }
    out.resize(std::size_t(w - out.data()));
    return out;
}

std::optional<std::string> CodePage::fromUtf8(std::string_view text,
                                              std::string* firstUnencodable) const {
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
        const std::uint8_t byte = length > 0 && c < kReverseLimit ? m_reverse[c] : 0;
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

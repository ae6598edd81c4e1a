#include "core/Cp1251.h"

#include "core/Utf8.h"

#include <gtest/gtest.h>
#include <string>

using velmora::cp1251ToUtf8;
using velmora::utf8ToCp1251;

TEST(Cp1251, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = cp1251ToUtf8(byte);
        SCOPED_TRACE(b);
        EXPECT_EQ(velmora::utf8::validPrefixLength(utf8), utf8.size());
        EXPECT_EQ(utf8ToCp1251(utf8), byte);
        all += byte;
    }
    EXPECT_EQ(utf8ToCp1251(cp1251ToUtf8(all)), all);
}

TEST(Cp1251, MapsKnownCharactersBothWays) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"ASCII", "Edit1Caps= a;[]\t", "Edit1Caps= a;[]\t"},
        {"NUL", std::string(1, '\0'), std::string(1, '\0')},
        {"capital A", "А", "\xC0"},
        {"capital Ya", "Я", "\xDF"},
        {"small a", "а", "\xE0"},
        {"small ya", "я", "\xFF"},
        {"Bulgarian word", "Жаба щъркел", "\xC6\xE0\xE1\xE0 \xF9\xFA\xF0\xEA\xE5\xEB"},
        {"Yo", "Ёё", "\xA8\xB8"},
        {"Ukrainian Ghe", "Ґґ", "\xA5\xB4"},
        {"numero sign", "№", "\xB9"},
        {"euro sign", "€", "\x88"},
        {"unassigned 0x98", "\xC2\x98", "\x98"},
        {"no-break space", "\xC2\xA0", "\xA0"},
        {"typographic quotes", "„“”«»", "\x84\x93\x94\xAB\xBB"},
        {"trade mark", "™", "\x99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp1251ToUtf8(c.bytes), c.utf8);
        EXPECT_EQ(utf8ToCp1251(c.utf8), c.bytes);
    }
}

TEST(Cp1251, RejectsAndNamesTheFirstCharacterItCannotHold) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string named;
    };
    const Case cases[] = {
        {"emoji",
         "ab\xF0\x9F\x98\x80"
         "c",
         "\xF0\x9F\x98\x80"},
        {"CJK", "я中", "中"},
        {"Latin o with double acute", "ő", "ő"},
        {"Latin with caron", "Жš", "š"},
        {"C1 control other than U+0098", "\xC2\x81", "\xC2\x81"},
        {"the first of several", "aőb中", "ő"},
        {"lone continuation byte", "a\x80", "\x80"},
        {"truncated sequence", "\xD0", "\xD0"},
        {"truncated before ASCII", "\xE2\x84z", "\xE2\x84"},
        {"overlong form", "\xC0\xAF", "\xC0"},
        {"overlong three-byte form", "\xE0\x80\xAF", "\xE0\x80\xAF"},
        {"surrogate", "\xED\xA0\x80", "\xED\xA0\x80"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},
        {"byte 0xFF", "\xFF", "\xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string named = "untouched";
        EXPECT_EQ(utf8ToCp1251(c.utf8, &named), std::nullopt);
        EXPECT_EQ(named, c.named);
        EXPECT_EQ(utf8ToCp1251(c.utf8), std::nullopt); // without the out-parameter
    }
}

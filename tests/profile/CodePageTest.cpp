#include "core/text/CodePage.h"

#include "core/kernels/Scans.h"
#include "core/text/Utf8.h"

#include <gtest/gtest.h>
#include <string>

using velmora::CodePage;

namespace {

const CodePage* const kCodePages[] = {&CodePage::windows1251(), &CodePage::cp866()};

TEST(CodePage, EveryByteRoundTrips) {
    for (const CodePage* codePage : kCodePages) {
        SCOPED_TRACE(codePage->name());
        std::string all;
        for (int b = 0; b < 256; ++b) {
            const std::string byte(1, static_cast<char>(b));
            const std::string utf8 = codePage->toUtf8(byte);
            SCOPED_TRACE(b);
            EXPECT_EQ(velmora::utf8::validPrefixLength(utf8), utf8.size());
            EXPECT_EQ(codePage->fromUtf8(utf8), byte);
            all += byte;
        }
        EXPECT_EQ(codePage->fromUtf8(codePage->toUtf8(all)), all);
    }
}

TEST(CodePage, MapsKnownCharactersBothWays) {
    const CodePage& windows1251 = CodePage::windows1251();
    const CodePage& cp866 = CodePage::cp866();
    struct Case {
        const char* name;
        const CodePage& codePage;
        std::string utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"ASCII", windows1251, "Edit1Caps= a;[]\t", "Edit1Caps= a;[]\t"},
        {"NUL", windows1251, std::string(1, '\0'), std::string(1, '\0')},
        {"capital A", windows1251, "А", "\xC0"},
        {"capital Ya", windows1251, "Я", "\xDF"},
        {"small a", windows1251, "а", "\xE0"},
        {"small ya", windows1251, "я", "\xFF"},
        {"Bulgarian word", windows1251, "Жаба щъркел", "\xC6\xE0\xE1\xE0 \xF9\xFA\xF0\xEA\xE5\xEB"},
        {"Yo", windows1251, "Ёё", "\xA8\xB8"},
        {"Ukrainian Ghe", windows1251, "Ґґ", "\xA5\xB4"},
        {"numero sign", windows1251, "№", "\xB9"},
        {"euro sign", windows1251, "€", "\x88"},
        {"unassigned 0x98", windows1251, "\xC2\x98", "\x98"},
        {"no-break space", windows1251, "\xC2\xA0", "\xA0"},
        {"typographic quotes", windows1251, "„“”«»", "\x84\x93\x94\xAB\xBB"},
        {"trade mark", windows1251, "™", "\x99"},
        {"ASCII in CP866", cp866, "Edit1Caps= a;[]\t", "Edit1Caps= a;[]\t"},
        {"CP866 capital A", cp866, "А", "\x80"},
        {"CP866 capital Ya", cp866, "Я", "\x9F"},
        {"CP866 small a", cp866, "а", "\xA0"},
        {"CP866 small p and r, apart", cp866, "пр", "\xAF\xE0"},
        {"CP866 small ya", cp866, "я", "\xEF"},
        {"Bulgarian word in CP866", cp866, "Жаба щъркел",
         "\x86\xA0\xA1\xA0 \xE9\xEA\xE0\xAA\xA5\xAB"},
        {"CP866 Yo and Ukrainian Yi", cp866, "ЁёЇї", "\xF0\xF1\xF4\xF5"},
        {"CP866 box drawing", cp866, "╔═╗░█", "\xC9\xCD\xBB\xB0\xDB"},
        {"CP866 numero, degree, no-break space", cp866, "№°\xC2\xA0", "\xFC\xF8\xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.codePage.toUtf8(c.bytes), c.utf8);
        EXPECT_EQ(c.codePage.fromUtf8(c.utf8), c.bytes);
    }
}

TEST(CodePage, RejectsAndNamesTheFirstCharacterItCannotHold) {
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
    for (const CodePage* codePage : kCodePages) {
        SCOPED_TRACE(codePage->name());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::string named = "untouched";
            EXPECT_EQ(codePage->fromUtf8(c.utf8, &named), std::nullopt);
            EXPECT_EQ(named, c.named);
            EXPECT_EQ(codePage->fromUtf8(c.utf8), std::nullopt); // without the out-parameter
        }
    }
    // What one has and the other lacks.
    std::string named;
    EXPECT_EQ(CodePage::cp866().fromUtf8("Жаба „€“", &named), std::nullopt);
    EXPECT_EQ(named, "„");
    EXPECT_EQ(CodePage::windows1251().fromUtf8("Жаба ╔═╗", &named), std::nullopt);
    EXPECT_EQ(named, "╔");
}

} // namespace

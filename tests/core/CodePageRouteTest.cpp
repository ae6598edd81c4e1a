#include "core/tolatin/CodePageRoute.h"

#include "tests/core/TableEdits.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using velmora::CodePage;
using velmora::CodePageRoute;
using velmora::CyrillicToLatin;

namespace {

using namespace velmora::testing;

// Every byte once, then Bulgarian words and line ends, long enough for the
// route's eight-byte steps to start anywhere.
std::string everyByteAndWords(const CodePage& codePage) {
    std::string text;
    for (int b = 0; b < 256; ++b) {
        text += char(b);
    }
    const std::string words =
        codePage.fromUtf8("България, Жаба и ЩЪРКЕЛ.\r\nЮлия пише: \"Здравей!\" 123\n").value();
    for (int i = 0; i < 20; ++i) {
        text += words.substr(std::size_t(i) % 7);
    }
    return text;
}

// The route's conversion appended to out; whether a letter is left.
bool appendByRoute(const CodePageRoute& route, const std::string& bytes, std::string& out) {
    const std::size_t written = out.size();
    out.resize(written + route.outputBound(bytes.size()));
    const CodePageRoute::Written done = route.convert(bytes, out.data() + written);
    out.resize(std::size_t(done.end - out.data()));
    return done.leftLetters;
}

// What the route stands for: decoding into UTF-8, converting, encoding back.
std::string throughUtf8(const CyrillicToLatin& converter, const CodePage& codePage,
                        const std::string& bytes) {
    return codePage.fromUtf8(converter.convert(codePage.toUtf8(bytes))).value();
}

const CodePage* const kCodePages[] = {&CodePage::windows1251(), &CodePage::cp866()};

TEST(CodePageRoute, ConvertsAsDecodingConvertingAndEncodingWould) {
    const struct {
        const char* name;
        Edits edits;
    } cases[] = {
        {"built-in table", {}},
        {"chat style values, digits among them", {{"ч", "4"}, {"ш", "6"}, {"щ", "6t"}, {"я", "q"}}},
        {"a value in Cyrillic, one empty, one long", {{"ж", "Ж"}, {"ъ", ""}, {"Щ", "SHTSHT7"}}},
        {"an ASCII value for a letter", {{"а", "\r\n"}}},
    };
    for (const CodePage* codePage : kCodePages) {
        SCOPED_TRACE(codePage->name());
        const std::string text = everyByteAndWords(*codePage);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const CyrillicToLatin converter(tableWith(c.edits));
            const auto route = CodePageRoute::of(converter, *codePage);
            ASSERT_TRUE(route.has_value());
            std::string out = "kept";
            // Every byte once: the letters of other alphabets among them.
            EXPECT_TRUE(appendByRoute(*route, text, out));
            EXPECT_EQ(out, "kept" + throughUtf8(converter, *codePage, text));
        }
    }
}

// The route says when a text holds a letter that the table leaves, so that
// it is named; Bulgarian text, signs and digits hold none.
TEST(CodePageRoute, SaysWhenLettersOfOtherAlphabetsAreThere) {
    const struct {
        const CodePage& codePage;
        std::string bulgarian;
        std::vector<const char*> others;
    } cases[] = {
        {CodePage::windows1251(), "„Щъркел“ — 12 € «Юлия» № 3\r\n", {"Ђ", "ў", "Ё", "ї", "Ќ", "џ"}},
        {CodePage::cp866(), "Щъркел ─ 12 ° Юлия № 3 ╚═╝\r\n", {"Ё", "є", "Ї", "ў"}},
    };
    const CyrillicToLatin converter{velmora::TMappingTable()};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage.name());
        const auto route = CodePageRoute::of(converter, c.codePage);
        ASSERT_TRUE(route.has_value());
        const std::string bulgarian = c.codePage.fromUtf8(c.bulgarian).value_or("");
        ASSERT_FALSE(bulgarian.empty());
        std::string out;
        EXPECT_FALSE(appendByRoute(*route, bulgarian, out));
        for (const char* other : c.others) {
            SCOPED_TRACE(other);
            EXPECT_TRUE(appendByRoute(*route, bulgarian + c.codePage.fromUtf8(other).value(), out));
        }
        // Under ISO 9 they become Latin letters, and then no route is taken
        // where the code page lacks them.
        EXPECT_FALSE(
            CodePageRoute::of(CyrillicToLatin(velmora::TMappingTable(), velmora::Rules::Table,
                                              velmora::OtherLetters::Iso9),
                              c.codePage)
                .has_value());
    }
}

TEST(CodePageRoute, NoneWhereBytesCannotStandForCharacters) {
    using velmora::Rules;
    const struct {
        const char* name;
        Edits edits;
        Rules rules = Rules::Table;
    } cases[] = {
        {"a value the code page lacks", {{"ш", "š"}}},
        {"a combination in effect", selfMapped({"Д", "ж"})},
        {"an image longer than seven bytes", {{"щ", "shtshtsht"}}},
        // A letter's conversion depends on its word (София -> Sofia).
        {"the official rules", {}, Rules::Official},
    };
    for (const CodePage* codePage : kCodePages) {
        SCOPED_TRACE(codePage->name());
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_FALSE(CodePageRoute::of(CyrillicToLatin(tableWith(c.edits), c.rules), *codePage)
                             .has_value());
        }
    }
}

} // namespace

#include "core/Cp1251Route.h"

#include "core/Cp1251.h"
#include "tests/core/TableEdits.h"

#include <gtest/gtest.h>
#include <string>

using velmora::Converter;
using velmora::Cp1251Route;

namespace {

using namespace velmora::testing;

// Every byte once, then Bulgarian words and line ends, long enough for the
// route's eight-byte steps to start anywhere.
std::string everyByteAndWords() {
    std::string text;
    for (int b = 0; b < 256; ++b) {
        text += char(b);
    }
    const std::string words =
        velmora::utf8ToCp1251("България, Жаба и ЩЪРКЕЛ.\r\nЮлия пише: \"Здравей!\" 123\n").value();
    for (int i = 0; i < 20; ++i) {
        text += words.substr(std::size_t(i) % 7);
    }
    return text;
}

// The route's conversion appended to out; whether a letter is left.
bool appendByRoute(const Cp1251Route& route, const std::string& bytes, std::string& out) {
    const std::size_t written = out.size();
    out.resize(written + route.outputBound(bytes.size()));
    const Cp1251Route::Written done = route.convert(bytes, out.data() + written);
    out.resize(std::size_t(done.end - out.data()));
    return done.leftLetters;
}

// What the route stands for: decoding into UTF-8, converting, encoding back.
std::string throughUtf8(const Converter& converter, const std::string& bytes) {
    return velmora::utf8ToCp1251(converter.convert(velmora::cp1251ToUtf8(bytes))).value();
}

TEST(Cp1251Route, ConvertsAsDecodingConvertingAndEncodingWould) {
    const struct {
        const char* name;
        Edits edits;
    } cases[] = {
        {"built-in table", {}},
        {"chat style values, digits among them", {{"ч", "4"}, {"ш", "6"}, {"щ", "6t"}, {"я", "q"}}},
        {"a value in Cyrillic, one empty, one long", {{"ж", "Ж"}, {"ъ", ""}, {"Щ", "SHTSHT7"}}},
        {"an ASCII value for a letter", {{"а", "\r\n"}}},
    };
    const std::string text = everyByteAndWords();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Converter converter(tableWith(c.edits));
        const auto route = Cp1251Route::of(converter);
        ASSERT_TRUE(route.has_value());
        std::string out = "kept";
        // Every byte once: the letters of other alphabets among them.
        EXPECT_TRUE(appendByRoute(*route, text, out));
        EXPECT_EQ(out, "kept" + throughUtf8(converter, text));
    }
}

// The route says when a text holds a letter that the table leaves, so that
// it is named; Bulgarian text, signs and digits hold none.
TEST(Cp1251Route, SaysWhenLettersOfOtherAlphabetsAreThere) {
    const Converter converter{velmora::TMappingTable()};
    const auto route = Cp1251Route::of(converter);
    ASSERT_TRUE(route.has_value());
    const std::string bulgarian =
        velmora::utf8ToCp1251("„Щъркел“ — 12 € «Юлия» № 3\r\n").value_or("");
    ASSERT_FALSE(bulgarian.empty());
    std::string out;
    EXPECT_FALSE(appendByRoute(*route, bulgarian, out));
    for (const char* other : {"Ђ", "ў", "Ё", "ї", "Ќ", "џ"}) {
        SCOPED_TRACE(other);
        EXPECT_TRUE(appendByRoute(*route, bulgarian + velmora::utf8ToCp1251(other).value(), out));
    }
    // Under ISO 9 they become Latin letters, and then no route is taken
    // where Windows-1251 lacks them.
    EXPECT_FALSE(Cp1251Route::of(Converter(velmora::TMappingTable(), velmora::Rules::Table,
                                           velmora::OtherLetters::Iso9))
                     .has_value());
}

TEST(Cp1251Route, NoneWhereBytesCannotStandForCharacters) {
    using velmora::Rules;
    const struct {
        const char* name;
        Edits edits;
        Rules rules = Rules::Table;
    } cases[] = {
        {"a value Windows-1251 lacks", {{"ш", "š"}}},
        {"a combination in effect", selfMapped({"Д", "ж"})},
        {"an image longer than seven bytes", {{"щ", "shtshtsht"}}},
        // A letter's conversion depends on its word (София -> Sofia).
        {"the official rules", {}, Rules::Official},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Cp1251Route::of(Converter(tableWith(c.edits), c.rules)).has_value());
    }
}

} // namespace

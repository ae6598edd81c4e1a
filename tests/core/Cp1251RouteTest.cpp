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
        route->convertAppend(text, out);
        EXPECT_EQ(out, "kept" + throughUtf8(converter, text));
    }
}

TEST(Cp1251Route, NoneWhereBytesCannotStandForCharacters) {
    const struct {
        const char* name;
        Edits edits;
    } cases[] = {
        {"a value Windows-1251 lacks", {{"ш", "š"}}},
        {"a combination in effect", selfMapped({"Д", "ж"})},
        {"an image longer than seven bytes", {{"щ", "shtshtsht"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Cp1251Route::of(Converter(tableWith(c.edits))).has_value());
    }
}

} // namespace

#include "core/kernels/Scans.h"
#include "core/table/TableGrowth.h"
#include "core/tolatin/CyrillicToLatin.h"
#include "core/tolatin/KeySearch.h"
#include "core/tolatin/OtherLetters.h"
#include "tests/core/ReferenceEngine.h"
#include "tests/core/TableEdits.h"
#include "tests/support/EachKernel.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

using velmora::CyrillicToLatin;
using velmora::OtherLetters;
using velmora::Rules;
using velmora::TMappingTable;

namespace {

using namespace velmora::testing;
using velmora::test::forEachKernel;

struct Case {
    const char* name;
    Edits edits;
    std::string input;
    std::string expected;
};

// A case's text as the kernels' wide steps see it: after `shift` dots, then
// eight times over, each time on a line of its own. A line end ends every
// word and no key holds it, so each line converts as the text alone does.
std::string longForm(const std::string& text, std::size_t shift) {
    std::string result(shift, '.');
    for (int i = 0; i < 8; ++i) {
        result += text + "\n";
    }
    return result;
}

// The case under every kernel, alone and in long form at every offset of the
// widest step.
void checkUnderEachKernel(const CyrillicToLatin& converter, const Case& c) {
    forEachKernel([&](const velmora::kernels::Kernel& kernel) {
        SCOPED_TRACE(kernel.name);
        EXPECT_EQ(converter.convert(c.input), c.expected);
        for (std::size_t shift = 0; shift <= velmora::kernels::kWidestStep; ++shift) {
            ASSERT_EQ(converter.convert(longForm(c.input, shift)), longForm(c.expected, shift))
                << "after " << shift << " dots";
        }
    });
}

void checkCases(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TMappingTable table = tableWith(c.edits);
        checkUnderEachKernel(CyrillicToLatin(table), c);
        EXPECT_EQ(velmora::reference::convertEscaped(c.input, table), c.expected)
            << "the case itself is wrong";
    }
}

// Says which kernels the engine's tests run under on this processor.
TEST(Engine, RunsUnderEveryKernelThisProcessorHas) {
    const std::string names = velmora::test::kernelNames();
    std::printf("Engine kernels under test: %s\n", names.c_str());
    EXPECT_EQ(names.substr(0, 8), "portable");
}

TEST(Engine, ConvertsWordsWithTheDefaultTable) {
    checkCases({
        {"hard sign and final ya", {}, "България", "Balgariya"},
        {"sht", {}, "Щастие", "Shtastie"},
        {"yu and ya", {}, "Юлия", "Yuliya"},
        {"combination letter by letter", {}, "Джоб", "Dzhob"},
        {"capital combination", {}, "ДЖ", "DZh"},
        {"no case adaptation", {}, "ЖАБА", "ZhABA"},
        {"ия at a word's end", {}, "Мария и Лия.", "Mariya i Liya."},
        {"all letters, in alphabet order",
         {},
         "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЬЮЯ абвгдежзийклмнопрстуфхцчшщъьюя",
         "ABVGDEZhZIYKLMNOPRSTUFHTsChShShtAYYuYa abvgdezhziyklmnoprstufhtschshshtayyuya"},
        {"other text unchanged",
         {},
         "Hello, World! 0123456789 ~@#$%^&*()_+-=[]{};':\"\\|,./<>? \t😀 ©ßçü 中文",
         "Hello, World! 0123456789 ~@#$%^&*()_+-=[]{};':\"\\|,./<>? \t😀 ©ßçü 中文"},
        {"letters outside the table unchanged", {}, "Ёлка і ѣ", "Ёlka і ѣ"},
        {"lines and line ends kept", {}, "Път\r\nмост\n\nда\n", "Pat\r\nmost\n\nda\n"},
        {"empty", {}, "", ""},
        {"emptied value deletes its key", {{"ъ", ""}}, "път", "pt"},
        {"edited value", {{"Ж", "J"}}, "Жаба", "Jaba"},
    });
}

// The wide kernels write a step's images by how long they are: at most two
// bytes, up to four (both also with letters beyond А..я in the step), and
// longer or holding a zero byte, which they leave to a narrower kernel's pass.
// checkCases puts each text at every offset of a step.
TEST(Engine, WritesImagesOfEveryLength) {
    const std::string text = "Щом бабата вижда жабата, тя яде ябълка.";
    checkCases({
        {"none to four bytes",
         {{"б", "bbbb"}, {"в", ""}},
         text,
         "Shtom bbbbabbbbata izhda zhabbbbata, tya yade yabbbbalka."},
        {"letters beyond А..я among them",
         {{"б", "bbbb"}},
         "ѝ Щом ёж бабата ѝ",
         "i Shtom ёzh bbbbabbbbata i"},
        {"one of five bytes",
         {{"л", "lllll"}},
         text,
         "Shtom babata vizhda zhabata, tya yade yaballlllka."},
        {"one holding a zero byte",
         {{"д", std::string("d\0", 2)}},
         "дядо и баба",
         std::string("d\0yad\0o i baba", 14)},
    });
}

// A text may end anywhere in a kernel's step, and a character may be cut
// short at its end: a text of every length up to a few of the widest steps,
// by a table of narrow images and one with an image of four bytes, with and
// without the official rules (whose spans between the words they concern
// end anywhere too).
TEST(Engine, ConvertsATextCutAtAnyLength) {
    std::string whole;
    while (whole.size() < 3 * velmora::kernels::kWidestStep) {
        whole += "Щом бабата вижда ѝ, тя яде ябълка. ";
    }
    for (const Edits& edits : {Edits{}, Edits{{"б", "bbbb"}}}) {
        const TMappingTable table = tableWith(edits);
        const CyrillicToLatin converter(table);
        const CyrillicToLatin official(table, Rules::Official);
        for (std::size_t size = 0; size <= whole.size(); ++size) {
            const std::string text = whole.substr(0, size);
            const std::string expected = velmora::reference::convertEscaped(text, table);
            const std::string officialExpected = velmora::reference::convertOfficial(text, table);
            forEachKernel([&](const velmora::kernels::Kernel& kernel) {
                ASSERT_EQ(converter.convert(text), expected) << kernel.name << ", " << size;
                ASSERT_EQ(official.convert(text), officialExpected)
                    << kernel.name << ", official rules, " << size;
            });
        }
    }
}

// The wide kernels look up a capital's image and its small letter's once when
// the two differ only in the case of their first letter, and each alone
// otherwise (and take that way alone when few pairs are alike): every letter
// of А..я in both cases, by tables whose pairs differ in each way, at every
// offset of a step.
TEST(Engine, WritesCapitalsAndSmallLettersAlikeOrNot) {
    const std::string alphabet = "АаБбВвГгДдЕеЖжЗзИиЙйКкЛлМмНнОоПпРрСсТтУуФфХхЦцЧчШшЩщЪъЫыЬьЭэЮюЯя";
    const Edits tables[] = {
        {}, // all pairs alike but Ы, ы, Э and э, which it leaves as they are
        // A pair more apart, or one of it alone narrow.
        {{"в", ""}, {"Ж", "ZHH"}},
        {{"Е", "YE"}},
        // More pairs apart: of other lengths, of other letters, an empty
        // image, one of a pair longer than two bytes.
        {{"Е", "YE"}, {"д", "D"}, {"в", ""}, {"Г", ""}, {"Ж", "ZHH"}, {"з", "zzz"}},
        {{"Ж", "\\n"}, {"ж", "*"}},           // first bytes that differ in the case bit alone
        {{"Ф", "Ф"}, {"ф", "ф"}, {"Я", "A"}}, // Cyrillic images, and one like an ASCII letter
    };
    for (const Edits& edits : tables) {
        const TMappingTable table = tableWith(edits);
        const CyrillicToLatin converter(table);
        const std::string text = alphabet + " " + alphabet;
        const std::string expected = velmora::reference::convertEscaped(text, table);
        forEachKernel([&](const velmora::kernels::Kernel& kernel) {
            for (std::size_t shift = 0; shift <= velmora::kernels::kWidestStep; ++shift) {
                ASSERT_EQ(converter.convert(longForm(text, shift)), longForm(expected, shift))
                    << kernel.name << ", table " << (&edits - tables) << ", after " << shift
                    << " dots";
            }
        });
    }
}

TEST(Engine, AppliesTheEntriesInOrderOnEachOthersResults) {
    const Edits combinationLetters = selfMapped({"Д", "ж", "Ь", "о", "Й", "д", "ь", "й"});
    checkCases({
        {"self-mapped letters let a combination match", selfMapped({"Д", "ж"}) + Edits{{"Дж", "Đ"}},
         "Джоб", "Đob"},
        {"all six combinations", combinationLetters, "Джоб Ьо Йо джоб ьо йо",
         "Dzhоb Yo Yo dzhоb yo yo"}, // the "о" of "Джоб" stays as it was mapped
        {"a value holding a later key is converted again", {{"А", "Б"}}, "АБ", "BB"},
        {"a value holding an earlier key stays", {{"Б", "А"}}, "АБ", "AА"},
        {"a later entry converts part of a value only",
         {{"я", "ьо"}},
         "я",
         "yо"}, // "ь" comes after "я" in the table, "о" before it
        {"a value re-creates a combination", selfMapped({"д"}) + Edits{{"ъ", "ж"}}, "дъ", "dzh"},
        {"a deletion brings a combination together", selfMapped({"Д", "ж"}) + Edits{{"а", ""}},
         "Даж", "Dzh"},
        {"a combination's value feeds a later combination",
         selfMapped({"Д", "ж", "Й", "о"}) + Edits{{"Дж", "Йо"}}, "Дж", "Yo"},
        {"a combination's value holding its own key does not loop",
         selfMapped({"д", "ж"}) + Edits{{"дж", "дждж"}}, "джж", "джджж"},
        {"a value holding its own key does not loop", {{"а", "аа"}}, "баба", "bааbаа"},
        {"an empty combination value deletes", selfMapped({"ь", "о"}) + Edits{{"ьо", ""}}, "ьор",
         "r"},
        {"combination letters converted in between", combinationLetters + Edits{{"о", "0"}}, "Йо",
         "Й0"},
    });
}

TEST(Engine, PassesInvalidUtf8Through) {
    const Edits combinations = selfMapped({"Д", "ж"});
    checkCases({
        {"stray bytes",
         {},
         "\xFFаб\x80в\xC0",
         "\xFF"
         "ab\x80v\xC0"},
        {"a sequence cut short at the end", {}, "аб\xD0", "ab\xD0"},
        {"a sequence cut short before a letter",
         {},
         "\xE0\xA0б",
         "\xE0\xA0"
         "b"},
        {"overlong and surrogate forms",
         {},
         "\xC0\xB0\xE0\x80\xB0\xED\xA0\x80\xF4\x90\x80\x80",
         "\xC0\xB0\xE0\x80\xB0\xED\xA0\x80\xF4\x90\x80\x80"},
        // "\xD0\xAF" is "Я", whose entry comes after that of "А".
        {"a deletion does not join two invalid bytes into a letter",
         {{"А", ""}},
         "\xD0А\xAF",
         "\xD0\xAF"},
        // "\xD0\xB6" is "ж", which would complete the combination "Дж".
        {"nor into a combination", combinations + Edits{{"а", ""}}, "Д\xD0а\xB6 Даж",
         "Д\xD0\xB6 Dzh"},
        {"an invalid byte separates a combination", combinations + Edits{{"а", ""}}, "Да\xFFаж",
         "Д\xFFж"},
        // "\xD1\x8F" is "я", whose entry comes after those of "а" and "б".
        {"invalid bytes in values stay opaque", {{"а", "\xD1"}, {"б", "\x8F"}}, "аб", "\xD1\x8F"},
        {"nor form a combination", combinations + Edits{{"а", "\xD0"}, {"б", "\xB6"}}, "Даб Дж",
         "Д\xD0\xB6 Dzh"},
    });
}

// Values that expand one another in a chain make images that grow without
// bound: the converter refuses such a table (core/table/TableGrowth.h), and
// converts one at the limit exactly.
TEST(Engine, ChainedExpansionsUpToTheLimit) {
    TMappingTable table;
    for (std::size_t i = 0; i + 1 < 30; ++i) {
        table.setValue(i, table[i + 1].Key + table[i + 1].Key); // "А" -> "ББ", "Б" -> "ВВ", ...
    }
    EXPECT_THROW(CyrillicToLatin{table}, velmora::GrowthLimitError);
    // Thirteen doublings from "А" to "Н": 16384 bytes.
    for (std::size_t i = 13; i + 1 < 30; ++i) {
        table.setValue(i, TMappingTable()[i].Value);
    }
    const CyrillicToLatin converter(table);
    const std::string text = std::string(table[0].Key) + "a" + table[12].Key;
    const std::string converted = converter.convert(text);
    EXPECT_EQ(converted.size(), (std::size_t(1) << 13) + 1 + 2);
    EXPECT_EQ(converted, velmora::reference::convert(text, table));
}

// A window that must hold the whole result asks its size first: counted by
// the images where the table converts letter by letter (a long image too,
// never expanded), by converting otherwise; with the official rules a final
// "я" counts as the longer of "я" and "а".
TEST(Engine, KnowsTheSizeOfItsOutputBeforeConverting) {
    const struct {
        const char* name;
        TMappingTable table;
        std::string text;
        Rules rules = Rules::Table;
        OtherLetters otherLetters = OtherLetters::Kept;
        std::size_t moreThanConverted = 0;
    } cases[] = {
        {"defaults", TMappingTable(), "Щастие, ЖАБА и Юлия! ABC 123 😀"},
        {"letters with marks compose", TMappingTable(), "Сергеи\u0306, е\u0308ж, Мари\u0301я"},
        {"invalid bytes and a letter cut short", TMappingTable(), "Ж\xFF\x80б\xE0\xA0Ж\xD0"},
        {"ѝ and ѐ", TMappingTable(), "ѝ сѐ Ѝ"},
        {"other letters kept", TMappingTable(), "Қазақстан, ы, ђ"},
        {"other letters by ISO 9", TMappingTable(), "Қазақстан, ы, ђ, Ӛ, ә\u0308", Rules::Table,
         OtherLetters::Iso9},
        {"deleted and long values", tableWith({{"а", ""}, {"б", std::string(2047, 'b')}}),
         "абв абв"},
        {"the worst table the limit accepts", worstAcceptedTable(), "Жаба, юя, Ѝ ѐ"},
        {"combinations", tableWith(selfMapped({"Д", "ж"})), "Джоб, Дж, жД"},
        {"official rules", TMappingTable(), "ЖАБА Жаба ще Ѝ", Rules::Official},
        {"official rules: a final \"я\" counts as \"я\"", TMappingTable(), "Юлия ИЯ",
         Rules::Official, OtherLetters::Kept, 2},
        // The state's name ends in "ия" too: its "я" counts one byte more.
        {"official rules: \"ъ\" of the state", tableWith({{"у", "uuu"}}), "България",
         Rules::Official, OtherLetters::Kept, 1},
        {"official rules: \"ъ\" counts as the longer", tableWith({{"у", "uuu"}}), "България ъ",
         Rules::Official, OtherLetters::Kept, 3},
        {"official rules by ISO 9", TMappingTable(), "ҚАЗАҚСТАН ӘЖ", Rules::Official,
         OtherLetters::Iso9},
        {"official rules, combinations", tableWith(selfMapped({"Д", "ж"})), "ДЖОБ Джоб",
         Rules::Official},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CyrillicToLatin converter(c.table, c.rules, c.otherLetters);
        EXPECT_EQ(converter.outputSize(c.text),
                  converter.convert(c.text).size() + c.moreThanConverted);
    }
}

TEST(Engine, SafePrefix) {
    struct PrefixCase {
        const char* name;
        Edits edits;
        std::string chunk;
        std::size_t expected;
        Rules rules = Rules::Table;
    };
    const Edits combinations = selfMapped({"Д", "ж"});
    std::string thirtyMarksBelow;
    for (int i = 0; i < 30; ++i) {
        thirtyMarksBelow += "\u0323";
    }
    const std::vector<PrefixCase> cases = {
        {"letters: all but the last, which a mark may follow", {}, "абв", 4},
        {"letters: everything before a blank", {}, "абв ", 7},
        {"a mark that may still compose", {}, "аби\u0323", 4},
        {"a mark that decides", {}, "аби\u0306", 8},
        {"a mark with no letter before it", {}, "a\u0323", 3},
        {"thirty marks decide", {}, "и" + thirtyMarksBelow, 62},
        {"combinations: not between a letter and its mark", selfMapped({"Д", "ж"}), "Дж и\u0323",
         4},
        {"empty", {}, "", 0},
        {"not inside a letter", {}, "аб\xD0", 4},
        {"not inside an emoji", {}, "a\xF0\x9F\x98", 1},
        {"after a whole emoji", {}, "a\xF0\x9F\x98\x80", 5},
        {"after an invalid byte", {}, "a\xFF", 2},
        {"after a sequence that cannot be completed", {}, "a\xE0\x80", 3},
        {"combinations: before the last character no key holds", combinations, "Дж аб", 4},
        {"combinations: none", combinations, "Джоб", 0},
        {"combinations: before an invalid byte", combinations, "Дж\xFFоб", 4},
        {"combinations: a stray continuation byte", combinations, "Дж\x80об", 4},
        {"combinations: not before a character cut short", combinations, "Дж a\xD0", 5},
        {"combinations: before an emoji", combinations, "Дж\xF0\x9F\x98\x80", 4},
        {"combinations: not before an emoji cut short", combinations, "Дж\xF0\x9F\x98", 0},
        // The official rules see a word whole: a cut after any character
        // that is neither a letter nor a mark, and never inside a word.
        {"official: after a no-break space", {}, "Иван\u00A0Пет", 10, Rules::Official},
        {"official: after quotation marks", {}, "„Иван“ Пет", 15, Rules::Official},
        {"official: after a dash", {}, "Иван—Пет", 11, Rules::Official},
        {"official: after an ellipsis", {}, "Иван…", 11, Rules::Official},
        {"official: after a line separator", {}, "Иван\u2028Пет", 11, Rules::Official},
        {"official: after an emoji", {}, "Иван😀Пет", 12, Rules::Official},
        {"official: after an invalid byte", {}, "Иван\xFFПет", 9, Rules::Official},
        {"official: after a stray continuation byte", {}, "Иван\x80Пет", 9, Rules::Official},
        {"official: none in a word", {}, "ИванПетров", 0, Rules::Official},
        {"official: none in a word of Latin letters", {}, "ЖАБАzhaba", 0, Rules::Official},
        {"official: marks belong to the word", {}, "Иван Мари\u0301я", 9, Rules::Official},
        {"official: not after a character cut short", {}, "Иван\u00A0\xD0", 10, Rules::Official},
        {"official: not after a space cut short", {}, "Иван \xC2", 9, Rules::Official},
        {"official: a letter beyond U+047F is no word letter",
         {},
         "Иван\u04D9Пет",
         10,
         Rules::Official},
        {"official: but may still compose with a mark", {}, "Иван \u04D9", 9, Rules::Official},
        {"official: with combinations, the same", combinations, "Дж\u00A0Дж", 6, Rules::Official},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CyrillicToLatin(tableWith(c.edits), c.rules).safePrefix(c.chunk), c.expected);
    }
}

// Bulgarian as it is written: ѝ, letters written with combining marks, and
// the letters of other Cyrillic alphabets, kept or in ISO 9.
// The look for marks and letters beyond the table's range, which sends a
// text off the fast path, finds such a byte wherever it is in a text of any
// length, and only a byte of the range: the bytes just outside it, Cyrillic
// letters around it, and the kernels' block ends do not confuse it.
TEST(Engine, FindsTheLeadBytesOfRareCharactersAnywhere) {
    forEachKernel([&](const velmora::kernels::Kernel& kernel) {
        SCOPED_TRACE(kernel.name);
        for (std::size_t size = 0; size <= 520; size += size < 70 ? 1 : 37) {
            std::string text;
            while (text.size() < size) {
                text += text.size() % 5 == 4 || text.size() + 1 == size ? "\xCB" : "\xD1\x8E";
            }
            text.resize(size);
            ASSERT_FALSE(velmora::kernels::holdsLeadIn(text, velmora::kernels::kMarkLeads))
                << size << " bytes";
            for (std::size_t place = 0; place < size; ++place) {
                std::string marked = text;
                marked[place] = char(place % 2 == 0 ? 0xCC : 0xCD);
                ASSERT_TRUE(velmora::kernels::holdsLeadIn(marked, velmora::kernels::kMarkLeads))
                    << size << " bytes, the mark's byte at " << place;
                marked[place] = char(0xCE);
                ASSERT_FALSE(velmora::kernels::holdsLeadIn(marked, velmora::kernels::kMarkLeads))
                    << size << " bytes, a byte above the range at " << place;
            }
        }
    });
}

// The replace-all stages' search looks at two bytes of a key at once: it finds
// the key wherever it stands in a text of any length, from any place on, and
// passes over the near misses around it (the two bytes it looks for with
// others between, each letter of the key alone).
TEST(Engine, FindsKeysAnywhere) {
    const struct {
        std::string key;
        std::string nearMisses;
    } cases[] = {{"дж", "д ждзж"}, {"ж", "шз д"}, {"Zh", "Z zh Zx h"}};
    forEachKernel([&](const velmora::kernels::Kernel& kernel) {
        SCOPED_TRACE(kernel.name);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key);
            for (std::size_t size = 0; size <= 140; size += size < 70 ? 1 : 7) {
                std::string text;
                while (text.size() < size) {
                    text += c.nearMisses;
                }
                text.resize(size);
                ASSERT_EQ(velmora::findKey(text, c.key, 0), text.find(c.key)) << size << " bytes";
                for (std::size_t place = 0; place <= size; ++place) {
                    std::string keyed = text;
                    keyed.insert(place, c.key);
                    for (const std::size_t from : {std::size_t(0), place / 2, place}) {
                        ASSERT_EQ(velmora::findKey(keyed, c.key, from), keyed.find(c.key, from))
                            << size << " bytes, the key at " << place << ", from " << from;
                    }
                }
            }
        }
    });
}

TEST(Engine, ReadsCyrillicAsWritten) {
    struct WrittenCase {
        const char* name;
        Edits edits;
        Rules rules;
        OtherLetters otherLetters;
        std::string input;
        std::string expected;
    };
    const Rules table = Rules::Table;
    const Rules official = Rules::Official;
    const OtherLetters kept = OtherLetters::Kept;
    const OtherLetters iso9 = OtherLetters::Iso9;
    const std::vector<WrittenCase> cases = {
        {"ѝ as и", {}, table, kept, "Дадох ѝ книгата.", "Dadoh i knigata."},
        {"Ѝ as И", {}, table, kept, "ДАДОХ Ѝ", "DADOH I"},
        {"ѝ follows the table's и", {{"и", "ï"}, {"И", "Ï"}}, table, kept, "ѝ Ѝ", "ï Ï"},
        {"ѐ as е with its grave kept", {}, table, kept, "сѐ СЀ", "se\u0300 SE\u0300"},
        {"и and a breve are й", {}, table, kept, "Сергеи\u0306 СЕРГЕИ\u0306", "Sergey SERGEY"},
        {"и and a grave are ѝ", {}, table, kept, "и\u0300 И\u0300", "i I"},
        {"е and a diaeresis are ё, kept", {}, table, kept, "е\u0308лка", "ёlka"},
        {"a stress mark stays", {}, table, kept, "Мари\u0301я", "Mari\u0301ya"},
        {"a mark below neither blocks nor moves", {}, table, kept, "и\u0323\u0306", "y\u0323"},
        {"a mark above blocks the next", {}, table, kept, "и\u0301\u0306", "i\u0301\u0306"},
        {"the grapheme joiner blocks", {}, table, kept, "и\u034F\u0306", "i\u034F\u0306"},
        {"U+0344 is a diaeresis and an acute", {}, table, kept, "е\u0344", "ё\u0301"},
        {"marks after no Cyrillic letter", {}, table, kept, "e\u0308 \u0306", "e\u0308 \u0306"},
        {"a composed letter meets a combination", selfMapped({"Й", "о"}), table, kept, "И\u0306о",
         "Yo"},
        {"other alphabets kept",
         {},
         table,
         kept,
         "Солженицын, Ёлка, Київ",
         "Solzhenitsыn, Ёlka, Kiїv"},
        {"other alphabets in ISO 9",
         {},
         table,
         iso9,
         "Солженицын, Ёлка, Київ",
         "Solzhenitsyn, Ëlka, Kiïv"},
        {"Serbian and Macedonian",
         {},
         table,
         iso9,
         "Ђорђе Љубљана Њива Џеп Ћуприја Јован ѓ ќ ѕ",
         "Đorđe L\u0302ubl\u0302ana N\u0302iva D\u0302ep Ćupriǰa J\u030Covan ǵ ḱ ẑ"},
        {"Ukrainian and Belarusian",
         {},
         table,
         iso9,
         "Ґанок їжак Єва Іван ўсё",
         "G\u0300anok ïzhak Êva Ìvan ǔsë"},
        {"Russian", {}, table, iso9, "Эхо сын ЭХО", "Èho syn ÈHO"},
        {"old Bulgarian, where ISO 9 has a row", {}, table, iso9, "ѣ Ѣ ѫ Ѫ ѭ ѧ ѩ", "ě Ě ǎ Ǎ ѭ ѧ ѩ"},
        {"beyond U+047F", {}, table, iso9, "Ӂ ҕ ө Ӹ ӛ", "Z\u0306 ğ ô Ÿ à"},
        {"Kazakh", {}, table, iso9, "Қазақстан, Үкімет, Ұлттық", "Ķazaķstan, Ùkìmet, U\u0307lttyķ"},
        {"every row beyond U+047F, capital and small",
         {},
         table,
         iso9,
         "ҚқҢңҮүҰұӚӛӪӫӲӳӤӥҠҡҸҹӇӈ ҖҗҪҫҬҭҲҳҶҷ",
         "ĶķŅņÙùU\u0307u\u0307ÀàŐőŰűÎîǨǩĈĉŇň Ž\u0326ž\u0326ȘșȚțH\u0326h\u0326C\u0326c\u0326"},
        {"letters no ISO 9 table has stay", {}, table, iso9, "Ҙҙ Ӆӆ Ӎӎ", "Ҙҙ Ӆӆ Ӎӎ"},
        {"official: ISO 9 letters beyond U+047F end a word",
         {},
         official,
         iso9,
         "ҚАЗАҚСТАН Үкімет",
         "ĶAZAĶSTAN Ùkìmet"},
        {"a letter composed, then in ISO 9", {}, table, iso9, "е\u0308 У\u0306", "ë Ǔ"},
        {"a value's letters stay", {{"а", "ё"}}, table, iso9, "а ё", "ё ë"},
        {"official: ISO 9 in a word of capitals",
         {},
         official,
         iso9,
         "АЛЁНА Алёна ЁЖ",
         "ALËNA Alëna ËZH"},
        {"official: ISO 9 between words", {}, official, iso9, "ЖАҐА ґ", "ZHAG\u0300A g\u0300"},
        {"official: ыя is no ия", {}, official, iso9, "Мыя", "Myya"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TMappingTable t = tableWith(c.edits);
        const bool withIso9 = c.otherLetters == iso9;
        EXPECT_EQ(CyrillicToLatin(t, c.rules, c.otherLetters).convert(c.input), c.expected);
        EXPECT_EQ(c.rules == official ? velmora::reference::convertOfficial(c.input, t, withIso9)
                                      : velmora::reference::convertEscaped(c.input, t, withIso9),
                  c.expected)
            << "the case itself is wrong";
    }
}

// The official rules: what the Act asks of the default table, and how the
// rules read for any table.
TEST(OfficialRules, ConvertsByTheRules) {
    const Edits scientific = {{"Ж", "Ž"},  {"ж", "ž"},  {"Ю", "Ju"}, {"ю", "ju"}, {"Я", "Ja"},
                              {"я", "ja"}, {"Щ", "Št"}, {"щ", "št"}, {"Ъ", "Ǎ"},  {"ъ", "ǎ"}};
    const std::vector<Case> cases = {
        // The Act's examples and the defaults.
        {"final ия", {}, "София", "Sofia"},
        {"final ия in capitals", {}, "ЮЛИЯ", "YULIA"},
        {"punctuation ends a word", {}, "Мария, Лия.", "Maria, Lia."},
        {"a hyphen ends a word", {}, "София-Град", "Sofia-Grad"},
        {"digits, line ends, the text's end end a word",
         {},
         "Лия2\nЛия\r\nЛия",
         "Lia2\nLia\r\nLia"},
        {"a byte that is not UTF-8 ends a word", {}, "Лия\xFF", "Lia\xFF"},
        {"ия inside a word", {}, "Юлиян Мариянка", "Yuliyan Mariyanka"},
        {"я after another letter", {}, "Моя стая", "Moya staya"},
        {"ия of other cases", {}, "ИЯ ия Ия иЯ", "IA ia Ia iA"},
        {"the state", {}, "България", "Bulgaria"},
        {"the state in capitals", {}, "БЪЛГАРИЯ", "BULGARIA"},
        {"the state in a sentence", {}, "в Република България.", "v Republika Bulgaria."},
        {"other words of its root",
         {},
         "Българията българин българия",
         "Balgariyata balgarin balgaria"},
        {"a name in capitals", {}, "ИВАН ЖЕЛЯЗКОВ", "IVAN ZHELYAZKOV"},
        {"capitals", {}, "ЖАБА ЩАСТИЕ ДЖОБ ЮЛ", "ZHABA SHTASTIE DZHOB YUL"},
        {"one capital keeps the values", {}, "Жаба Щастие", "Zhaba Shtastie"},
        {"a one-letter word keeps its value", {}, "Ж. Щ Я", "Zh. Sht Ya"},
        {"a word with a small letter is no capital word", {}, "ЖАБа", "ZhABa"},
        {"Latin capitals in the word count", {}, "ЖA ЖAБA", "ZHA ZHABA"},
        {"a Latin small letter makes it mixed", {}, "Жx ЖАБАs", "Zhx ZhABAs"},
        {"a letter outside the table counts", {}, "ЖЫ Жы ЁЖ", "ZHЫ Zhы ЁZH"},
        {"a stress mark belongs to the word",
         {},
         "ЖА\u0301БА Мари\u0301я СОФИ\u0301Я",
         "ZHA\u0301BA Mari\u0301a SOFI\u0301A"},
        {"the state with a stress mark", {}, "Бълга\u0301рия", "Bulga\u0301ria"},
        {"a mark after a gap starts no word", {}, "\u0301Лия-\u0301я", "\u0301Lia-\u0301ya"},
        {"a mark between letters joins them", {}, "Ли\u0301я", "Li\u0301a"},
        {"ѝ is и, but ѝя is no ия", {}, "Дадох ѝ книгата. Ѝя", "Dadoh i knigata. Iya"},
        {"a letter and its mark composed first", {}, "Сергеи\u0306 ГЕРОИ\u0306", "Sergey GEROY"},
        {"text without letters unchanged", {}, "1, 2; 3! 😀 ©", "1, 2; 3! 😀 ©"},
        // Any table.
        {"the final я takes а's value", {{"а", "ā"}, {"я", "ja"}}, "Мария Я", "Māriā Ya"},
        {"the final Я takes А's value", {{"А", "Ā"}, {"Я", "JA"}}, "МАРИЯ", "MĀRIĀ"},
        {"the state's ъ takes у's value",
         {{"у", "ou"}, {"ъ", "ă"}},
         "България българия",
         "Boulgaria bălgaria"},
        {"scientific capitals", scientific, "ЖАБА ЮЛИЯ ЩАСТИЕ ЪГЪЛ", "ŽABA JULIA ŠTASTIE ǍGǍL"},
        {"accented small letters become capitals", {{"Ж", "Žhàÿāǎž"}}, "ЖЖ", "ŽHÀŸĀǍŽŽHÀŸĀǍŽ"},
        {"letters without a capital of their own stay",
         {{"Ж", "ıĸŉſßʹ’ж"}},
         "ЖЖ",
         "ıĸŉſßʹ’ZHıĸŉſßʹ’ZH"},
        {"a value's Cyrillic letters that later entries convert",
         {{"Ж", "жж"}},
         "ЖАБА Жаба",
         "ZHZHABA zhzhaba"},
        {"a combination that fires in a capital word",
         selfMapped({"Д"}) + Edits{{"Ж", "ж"}, {"ж", "ж"}, {"Дж", "dzh"}}, "ДЖОБ Джоб",
         "DZHOB dzhob"},
        {"an emptied а empties the final я", {{"а", ""}}, "Мария", "Mri"},
        {"bytes of values stay bytes", {{"А", "\xC3"}, {"Б", "\xA9"}}, "АБ", "\xC3\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TMappingTable table = tableWith(c.edits);
        checkUnderEachKernel(CyrillicToLatin(table, Rules::Official), c);
        EXPECT_EQ(velmora::reference::convertOfficial(c.input, table), c.expected)
            << "the case itself is wrong";
    }
}

// Off, nothing of the rules applies.
TEST(OfficialRules, OffByDefault) {
    EXPECT_EQ(CyrillicToLatin(TMappingTable()).convert("Юлия ЖАБА България"),
              "Yuliya ZhABA Balgariya");
    EXPECT_EQ(CyrillicToLatin(TMappingTable(), Rules::Table).convert("София"), "Sofiya");
}

// Random tables and texts, with a bias towards what makes the entries
// interact: letters that form combinations, values holding keys, empty
// values, and bytes that are not valid UTF-8.
class RandomTables : public ::testing::Test {
protected:
    std::mt19937 random{20240611};

    std::size_t below(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    }
    bool chance(double p) { return std::bernoulli_distribution(p)(random); }

    template <std::size_t N> const char* pick(const char* const (&items)[N]) {
        return items[below(N)];
    }

    static constexpr const char* kCombinationLetters[] = {"Д", "ж", "Ь", "о", "Й",
                                                          "д", "ь", "й", "Ж", "О"};
    static constexpr const char* kOther[] = {"a", "Zh", " ", "\n", "ё", "😀", "x", "\r"};
    // Lone bytes, among them the halves of combination letters.
    static constexpr const char* kInvalid[] = {"\xFF", "\xD0", "\xD1", "\x80", "\x8F",     "\xB6",
                                               "\xBE", "\x94", "\x8C", "\x99", "\xE0\xA0", "\xC0"};

    const char* anyLetter() {
        static const TMappingTable defaults;
        return defaults[below(60)].Key.c_str();
    }

    std::string randomValue(const std::string& key, bool invalidBytes) {
        if (chance(0.35)) {
            return key;
        }
        if (chance(0.2)) {
            return "";
        }
        std::string value;
        for (std::size_t n = 1 + below(3); n > 0; --n) {
            const std::size_t kind = below(10);
            if (kind < 4) {
                value += pick(kCombinationLetters);
            } else if (kind < 5) {
                value += anyLetter();
            } else if (kind < 9 || !invalidBytes) {
                value += pick(kOther);
            } else {
                value += pick(kInvalid);
            }
        }
        return value;
    }

    TMappingTable randomTable() {
        TMappingTable table;
        const bool invalidBytes = chance(0.2);
        for (std::size_t i = 0; i < table.size(); ++i) {
            table.setValue(i, randomValue(table[i].Key, invalidBytes));
        }
        return table;
    }

    std::string randomText(std::size_t maxPieces) {
        std::string text;
        for (std::size_t n = below(maxPieces + 1); n > 0; --n) {
            const std::size_t kind = below(10);
            if (kind < 4) {
                text += pick(kCombinationLetters);
            } else if (kind < 7) {
                text += anyLetter();
            } else if (kind < 9) {
                text += pick(kOther);
            } else {
                text += pick(kInvalid);
            }
        }
        return text;
    }
};

// The official rules against their literal implementation, on texts with
// words of every kind: capitals, Latin letters, "ия" and the state's name.
TEST_F(RandomTables, OfficialRulesConvertLikeTheirLiteralImplementation) {
    static constexpr const char* kWords[] = {
        "ия",     "ИЯ",     "иЯ", "България", "БЪЛГАРИЯ",     "ЖАБА", "Ab", "ZZ",
        "-",      "'",      "ѝ",  "Ѣѣ",       "\u00A0",       "„",    "“",  "—",
        "\u2028", "\u0301", "ә",  "\u0306",   "\u04D9\u0308", "\xFF"};
    for (int t = 0; t < 200; ++t) {
        const TMappingTable table = t == 0 ? TMappingTable() : randomTable();
        const CyrillicToLatin converter(table, Rules::Official);
        for (int k = 0; k < 20; ++k) {
            std::string text;
            for (int piece = 0; piece < 4; ++piece) {
                text += randomText(8);
                text += pick(kWords);
            }
            const std::string expected = velmora::reference::convertOfficial(text, table);
            forEachKernel([&](const velmora::kernels::Kernel& kernel) {
                ASSERT_EQ(converter.convert(text), expected)
                    << kernel.name << ", table " << t << ", text " << k;
            });
            const std::size_t chunk = below(text.size() + 1);
            const std::size_t cut = converter.safePrefix(std::string_view(text).substr(0, chunk));
            ASSERT_LE(cut, chunk);
            ASSERT_EQ(converter.convert(text.substr(0, cut)) + converter.convert(text.substr(cut)),
                      converter.convert(text))
                << "table " << t << ", text " << k << ", cut " << cut << " of " << chunk;
        }
    }
}

TEST_F(RandomTables, ConvertsLikeTheLiteralAlgorithm) {
    for (int t = 0; t < 200; ++t) {
        const TMappingTable table = t == 0 ? TMappingTable() : randomTable();
        const CyrillicToLatin converter(table);
        for (int k = 0; k < 20; ++k) {
            const std::string text = randomText(40);
            const std::string expected = velmora::reference::convertEscaped(text, table);
            forEachKernel([&](const velmora::kernels::Kernel& kernel) {
                ASSERT_EQ(converter.convert(text), expected)
                    << kernel.name << ", table " << t << ", text " << k;
            });
        }
    }
}

// Long enough for the fast pass's blocks and steps to end anywhere, and for
// tables with combinations to convert in several pieces; with the official
// rules too, with words that the rules concern among the rest.
TEST_F(RandomTables, ConvertsLongTexts) {
    static constexpr const char* kWords[] = {" ия ", "ИЯ ", " България ", "ЖАБА", "Ab", "ZZ"};
    for (int t = 0; t < 4; ++t) {
        const TMappingTable table = t == 0 ? TMappingTable() : randomTable();
        // The official rules' literal implementation costs far more: their
        // text is shorter, but still more than one block of the fast path.
        std::string text;
        std::string officialText;
        while (text.size() < 40000) {
            text += randomText(40);
            if (chance(0.3)) {
                text += pick(kWords);
            }
            if (text.size() < 20000) {
                officialText = text;
            }
        }
        const std::string expected = velmora::reference::convertEscaped(text, table);
        const std::string officialExpected =
            velmora::reference::convertOfficial(officialText, table);
        const CyrillicToLatin converter(table);
        const CyrillicToLatin official(table, Rules::Official);
        forEachKernel([&](const velmora::kernels::Kernel& kernel) {
            ASSERT_EQ(converter.convert(text), expected) << kernel.name << ", table " << t;
            ASSERT_EQ(official.convert(officialText), officialExpected)
                << kernel.name << ", official rules, table " << t;
        });
    }
}

TEST_F(RandomTables, KnowTheSizeOfTheirOutput) {
    for (int t = 0; t < 100; ++t) {
        const TMappingTable table = t == 0 ? TMappingTable() : randomTable();
        const CyrillicToLatin converter(table);
        const CyrillicToLatin official(table, Rules::Official);
        for (int k = 0; k < 20; ++k) {
            const std::string text = randomText(30);
            ASSERT_EQ(converter.outputSize(text), converter.convert(text).size())
                << "table " << t << ", text " << k;
            // The letters that the official rules may take for others count
            // as the longer of the two.
            std::size_t taken = 0;
            for (const char* letter : {"я", "Я", "ъ", "Ъ"}) {
                for (std::size_t at = text.find(letter); at != text.npos;
                     at = text.find(letter, at + 1)) {
                    ++taken;
                }
            }
            const std::size_t size = official.outputSize(text);
            const std::size_t converted = official.convert(text).size();
            ASSERT_GE(size, converted) << "table " << t << ", text " << k;
            ASSERT_LE(size, converted + taken * 16) << "table " << t << ", text " << k;
        }
    }
}

TEST_F(RandomTables, AgreesOnSafeCuts) {
    for (int t = 0; t < 100; ++t) {
        const TMappingTable table = t == 0 ? TMappingTable() : randomTable();
        const CyrillicToLatin converter(table);
        for (int k = 0; k < 20; ++k) {
            const std::string text = randomText(30);
            const std::string whole = converter.convert(text);
            const std::size_t chunk = below(text.size() + 1);
            const std::size_t cut = converter.safePrefix(std::string_view(text).substr(0, chunk));
            ASSERT_LE(cut, chunk);
            ASSERT_EQ(converter.convert(text.substr(0, cut)) + converter.convert(text.substr(cut)),
                      whole)
                << "table " << t << ", text " << k << ", cut " << cut << " of " << chunk;
        }
    }
}

} // namespace

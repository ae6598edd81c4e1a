#include "core/tocyrillic/LatinToCyrillic.h"

#include "core/table/MappingTable.h"
#include "core/tocyrillic/WordData.h"
#include "tests/core/TableEdits.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace velmora {
namespace {

struct Case {
    std::string_view latin;
    std::string_view cyrillic;
};

// A small word list of our own (Windows-1251 bytes), so that these cases
// say exactly which forms exist and how often each is used.
// samWeight: how often сам is used.
std::shared_ptr<const WordData> smallList(int samWeight = 3) {
    const std::vector<std::pair<std::string, int>> bulgarian = {
        {"\xE6\xE0\xE1\xE0", 0},             // жаба
        {"\xF1\xFA\xEC", 12},                // съм
        {"\xF1\xE0\xEC", samWeight},         // сам
        {"\xF9\xE5", 10},                    // ще
        {"\xE8\xE7\xF5\xEE\xE4", 0},         // изход
        {"\xE4\xE5\xF2\xF1\xF2\xE2\xEE", 0}, // детство
        {"\xF6\xE2\xE5\xF2\xE5", 0},         // цвете
        {"\xF7\xEE\xE2\xE5\xEA", 2},         // човек
        {"\xEE\xEA", 2},                     // ок
        {"\xED\xE5", 12},                    // не
        {"\xEC\xE0\xE6\xE0\xF2", 5},         // мажат
        {"\xEC\xFA\xE6\xFA\xF2", 6},         // мъжът
        {"\xF7\xE0\xE2\xE4\xE0\xF0", 0},     // чавдар, a name (below)
        {"\xE0", 10},                        // а
        {"\xE0\xE7", 8},                     // аз
        {"\xF2\xE8", 8},                     // ти
        {"\xF1\xE8", 8},                     // си
        {"\xEF\xE0\xEA", 6},                 // пак
        {"\xEF\xFA\xEA", 3},                 // пък
        {"\xEB\xE8", 8},                     // ли
        {"\xE2\xF1\xE5", 6},                 // все
        {"\xE1\xE8\xEB", 5},                 // бил
        {"\xEF\xE5\xF7\xE0\xF2\xE0\xF2", 0}, // печатат
        {"\xEF\xE5\xF7\xE0\xF2\xFA\xF2", 0}, // печатът
        {"\xE1\xEE\xE3\xE0\xF2", 1},         // богат
        {"\xE1\xEE\xE3\xFA\xF2", 0},         // богът
        {"\xF8\xEE\xF4\xFC\xEE\xF0", 0},     // шофьор
        {"\xFF\xE2\xE0", 0},                 // ява
    };
    std::string reason;
    auto words = WordData::parse(
        WordData::encode(bulgarian, {"OK", "NE", "the", "house", "Facebook", "km", "kg", "min"}, {},
                         {"\xF7\xE0\xE2\xE4\xE0\xF0"}),
        reason);
    EXPECT_TRUE(words) << reason;
    return words;
}

std::string convert(std::string_view text, const LatinReadings& readings = LatinReadings(),
                    int samWeight = 3) {
    LatinToCyrillic converter(smallList(samWeight), readings);
    return converter.convert(text);
}

TEST(LatinToCyrillicTest, ChoosesListedFormsByWeight) {
    const Case cases[] = {
        // "a" is а or ъ: both are words, the likelier one wins.
        {"sam", "съм"},
        // Two letters for one sound, or two sounds: the list decides.
        {"izhod", "изход"},
        {"detstvo", "детство"},
        {"tsvete", "цвете"},
        {"cvete", "цвете"},
        {"shte", "ще"},
        {"i 6te", "и ще"},
        {"i 4ovek", "и човек"},
        // Not in the list: the usual letters, "sht" as one щ.
        {"shtastie", "щастие"},
        {"zhivot", "живот"},
        {"kyshta", "къща"},
        // "ia" is ия only at a word's end.
        {"miliana amelia", "милиана амелия"},
        // Chat writes ьо as "io" too; a word in no list keeps и and о.
        {"i 6ofior, shofyor, radio", "и шофьор, шофьор, радио"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.latin));
        EXPECT_EQ(convert(c.latin), c.cyrillic);
    }
}

// Where the word's weight chooses one of two forms, the word next to it,
// with only blanks between, may choose the other.
TEST(LatinToCyrillicTest, TheWordNextToItSettlesAWord) {
    const struct {
        std::string_view latin;
        std::string_view cyrillic;
        int samWeight;
    } cases[] = {
        // съм is likelier alone; after a form of the verb, сам.
        {"sam", "съм", 3},
        {"ti si sam", "ти си сам", 3},
        {"TI SI SAM, Ti si Sam", "ТИ СИ САМ, Ти си Сам", 3},
        {"ti si\n  sam", "ти си\n  сам", 3},
        {"ti si, sam", "ти си, съм", 3},
        // Letters that cannot be read as the other form keep theirs.
        {"ti si s`m", "ти си съм", 3},
        // сам likelier alone; after "аз" or before "бил", съм.
        {"sam", "сам", 14},
        {"az sam, sam bil", "аз съм, съм бил", 14},
        {"Az, sam", "Аз, сам", 14},
        // пак is likelier alone; after "а" or before "аз", пък; not in
        // "все пак".
        {"pak li", "пак ли", 3},
        {"a pak; pak az", "а пък; пък аз", 3},
        {"vse pak az, pak, az", "все пак аз, пак, аз", 3},
        // The word after it is on its line.
        {"pak\taz, pak\naz", "пък\tаз, пак\nаз", 3},
        // A noun with its article rather than a verb in "-ат", unless the
        // word before calls for a verb or the verb is used more.
        {"pechatat, te pechatat, da pechatat", "печатът, те печатат, да печатат", 3},
        {"bogat", "богат", 3},
        // Other а letters of the word may be ъ too.
        {"mazhat, te mazhat", "мъжът, те мажат", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.latin));
        EXPECT_EQ(convert(c.latin, LatinReadings(), c.samWeight), c.cyrillic);
    }
}

// A chat digit has no case: beside a single capital the word is in capitals
// ("4E" ЧЕ as "CHE").
// A word in no list takes the letters that the data's letter model finds
// likeliest, or without one the cheapest readings ("ts" ц).
TEST(LatinToCyrillicTest, ALetterModelSpellsWordsInNoList) {
    // Every letter alike but ц, and "с" likely after "т".
    std::vector<std::pair<std::string, int>> letters = {{" ", 20}, {"\xF2\xF1", 2}};
    for (int letter = 0xE0; letter <= 0xFF; ++letter) {
        letters.emplace_back(std::string(1, static_cast<char>(letter)), letter == 0xF6 ? 80 : 20);
    }
    std::string reason;
    const auto words =
        WordData::parse(WordData::encode({{"\xF1\xFA\xEC", 12}}, {}, letters), reason);
    ASSERT_TRUE(words) << reason;
    LatinToCyrillic withModel(words, LatinReadings());
    EXPECT_EQ(withModel.convert("Hetski sam"), "Хетски съм");
    EXPECT_EQ(convert("Hetski sam"), "Хецки съм");
    // A capital inside a sentence is a name's: its letters are not those of
    // Bulgarian words, and the cheapest readings spell it. Where the sentence
    // begins, and in small letters, the model spells the word; the same
    // word is spelled by its place each time, not as it was last.
    EXPECT_EQ(withModel.convert("sam Hetski. Hetski sam, hetski, HETSKI"),
              "съм Хецки. Хетски съм, хетски, ХЕТСКИ");
    // Where a sentence begins, a word with a capital before another one is
    // a name too (a first name before a surname), and so is one alone on a
    // line that a dash opens (an author's).
    EXPECT_EQ(withModel.convert("-- Hetski Hetski\nHetski Sam"), "-- Хецки Хецки\nХецки Съм");
    EXPECT_EQ(withModel.convert("-- Hetski sam\n\n-- Hetski\n\nHetski!"),
              "-- Хетски съм\n\n-- Хецки\n\nХетски!");
}

// The other list's forms spell a word only where the Bulgarian list has no
// spelling of it, and its names are names as the list's are; a file without
// them (an older one) guesses those words.
TEST(LatinToCyrillicTest, TheOtherListSpellsWhatTheListLacks) {
    const std::vector<std::pair<std::string, int>> bulgarian = {
        {"\xEF\xFA\xF2", 0}, // път
        {"\xE8", 10},        // и
    };
    const std::vector<std::string> extraForms = {
        "\xE0\xE9\xE4\xE5",     // айде
        "\xEF\xE0\xF2",         // пат
        "\xF8\xE8\xEF\xEA\xE0", // шипка, a name (below)
        "\xE0\xF7",             // ач
    };
    std::string reason;
    const auto withExtras = WordData::parse(
        WordData::encode(bulgarian, {}, {}, {}, extraForms, {"\xF8\xE8\xEF\xEA\xE0"}), reason);
    const auto without = WordData::parse(WordData::encode(bulgarian, {}), reason);
    ASSERT_TRUE(withExtras && without) << reason;
    const struct {
        std::string_view latin;
        std::string_view withExtras;
        std::string_view without;
    } cases[] = {
        {"aide", "айде", "аиде"},
        // The list's form, though "a" for ъ costs more.
        {"pat", "път", "път"},
        // A chat digit starts a name with a capital.
        {"i 6ipka", "и Шипка", "и шипка"},
        // A chat digit is a letter in them only where chat writes one.
        {"A4", "A4", "A4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.latin));
        EXPECT_EQ(LatinToCyrillic(withExtras, LatinReadings()).convert(c.latin), c.withExtras);
        EXPECT_EQ(LatinToCyrillic(without, LatinReadings()).convert(c.latin), c.without);
    }
}

// A name keeps the cheapest readings, but where one spelling of its
// beginning begins listed words and the cheapest does not, that one: a name
// is often made from a word or a place (Търново, Търновската). A name of
// the list wins over the cheapest readings unless only a rare chat reading
// reaches it.
TEST(LatinToCyrillicTest, ANameKeepsTheBeginningOfListedWords) {
    std::string reason;
    const auto words =
        WordData::parse(WordData::encode({{"\xF2\xFA\xF0\xED\xEE\xE2\xEE", 0},     // търново
                                          {"\xF0\xE0\xEA\xEE\xE2\xE8\xED\xE0", 0}, // раковина
                                          {"\xF2\xE0\xF0\xE0", 0},                 // тара
                                          {"\xF0\xFA\xEA\xEE\xE2\xEE\xE4\xFF", 0}, // ръководя
                                          {"\xF1\xF2\xE8\xEB\xFF\xED", 0}},        // стилян
                                         {}, {}, {"\xF1\xF2\xE8\xEB\xFF\xED"}),
                        reason);
    ASSERT_TRUE(words) << reason;
    const Case cases[] = {
        {"i Tarnovskata", "и Търновската"},
        // Both spellings begin words: the cheapest.
        {"i Rakovski", "и Раковски"},
        {"i Tarov", "и Таров"},
        // A name of the list that a rare chat reading ("ia" for я) reaches
        // is another name, written as it stands; by the usual readings, or
        // in small letters, the list's.
        {"i Stilian", "и Стилиан"},
        {"-- Stilian", "-- Стилиан"},
        {"i Stilyan, Stilqn, stilian", "и Стилян, Стилян, стилян"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.latin));
        EXPECT_EQ(LatinToCyrillic(words, LatinReadings()).convert(c.latin), c.cyrillic);
    }
}

TEST(LatinToCyrillicTest, KeepsTheCasePattern) {
    const Case cases[] = {
        {"zhaba", "жаба"},  {"Zhaba", "Жаба"}, {"ZHABA", "ЖАБА"}, {"ZhABA", "ЖАБА"},
        {"4OVEK", "ЧОВЕК"}, {"Shte", "Ще"},    {"NE", "НЕ"},      {"A", "А"},
        {"6TE", "ЩЕ"},      {"4E", "ЧЕ"},      {"i 4e", "и че"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.latin));
        EXPECT_EQ(convert(c.latin), c.cyrillic);
    }
}

// A chat digit that starts a word has no case either: where a sentence
// begins it stands for a capital. A line by itself may go on with the
// sentence before it; a blank line or a dash that opens a line starts one.
TEST(LatinToCyrillicTest, AChatDigitTakesACapitalWhereASentenceBegins) {
    const Case cases[] = {
        {"4ovek", "Човек"},
        {"i 4ovek. 4ovek sam", "и човек. Човек съм"},
        {"da? 6te! 4ovek\u2026 4e, 4ovek", "да? Ще! Човек\u2026 Че, човек"},
        {"„Da. 4ovek“ (4ovek)", "„Да. Човек“ (човек)"},
        {"edin\n4ovek", "един\nчовек"},
        {"edin\r\n \r\n4ovek", "един\r\n \r\nЧовек"},
        // A dash that opens a line after a sentence's end or a colon opens
        // dialogue or an author's line; after a word, the sentence goes on.
        {"edin:\n\t\t-- 4ovek!\n\u2014 4ovek - 4ovek",
         "един:\n\t\t-- Човек!\n\u2014 Човек - човек"},
        {"edin\n- 4ovek", "един\n- човек"},
        {"mp4. 4ovek", "mp4. Човек"},
        {"i 4. 4ovek", "и 4. Човек"},
        {"i www.zhaba.bg 4ovek", "и www.zhaba.bg човек"},
        // A Latin capital keeps its case wherever it is.
        {"i Zhaba. zhaba", "и Жаба. жаба"},
        // A name of the list, wherever it is (once spelled, and remembered).
        {"i 4avdar, 4avdar", "и Чавдар, Чавдар"},
        // After a word with a capital, a word in no list is a surname; a
        // listed word, or anything after punctuation or a line's end, is not.
        {"i Sa6o 4ernokov", "и Сашо Черноков"},
        {"i Zhaba 4ovek", "и Жаба човек"},
        {"i Sa6o, 4ernokov", "и Сашо, черноков"},
        {"i Sa6o\n4ernokov", "и Сашо\nчерноков"},
        // Where a sentence begins, a listed word's capital is the
        // sentence's; a word in no list is a name still.
        {"Zhaba 4ernokov. Sa6o 4ernokov", "Жаба черноков. Сашо Черноков"},
        // A letter in capitals and a point is an initial, not a sentence's
        // end; a surname may follow it.
        {"i A. 4ovek, A. P. 4ernokov", "и А. човек, А. П. Черноков"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.latin));
        EXPECT_EQ(convert(c.latin), c.cyrillic);
    }
}

TEST(LatinToCyrillicTest, WhatStaysLatin) {
    const Case cases[] = {
        {"http://example.com/zhaba?a=1", "http://example.com/zhaba?a=1"},
        {"(www.zhaba.bg),", "(www.zhaba.bg),"},
        {"pishi na ivan@zhaba.bg.", "пиши на ivan@zhaba.bg."},
        {"abv.bg", "abv.bg"},
        {"2026 g. 3.14", "2026 г. 3.14"},
        {"mp3", "mp3"},
        {"Жаба sam", "Жаба съм"},
        {"Жабаzhaba", "Жабаzhaba"},
        {"café zhaba", "café жаба"},
        // English: found in the English list and not a likely Bulgarian form.
        {"the house", "the house"},
        {"OK, Facebook", "OK, Facebook"},
        {"ok", "ок"},
        // Chat's abbreviations, acronyms and brands, in any case, though
        // some have a Bulgarian reading (ява) or none in the English list.
        {"LOL, az sam v Viber, btw", "LOL, аз съм в Viber, btw"},
        {"java, Java, JAVA, pdf, CV", "java, Java, JAVA, pdf, CV"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.latin));
        EXPECT_EQ(convert(c.latin), c.cyrillic);
    }
}

// Chat writes ч as 4 and ш as 6 inside words; a number is never a word.
TEST(LatinToCyrillicTest, NumbersStayNumbers) {
    const Case cases[] = {
        {"Shte doyda v 4 chasa.", "Ще дойда в 4 часа."},
        {"Struva 46 leva, 4.60 lv.", "Струва 46 лева, 4.60 лв."},
        {"tel. 0888 644 466, +359 2 444 66 64", "тел. 0888 644 466, +359 2 444 66 64"},
        {"24/7, 100%, 1.4, 6:46 ch., 14.06.2024 g.", "24/7, 100%, 1.4, 6:46 ч., 14.06.2024 г."},
        {"4-ti, 6-ti, 4`6", "4-ти, 6-ти, 4`6"},
        // Chat digits in words, listed or not: between letters, before a
        // vowel at the start, after one at the end.
        {"i 4ovek, 6te", "и човек, ще"},
        {"Sa6o, Pen4ev, Sa6ko, 4uden, postele6", "Сашо, Пенчев, Сашко, чуден, постелеш"},
        // Where chat writes no letter, a word with digits is a name or a
        // measure.
        {"mp4, MP4, A4, 4K, 4x4, 6pm, x64", "mp4, MP4, A4, 4K, 4x4, 6pm, x64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.latin));
        EXPECT_EQ(convert(c.latin), c.cyrillic);
    }
}

// Chat's own tokens stay as typed; a unit after a number and an
// abbreviation that its points show are Bulgarian, though the English list
// has "km" and "min" (which stay Latin elsewhere).
TEST(LatinToCyrillicTest, EmoticonsHandlesAndUnits) {
    const Case cases[] = {
        {":D xD XDD :P :-) ;) =( :))) <3 :* ^^ -_- :O",
         ":D xD XDD :P :-) ;) =( :))) <3 :* ^^ -_- :O"},
        {"ne sam :P, @zhaba_sam! #zhaba", "не съм :P, @zhaba_sam! #жаба"},
        {"5 km, 2 kg, 15 min, 1 ch.l. zhaba, 4.60 lw., 120 km/ch",
         "5 км, 2 кг, 15 мин, 1 ч.л. жаба, 4.60 лв., 120 км/ч"},
        {"km min", "km min"},
        {"j.k. Zhaba, zh.k.", "ж.к. Жаба, ж.к."},
        // The unit's point may end a sentence.
        {"2 kg. 6te", "2 кг. Ще"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.latin));
        EXPECT_EQ(convert(c.latin), c.cyrillic);
    }
}

TEST(LatinToCyrillicTest, EverythingButWordsIsCopied) {
    EXPECT_EQ(convert("  sam,\tsam!\r\n„sam“ — s`m\n\xFF sam"),
              "  съм,\tсъм!\r\n„съм“ — съм\n\xFF съм");
}

TEST(LatinToCyrillicTest, AProfileAddsItsReadings) {
    TMappingTable table;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].Key == "ж") {
            table.setValue(i, "ž");
        }
        if (table[i].Key == "Ж") {
            table.setValue(i, "Ž");
        }
    }
    const LatinReadings readings(table);
    EXPECT_EQ(convert("žaba Žaba ŽABA", readings), "жаба Жаба ЖАБА");
    // Without the profile, "ž" is a letter of another language.
    EXPECT_EQ(convert("žaba"), "žaba");
}

// What the window and velmora-convert read: a table's own readings make
// "a" nearly as likely ъ as а (мъжът, with two ъ and used a little more,
// wins over мажат, after "да", where the noun with its article is not
// looked for);
// the default table adds them only when it comes from a profile, as -p.
TEST(LatinToCyrillicTest, TheReadingsOfATable) {
    const TMappingTable typed = testing::tableWith({{"ж", "zz"}});
    const TMappingTable defaults;
    const struct {
        const char* name;
        const TMappingTable& table;
        bool fromProfile;
        std::string_view expected;
    } cases[] = {
        {"the default table", defaults, false, "да мажат ззаба"},
        {"the default table from a profile", defaults, true, "да мъжът ззаба"},
        {"a value typed", typed, false, "да мъжът жаба"},
        {"a profile's value", typed, true, "да мъжът жаба"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(convert("da mazhat zzaba", LatinReadings::forTable(c.table, c.fromProfile)),
                  c.expected);
    }
}

// Whatever the pieces a text arrives in, the result is that of the whole.
TEST(LatinToCyrillicTest, StreamingCutsAnywhere) {
    const std::string text =
        "Zhaba sam,  www.zhaba.bg\r\nivan@zhaba.bg 6te — „4ovek“ mp3 Жаба\n"
        "café s`m izhod.\n\n4ovek! 6te\n4ovek ti si  sam, pak \t az\npak\naz sam, po";
    LatinToCyrillic whole(smallList(), LatinReadings());
    const std::string expected = whole.convert(text);
    for (std::size_t size = 1; size <= 9; ++size) {
        SCOPED_TRACE("pieces of " + std::to_string(size));
        LatinToCyrillic converter(smallList(), LatinReadings());
        std::string out;
        for (std::size_t at = 0; at < text.size(); at += size) {
            converter.feed(std::string_view(text).substr(at, size), out);
        }
        converter.finish(out);
        EXPECT_EQ(out, expected);
        // The next text starts a sentence again; a whole text converted
        // meanwhile is a text of its own.
        out.clear();
        converter.feed("i 4ovek", out);
        converter.finish(out);
        converter.feed("4ovek i ", out);
        EXPECT_EQ(converter.convert("4ovek"), "Човек");
        converter.feed("4ovek", out);
        converter.finish(out);
        EXPECT_EQ(out, "и човекЧовек и човек");
    }
    // A line that ends goes out whole, as a line typed does.
    LatinToCyrillic typed(smallList(), LatinReadings());
    std::string line;
    typed.feed("ti si sam\n", line);
    EXPECT_EQ(line, "ти си сам\n");
}

// The speller remembers the spellings of the words it has met, as many as
// it has room for: a word met again after far more others than that, and
// words that share its place in the memory, are spelled as the first time.
TEST(LatinToCyrillicTest, WordsComeOutAlikeWhenTheMemoryOfSpellingsIsFull) {
    constexpr std::string_view kSyllables[] = {"zha", "sa", "te",   "bo",  "de", "mi",  "ko", "lu",
                                               "ne",  "ri", "shte", "cve", "4o", "tsi", "ju"};
    std::string text;
    for (int i = 0; i < 40000; ++i) {
        // Distinct words, some in the list, some with a capital.
        int rest = i;
        std::string word(i % 7 == 0 ? "Sam" : "");
        do {
            word += kSyllables[rest % std::size(kSyllables)];
            rest /= static_cast<int>(std::size(kSyllables));
        } while (rest > 0);
        // Some long enough to be kept apart from the others, some longer
        // than any word spelled.
        const int copies = i % 29 == 0 ? 8 : i % 13 == 0 ? 3 : 1;
        for (int copy = 0; copy < copies; ++copy) {
            text += word;
        }
        text += i % 11 == 0 ? ". " : " ";
    }
    const std::string once = convert(text);
    EXPECT_EQ(convert(text + "\n" + text), once + "\n" + once);
}

// Any bytes in any pieces: the result is that of the whole text, and what a
// stream holds back stays bounded, also where long stretches have no blank,
// no character start, or blanks alone (the word after a stretch is then far).
TEST(LatinToCyrillicTest, AnyBytesInAnyPiecesConvertAsTheWhole) {
    // Runs repeated up to past the longest stretch and the look-ahead.
    constexpr std::string_view kRuns[] = {"\x80", " ",     "\t", "\n", "a", "zhaba", "sam",
                                          "Az",   "4ovek", "`",  ".",  "é", "\xD0",  "\xE2",
                                          ",",    "www.",  "Ж",  "6",  ":", "\r\n",  "-"};
    std::mt19937 random(20261218);
    LatinToCyrillic whole(smallList(), LatinReadings());
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string text;
        while (text.size() < 3 * LatinToCyrillic::kMaxChunk) {
            const std::string_view run = kRuns[random() % std::size(kRuns)];
            const std::size_t repeats =
                random() % 4 == 0 ? random() % (LatinToCyrillic::kMaxChunk + 8) : 1 + random() % 3;
            for (std::size_t i = 0; i < repeats && text.size() < 4 * LatinToCyrillic::kMaxChunk;
                 ++i) {
                text += run;
            }
        }
        const std::string expected = whole.convert(text);
        for (const std::size_t most : {std::size_t(7), std::size_t(5000), std::size_t(70000)}) {
            LatinToCyrillic pieces(smallList(), LatinReadings());
            std::string out;
            for (std::size_t at = 0; at < text.size();) {
                const std::size_t size = 1 + random() % most;
                pieces.feed(std::string_view(text).substr(at, size), out);
                ASSERT_LE(pieces.pendingSize(), LatinToCyrillic::kMaxHeld + size);
                at += size;
            }
            pieces.finish(out);
            ASSERT_EQ(out, expected) << "pieces of up to " << most;
        }
    }
}

TEST(LatinToCyrillicTest, MemoryStaysBoundedWithoutBlanks) {
    LatinToCyrillic converter(smallList(), LatinReadings());
    std::string out;
    const std::string piece = "zhaba,sam;";
    for (int i = 0; i < 20000; ++i) {
        converter.feed(piece, out);
        ASSERT_LE(converter.pendingSize(), LatinToCyrillic::kMaxHeld + piece.size());
    }
    converter.finish(out);
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        expected += "жаба,съм;";
    }
    EXPECT_EQ(out, expected);

    // One endless "word" is cut too, never inside a character.
    LatinToCyrillic endless(smallList(), LatinReadings());
    std::string cut;
    for (int i = 0; i < 20000; ++i) {
        endless.feed("ééééé", cut);
        ASSERT_LE(endless.pendingSize(), LatinToCyrillic::kMaxHeld + 10);
    }
    endless.finish(cut);
    EXPECT_EQ(cut.size(), 20000u * 10);
}

} // namespace
} // namespace velmora

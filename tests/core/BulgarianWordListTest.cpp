// The choices made with the real word data (built from Debian's word lists in
// the build tree): one spelling of each ambiguity, as Bulgarians write it.
#include "core/tocyrillic/LatinToCyrillic.h"
#include "core/tocyrillic/WordData.h"

#include <gtest/gtest.h>
#include <string>

namespace velmora {
namespace {

struct Case {
    std::string_view latin;
    std::string_view cyrillic;
};

TEST(BulgarianWordListTest, ChoosesTheBulgarianWord) {
    std::string reason;
    auto words = WordData::load(VELMORA_WORD_DATA, reason);
    ASSERT_TRUE(words) << reason;
    EXPECT_GT(words->bulgarian().wordCount(), 800000u);
    LatinToCyrillic converter(words, LatinReadings());
    const Case cases[] = {
        // а or ъ ("a"), й or ь ("y"), and the Act's "ia" and "u".
        {"kashta", "къща"},
        {"pat", "път"},
        {"Balgariya", "България"},
        {"Bulgaria", "България"},
        {"Sofia", "София"},
        {"moy", "мой"},
        {"shofyor", "шофьор"},
        // щ or шт, ц or тс, ж or зх, ш or сх.
        {"shtastie", "щастие"},
        {"detstvo", "детство"},
        {"tsvete", "цвете"},
        {"izhod", "изход"},
        {"razhod", "разход"},
        {"shema", "схема"},
        // The chat styles.
        {"kyshta", "къща"},
        {"s`m", "съм"},
        {"i 4ovek, 6apka, 6te", "и човек, шапка, ще"},
        {"qbylka", "ябълка"},
        {"iabalka", "ябълка"},
        {"lyubov", "любов"},
        {"liubov", "любов"},
        {"ljubov", "любов"},
        {"jaba", "жаба"},
        {"moj", "мой"},
        {"cvete", "цвете"},
        {"wreme", "време"},
        {"xubavo", "хубаво"},
        {"taxi", "такси"},
        {"doida", "дойда"},
        {"zdrasti, kak si?", "здрасти, как си?"},
        {"ve4e, ko6nica, 4as, na6", "вече, кошница, час, наш"},
        {"SA6O, Gan4o", "САШО, Ганчо"},
        // Numbers stay numbers.
        {"Shte doida v 4 chasa.", "Ще дойда в 4 часа."},
        {"Struva 46 leva.", "Струва 46 лева."},
        {"tel. 0888 644 466", "тел. 0888 644 466"},
        {"mp4, A4, 4x4", "mp4, A4, 4x4"},
        // English and addresses stay.
        {"OK, Facebook, the house", "OK, Facebook, the house"},
        {"www.abv.bg", "www.abv.bg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.latin));
        EXPECT_EQ(converter.convert(c.latin), c.cyrillic);
    }
}

// Words that are in no list, spelled by the letter model: "-тски" is
// Bulgarian's suffix, where the cheapest letters would give "-цки".
TEST(BulgarianWordListTest, SpellsAWordInNoListAsBulgarianDoes) {
    std::string reason;
    auto words = WordData::load(VELMORA_WORD_DATA, reason);
    ASSERT_TRUE(words) << reason;
    ASSERT_FALSE(words->letters().empty());
    LatinToCyrillic converter(words, LatinReadings());
    const Case cases[] = {
        {"Hetski", "Хетски"},
        {"Alutski", "Алутски"},
        {"Koptski", "Коптски"},
        {"hetskiyat", "хетският"},
        {"Koptskata", "Коптската"},
        {"HETSKI", "ХЕТСКИ"},
        // The chat style's "y" for ъ.
        {"Kyrdzhaliyski", "Кърджалийски"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.latin));
        EXPECT_EQ(converter.convert(c.latin), c.cyrillic);
    }
}

} // namespace
} // namespace velmora

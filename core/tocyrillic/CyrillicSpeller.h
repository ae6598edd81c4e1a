// Chooses the Cyrillic spelling of one Latin word: of all the spellings that
// its letters can stand for (LatinReadings), a Bulgarian word form from the
// word list, the likeliest when several are; a word in no list by the
// letters that Bulgarian likeliest puts there (the word data's letter model;
// the cheapest readings when it has none); an English word, a name or an
// abbreviation that has no likely Bulgarian reading stays as it is.
#pragma once

#include "core/tocyrillic/LatinReadings.h"
#include "core/tocyrillic/WordData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class CyrillicSpeller {
public:
    // The longest word that is looked up; a longer one stays as it is.
    static constexpr std::size_t kMaxWordLength = 64;

    CyrillicSpeller(std::shared_ptr<const WordData> words, LatinReadings readings);

    // Appends the word's Cyrillic spelling (UTF-8) to out, or the word itself
    // when it stays in Latin letters. word: ASCII letters and digits, and
    // characters that some reading has; it keeps its case pattern (Zhaba
    // Жаба, ZHABA ЖАБА, ZhABA ЖАБА). A word with no letter (a number) stays.
    // A word in no list that starts with a capital inside a sentence
    // (startsSentence false) is taken for a name, whose letters are not those
    // of Bulgarian words: the cheapest readings spell it, not the letter
    // model ("Rakovski" Раковски), unless another spelling keeps more of its
    // beginning as listed words begin ("Tarnovskata" Търновската).
    // Returns what the word was spelled as.
    enum class Spelled {
        // Kept as it is written: a number, an English word.
        kAsItIs,
        // A form of the Bulgarian list.
        kListed,
        // In no list (a name, a rare form, a new word): given letters.
        kGuessed,
    };
    Spelled spell(std::string_view word, std::string& out, bool startsSentence);
    // The letters of the word spelled last (by spell or respell), lower-case
    // Windows-1251 (а..я); empty for a word kept as it is. Valid until the
    // next call.
    std::string_view lastLetters() const { return m_lastLetters; }
    // Appends the word spelled with the given letters (lower-case
    // Windows-1251), in its case pattern, when they are a form of the list
    // that its Latin letters can be read as; false (and nothing appended)
    // otherwise.
    bool respell(std::string_view word, std::string_view letters, std::string& out);

    const LatinReadings& readings() const { return m_readings; }
    const std::shared_ptr<const WordData>& words() const { return m_words; }

private:
    struct Step {
        std::size_t at;
        const LatinReading* reading;
    };

    Spelled spellUncached(std::string_view word, bool name, std::string& out);
    bool readAs(std::size_t at, std::string_view letters);
    bool isName(const std::vector<Step>& steps) const;
    void search(std::size_t at, WordTrie::Node node, int cost);
    bool likeliestLetters();
    int letterCost(LetterModel::Context context, unsigned char letter);
    bool cheapestReadings(bool name);
    void followStem(std::size_t at, WordTrie::Node node, int cost);
    bool standsAt(std::size_t at, const LatinReading& reading) const;
    bool spellsWordAt(std::size_t at, const LatinReading& reading) const;
    bool chatDigitFits(std::size_t at, std::size_t end) const;
    void write(std::string_view word, const std::vector<Step>& steps, std::string& out) const;

    // Words spelled lately, with their spelling, by a hash of the word: a
    // text uses the same words again and again. The hash chooses a set of
    // kCacheWays places, which holds its words the most lately used first; a
    // new word takes the place of the one used least lately, so that two
    // frequent words with the same set do not keep pushing each other out.
    // A place holds the hash's high bits (to pass over most other words
    // without reading them) and 1 + the place of its word in m_remembered,
    // or 0; the words are made as they come, so that a short text costs
    // little to start. A word, its spelling and its letters lie one after
    // the other in the line of memory of their place when they fit (most
    // words), so that a word met again costs one read of memory there;
    // longer ones in m_longer, at the same place (made as far as the last
    // such place).
    struct alignas(64) Remembered {
        static constexpr std::size_t kInPlace = 46;
        std::uint32_t wordSize = 0;
        std::uint32_t spellingSize = 0;
        std::uint32_t lettersSize = 0;
        // As what it was spelled, and whether as a name (which makes a
        // difference to a word in no list when there is a letter model).
        Spelled spelled = Spelled::kAsItIs;
        bool name = false;
        bool inPlace = true;
        char bytes[kInPlace];
    };
    struct CachePlace {
        std::uint16_t tag;
        std::uint16_t remembered;
    };
    static constexpr std::size_t kCacheSize = 1 << 14;
    static constexpr std::size_t kCacheWays = 4;
    std::vector<CachePlace> m_cache;
    static void moveToFront(CachePlace* set, std::size_t way);
    std::vector<Remembered> m_remembered;
    std::vector<std::string> m_longer;

    std::shared_ptr<const WordData> m_words;
    LetterModel m_letters;
    LatinReadings m_readings;
    // The word being spelled, its ASCII letters in lower case.
    std::string m_lower;
    std::string_view m_lastLetters;
    std::string m_respelled;
    // The letters of the word being remembered.
    std::string m_spelledLetters;
    std::vector<Step> m_path;
    std::vector<Step> m_best;
    int m_bestScore = 0;
    int m_bestWeight = 0;
    bool m_found = false;
    // The list that search() follows.
    const WordTrie* m_searched = nullptr;
    std::size_t m_budget = 0;

    // The spellings of a word's beginnings that likeliestLetters() follows:
    // each is a reading that ends at a place in the word, after the one
    // before it (a number in m_spellings, or kNoParent).
    struct Spelling {
        LetterModel::Context context;
        int cost;
        std::uint32_t parent;
        std::uint32_t at;
        const LatinReading* reading;
    };
    static constexpr std::uint32_t kNoParent = 0xFFFFFFFF;
    std::vector<Spelling> m_spellings;
    // Per place in the word, the numbers of the spellings that end there.
    std::vector<std::vector<std::uint32_t>> m_endingAt;
    // The letter model's costs looked up lately, by a hash of the context
    // and the letter: the spellings of a word, and the words of a text,
    // share most of them. A slot holds its context and letter (1 + them,
    // 0 when empty) and the cost.
    struct LetterCost {
        std::uint64_t key;
        int cost;
    };
    static constexpr int kLetterCostBits = 14;
    std::vector<LetterCost> m_letterCosts;
    // cheapestReadings(): from each place in the word, the cost of the
    // cheapest spelling of the rest and its first reading; the best score of
    // a name's beginning so far and where it ends.
    std::vector<int> m_rest;
    std::vector<const LatinReading*> m_restFirst;
    int m_stemScore = 0;
    std::size_t m_stemAt = 0;
};

} // namespace velmora

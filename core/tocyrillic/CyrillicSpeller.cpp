#include "core/tocyrillic/CyrillicSpeller.h"

#include "core/text/Ascii.h"
#include "core/tocyrillic/ChatTokens.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

namespace velmora {

namespace {

// How much one step of weight (a doubling of how often a form is used) is
// worth against the cost of a less usual reading.
constexpr int kWeightStep = 10;
// Below this weight (a form seen fewer than 32 times in the counted texts)
// an English abbreviation wins over the Bulgarian reading.
constexpr int kEnglishOverWeight = 6;
// Paths tried for one word at most: a long run of ambiguous letters cannot
// take long.
constexpr std::size_t kSearchBudget = 20000;
// What a step of reading cost (kWeightStep) is worth in the letter model's
// units (eighths of a bit): how much likelier the letters must be for a less
// usual reading to win ("a" as ъ, "ia" as я).
constexpr int kReadingCostUnits = 24;
// A chat reading that costs this much is a rare one ("ia" for я, "c" for к).
constexpr int kRareChatReading = 11;
bool isRareChatReading(const LatinReading& reading) {
    return reading.chat && reading.cost >= kRareChatReading;
}
// The spellings of a word's beginning that are kept at each place in it,
// the likeliest.
constexpr std::size_t kSpellingsKept = 32;
// What a Latin letter of a name's beginning that is spelled as listed words
// begin is worth against the cost of its readings.
constexpr int kStemLetter = 8;

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
// A letter of a word: an ASCII letter or a character that a profile writes
// ("š"; only those are in a word beside ASCII).
bool isLetter(char c) {
    return ascii::isLetter(c) || static_cast<unsigned char>(c) >= 0x80;
}

// Capitals and no small letter, with a digit or a second capital: "ZHABA",
// "4ESTIT", "OK", and "4E" (ЧЕ) as much as "CHE".
bool allCapitals(std::string_view word) {
    int capitals = 0;
    int digits = 0;
    for (const char c : word) {
        if (ascii::isSmall(c)) {
            return false;
        }
        capitals += ascii::isCapital(c);
        digits += isAsciiDigit(c);
    }
    return capitals >= 1 && capitals + digits >= 2;
}

bool isVowel(char c) {
    return std::string_view("aeiouy").find(c) != std::string_view::npos;
}
bool isConsonant(char c) {
    return ascii::isSmall(c) && !isVowel(c);
}

// Windows-1251 а..я (0xE0..0xFF) as UTF-8 at `to`: U+0430..U+044F, capitals
// U+0410..U+042F, two bytes each. Returns where the next letter goes.
char* putCyrillic(unsigned char letter, bool capital, char* to) {
    const unsigned code = 0x430u + (letter - 0xE0u) - (capital ? 0x20u : 0u);
    to[0] = static_cast<char>(0xC0 | code >> 6);
    to[1] = static_cast<char>(0x80 | (code & 0x3F));
    return to + 2;
}

// A hash of a word for the memory of spellings, its bytes taken eight at a
// time (a word of four to eight bytes, the most usual, in two loads that may
// overlap): this runs for every word of the text.
std::uint32_t hashOfWord(std::string_view word) {
    constexpr std::uint64_t kMultiplier = 0xFF51AFD7ED558CCDu;
    const char* p = word.data();
    std::size_t n = word.size();
    std::uint64_t hash = n * 0x9E3779B97F4A7C15u;
    const auto mix = [&](std::uint64_t bytes) {
        hash = (hash ^ bytes) * kMultiplier;
        hash ^= hash >> 32;
    };
    for (; n >= 8; n -= 8, p += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, p, 8);
        mix(bytes);
    }
    if (n >= 4) {
        std::uint32_t first;
        std::uint32_t last;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + n - 4, 4);
        mix(std::uint64_t{first} << 32 | last);
    } else if (n > 0) {
        mix(std::uint64_t{static_cast<unsigned char>(p[0])} << 16 |
            std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8 |
            static_cast<unsigned char>(p[n - 1]));
    }
    return static_cast<std::uint32_t>(hash);
}

// Whether two words are the same bytes, read as hashOfWord() reads them:
// words are short, and this runs for every word of the text that has been
// met before.
bool sameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    const char* p = a.data();
    const char* q = b.data();
    std::size_t n = a.size();
    const auto same = [](const char* x, const char* y, auto bytes) {
        decltype(bytes) first;
        decltype(bytes) second;
        std::memcpy(&first, x, sizeof bytes);
        std::memcpy(&second, y, sizeof bytes);
        return first == second;
    };
    for (; n >= 8; n -= 8, p += 8, q += 8) {
        if (!same(p, q, std::uint64_t{})) {
            return false;
        }
    }
    if (n >= 4) {
        return same(p, q, std::uint32_t{}) && same(p + n - 4, q + n - 4, std::uint32_t{});
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (p[i] != q[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

void CyrillicSpeller::moveToFront(CachePlace* set, std::size_t way) {
    const CachePlace place = set[way];
    for (; way > 0; --way) {
        set[way] = set[way - 1];
    }
    set[0] = place;
}

CyrillicSpeller::CyrillicSpeller(std::shared_ptr<const WordData> words, LatinReadings readings)
    : m_words(words ? std::move(words) : std::make_shared<const WordData>()),
      m_letters(m_words->letters()), m_readings(std::move(readings)) {
    static_assert(kCacheSize <= 0xFFFF && kCacheSize % kCacheWays == 0);
    m_cache.resize(kCacheSize, CachePlace{0, 0});
}

CyrillicSpeller::Spelled CyrillicSpeller::spell(std::string_view word, std::string& out,
                                                bool startsSentence) {
    const bool name = !startsSentence && ascii::isCapital(static_cast<unsigned char>(word[0])) &&
                      !allCapitals(word);
    const std::uint32_t hash = hashOfWord(word);
    const auto tag = static_cast<std::uint16_t>(hash >> 16);
    CachePlace* const set =
        &m_cache[((hash ^ (hash >> 15)) & (kCacheSize / kCacheWays - 1)) * kCacheWays];
    // The places in use come first.
    for (std::size_t way = 0; way < kCacheWays && set[way].remembered != 0; ++way) {
        if (set[way].tag != tag) {
            continue;
        }
        const std::size_t index = set[way].remembered - 1;
        const Remembered& remembered = m_remembered[index];
        const char* const bytes = remembered.inPlace ? remembered.bytes : m_longer[index].data();
        const bool nameMatters = remembered.spelled == Spelled::kGuessed && !m_letters.empty();
        if (sameWord(std::string_view(bytes, remembered.wordSize), word) &&
            (remembered.name == name || !nameMatters)) {
            out.append(bytes + remembered.wordSize, remembered.spellingSize);
            m_lastLetters = std::string_view(bytes + remembered.wordSize + remembered.spellingSize,
                                             remembered.lettersSize);
            const Spelled spelled = remembered.spelled;
            moveToFront(set, way);
            return spelled;
        }
    }
    const std::size_t start = out.size();
    const Spelled spelled = spellUncached(word, name, out);
    m_spelledLetters.clear();
    if (spelled != Spelled::kAsItIs) {
        for (const Step& step : m_best) {
            m_spelledLetters += step.reading->cyrillic;
        }
    }
    // The place used least lately (or one not in use) becomes the first.
    moveToFront(set, kCacheWays - 1);
    if (set[0].remembered == 0) {
        m_remembered.emplace_back();
        set[0].remembered = static_cast<std::uint16_t>(m_remembered.size());
    }
    set[0].tag = tag;
    const std::size_t index = set[0].remembered - 1;
    Remembered& remembered = m_remembered[index];
    const std::string_view spelling = std::string_view(out).substr(start);
    remembered.wordSize = static_cast<std::uint32_t>(word.size());
    remembered.spellingSize = static_cast<std::uint32_t>(spelling.size());
    remembered.name = name;
    remembered.lettersSize = static_cast<std::uint32_t>(m_spelledLetters.size());
    remembered.spelled = spelled;
    const std::size_t size = word.size() + spelling.size() + m_spelledLetters.size();
    remembered.inPlace = size <= Remembered::kInPlace;
    char* bytes = remembered.bytes;
    if (!remembered.inPlace) {
        if (index >= m_longer.size()) {
            m_longer.resize(index + 1);
        }
        m_longer[index].resize(size);
        bytes = m_longer[index].data();
    }
    std::memcpy(bytes, word.data(), word.size());
    std::memcpy(bytes + word.size(), spelling.data(), spelling.size());
    std::memcpy(bytes + word.size() + spelling.size(), m_spelledLetters.data(),
                m_spelledLetters.size());
    m_lastLetters =
        std::string_view(bytes + word.size() + spelling.size(), m_spelledLetters.size());
    return spelled;
}

// Whether the spelling is a name of the list (a form it has only with a
// capital first).
bool CyrillicSpeller::isName(const std::vector<Step>& steps) const {
    std::string letters;
    for (const Step& step : steps) {
        letters += step.reading->cyrillic;
    }
    return m_words->isName(letters);
}

bool CyrillicSpeller::respell(std::string_view word, std::string_view letters, std::string& out) {
    if (word.size() > kMaxWordLength || !m_words->bulgarian().contains(letters)) {
        return false;
    }
    m_lower.assign(word);
    ascii::lowerInPlace(m_lower);
    m_path.clear();
    if (!readAs(0, letters)) {
        return false;
    }
    write(word, m_path, out);
    m_respelled.assign(letters);
    m_lastLetters = m_respelled;
    return true;
}

// Whether the word from `at` on can be read as the letters, by the readings
// that m_path then holds.
bool CyrillicSpeller::readAs(std::size_t at, std::string_view letters) {
    if (at == m_lower.size()) {
        return letters.empty();
    }
    for (const LatinReading& reading :
         m_readings.startingWith(static_cast<unsigned char>(m_lower[at]))) {
        if (m_lower.compare(at, reading.latin.size(), reading.latin) != 0 ||
            letters.substr(0, reading.cyrillic.size()) != reading.cyrillic) {
            continue;
        }
        m_path.push_back({at, &reading});
        if (readAs(at + reading.latin.size(), letters.substr(reading.cyrillic.size()))) {
            return true;
        }
        m_path.pop_back();
    }
    return false;
}

CyrillicSpeller::Spelled CyrillicSpeller::spellUncached(std::string_view word, bool name,
                                                        std::string& out) {
    // Numbers stay numbers ("в 4 часа", "0888 644 466"): a chat digit is a
    // letter only in a word that has letters ("4ovek", "6te").
    if (word.size() > kMaxWordLength || std::none_of(word.begin(), word.end(), isLetter)) {
        out += word;
        return Spelled::kAsItIs;
    }
    m_lower.assign(word);
    ascii::lowerInPlace(m_lower);
    if (chat::isKeptWord(m_lower)) {
        out += word;
        return Spelled::kAsItIs;
    }
    m_path.clear();
    m_found = false;
    m_budget = kSearchBudget;
    m_searched = &m_words->bulgarian();
    search(0, WordTrie::kRoot, 0);
    // A form that only the other list has, where the Bulgarian list has no
    // spelling of the word: "mamo" мамо, "aide" айде, "Pezho" Пежо. Weighed
    // against the list's forms, these unweighed forms spelled more words
    // wrong than they put right.
    if (!m_found && m_words->extraForms().wordCount() > 0) {
        m_budget = kSearchBudget;
        m_searched = &m_words->extraForms();
        search(0, WordTrie::kRoot, 0);
    }
    const WordTrie& english = m_words->english();
    // A name of the list that only a rare chat reading reaches is rather a
    // name that the list does not have, as it is written: "Stilian" Стилиан,
    // not Стилян by "ia" for я.
    if (m_found && ascii::isCapital(static_cast<unsigned char>(word[0])) && !allCapitals(word) &&
        std::any_of(m_best.begin(), m_best.end(),
                    [](const Step& step) { return isRareChatReading(*step.reading); }) &&
        isName(m_best)) {
        m_found = false;
        name = true;
    }
    if (m_found) {
        // An English abbreviation in capitals, as the English list has it
        // ("OK", "TV"), stays when its Bulgarian reading is a rare form
        // ("ок", but not "не" for "NE").
        if (m_bestWeight < kEnglishOverWeight && allCapitals(word) && english.contains(word)) {
            out += word;
            return Spelled::kAsItIs;
        }
        write(word, m_best, out);
        return Spelled::kListed;
    }
    // No Bulgarian form: an English word of two letters or more stays, and
    // so does anything with a digit that no reading has ("mp3", "2nd") or
    // that chat would not write there ("mp4"); anything else gets the
    // likeliest letters.
    const bool englishWord =
        word.size() >= 2 && (english.contains(word) || english.contains(m_lower));
    if (englishWord) {
        out += word;
        return Spelled::kAsItIs;
    }
    if (name || m_letters.empty() ? cheapestReadings(name) : likeliestLetters()) {
        write(word, m_best, out);
        return Spelled::kGuessed;
    }
    out += word;
    return Spelled::kAsItIs;
}

void CyrillicSpeller::search(std::size_t at, WordTrie::Node node, int cost) {
    if (m_budget == 0) {
        return;
    }
    --m_budget;
    const WordTrie& trie = *m_searched;
    if (at == m_lower.size()) {
        const int weight = trie.weight(node);
        if (weight == WordTrie::kNotAWord) {
            return;
        }
        const int score = weight * kWeightStep - cost;
        if (!m_found || score > m_bestScore) {
            m_found = true;
            m_bestScore = score;
            m_bestWeight = weight;
            m_best = m_path;
        }
        return;
    }
    for (const LatinReading& reading :
         m_readings.startingWith(static_cast<unsigned char>(m_lower[at]))) {
        // The other list has forms that no text weighs ("ач"): a chat digit
        // is a letter in them only where chat writes one ("A4" stays).
        if (!standsAt(at, reading) ||
            (&trie != &m_words->bulgarian() && isAsciiDigit(reading.latin.front()) &&
             !chatDigitFits(at, at + reading.latin.size()))) {
            continue;
        }
        const WordTrie::Node next = trie.find(reading.cyrillic, node);
        if (next == WordTrie::kNone) {
            continue;
        }
        m_path.push_back({at, &reading});
        search(at + reading.latin.size(), next, cost + reading.cost);
        m_path.pop_back();
    }
}

// Whether the reading's Latin text stands at `at` in the word, which holds
// its first byte there (the readings are tried by it). A byte at a time: the
// texts are a few bytes, and this runs for every reading tried.
bool CyrillicSpeller::standsAt(std::size_t at, const LatinReading& reading) const {
    const std::string& latin = reading.latin;
    if (latin.size() > m_lower.size() - at) {
        return false;
    }
    for (std::size_t i = 1; i < latin.size(); ++i) {
        if (m_lower[at + i] != latin[i]) {
            return false;
        }
    }
    return true;
}

// Whether a word in no list may take the reading at `at`: its Latin letters
// stand there, at the word's end for a reading of a word's end, and a chat
// digit among them is read as a letter there.
bool CyrillicSpeller::spellsWordAt(std::size_t at, const LatinReading& reading) const {
    return standsAt(at, reading) &&
           !(reading.wordEnd && at + reading.latin.size() != m_lower.size()) &&
           !(isAsciiDigit(reading.latin.front()) && !chatDigitFits(at, at + reading.latin.size()));
}

// Whether a chat digit (or "6t") at..end of a word that is in no list is read
// as a letter: chat writes one between letters ("Sa6o", "Pen4ev", "Sa6ko"),
// before a vowel at a word's start ("4avdar") and after a vowel at its end
// ("postele6"). Elsewhere it belongs to a name or a measure ("mp4", "A4",
// "4K", "4x4", "6pm", "x64"), and the word stays as it is.
bool CyrillicSpeller::chatDigitFits(std::size_t at, std::size_t end) const {
    const bool letterBefore = at > 0 && isLetter(m_lower[at - 1]);
    if (end < m_lower.size() && isLetter(m_lower[end])) {
        return letterBefore || isVowel(m_lower[end]);
    }
    return end == m_lower.size() && at >= 2 && isVowel(m_lower[at - 1]) &&
           isLetter(m_lower[at - 2]);
}

// The spelling whose letters the letter model finds likeliest, each reading
// adding what it costs: "Hetski" Хетски for the suffix -тски, "Sakazov"
// Сакъзов. The spellings of each beginning of the word that end in the same
// letters are one: of them only the likeliest can lead to the best word.
// False when some part has no reading.
bool CyrillicSpeller::likeliestLetters() {
    const std::size_t n = m_lower.size();
    m_spellings.clear();
    if (m_endingAt.size() < n + 1) {
        m_endingAt.resize(n + 1);
    }
    for (std::size_t at = 0; at <= n; ++at) {
        m_endingAt[at].clear();
    }
    m_spellings.push_back({LetterModel::start(), 0, kNoParent, 0, nullptr});
    m_endingAt[0].push_back(0);
    for (std::size_t at = 0; at < n; ++at) {
        std::vector<std::uint32_t>& here = m_endingAt[at];
        if (here.size() > kSpellingsKept) {
            std::partial_sort(here.begin(), here.begin() + kSpellingsKept, here.end(),
                              [&](std::uint32_t a, std::uint32_t b) {
                                  return m_spellings[a].cost < m_spellings[b].cost;
                              });
            here.resize(kSpellingsKept);
        }
        for (const LatinReading& reading :
             m_readings.startingWith(static_cast<unsigned char>(m_lower[at]))) {
            if (!spellsWordAt(at, reading)) {
                continue;
            }
            const std::size_t end = at + reading.latin.size();
            for (const std::uint32_t from : here) {
                LetterModel::Context context = m_spellings[from].context;
                int cost = m_spellings[from].cost + reading.cost * kReadingCostUnits / kWeightStep;
                for (const char letter : reading.cyrillic) {
                    cost += letterCost(context, static_cast<unsigned char>(letter));
                    context = LetterModel::after(context, static_cast<unsigned char>(letter));
                }
                if (end == n) {
                    cost += letterCost(context, LetterModel::kBoundary);
                }
                std::vector<std::uint32_t>& there = m_endingAt[end];
                const auto same = std::find_if(there.begin(), there.end(), [&](std::uint32_t s) {
                    return m_spellings[s].context == context;
                });
                const Spelling spelling{context, cost, from, static_cast<std::uint32_t>(at),
                                        &reading};
                if (same == there.end()) {
                    there.push_back(static_cast<std::uint32_t>(m_spellings.size()));
                    m_spellings.push_back(spelling);
                } else if (cost < m_spellings[*same].cost) {
                    m_spellings[*same] = spelling;
                }
            }
        }
    }
    const std::vector<std::uint32_t>& ends = m_endingAt[n];
    if (ends.empty()) {
        return false;
    }
    std::uint32_t best =
        *std::min_element(ends.begin(), ends.end(), [&](std::uint32_t a, std::uint32_t b) {
            return m_spellings[a].cost < m_spellings[b].cost;
        });
    m_best.clear();
    for (; m_spellings[best].parent != kNoParent; best = m_spellings[best].parent) {
        m_best.push_back({m_spellings[best].at, m_spellings[best].reading});
    }
    std::reverse(m_best.begin(), m_best.end());
    return true;
}

int CyrillicSpeller::letterCost(LetterModel::Context context, unsigned char letter) {
    if (m_letterCosts.empty()) {
        m_letterCosts.resize(std::size_t{1} << kLetterCostBits);
    }
    const std::uint64_t key = (std::uint64_t{context} << 8 | letter) + 1;
    LetterCost& slot = m_letterCosts[(key * 0x9E3779B97F4A7C15u) >> (64 - kLetterCostBits)];
    if (slot.key != key) {
        slot = {key, m_letters.cost(context, letter)};
    }
    return slot.cost;
}

// The spelling by the cheapest readings (each reading one step, plus its
// cost): "sht" is one щ rather than с, х, т. A name (name true) rather keeps
// more of its beginning among the beginnings of listed words, each Latin
// letter of it worth kStemLetter: "Tarnovskata" Търновската, as Търново,
// "Podvarzvachov" Подвързвачов, as подвързвам; "Rakovski" stays Раковски,
// as раков- begins words too. False when some part has no reading.
bool CyrillicSpeller::cheapestReadings(bool name) {
    const std::size_t n = m_lower.size();
    // The cheapest spelling of the word's end from each place, and its
    // first reading.
    m_rest.assign(n + 1, INT_MAX);
    m_restFirst.assign(n + 1, nullptr);
    m_rest[n] = 0;
    for (std::size_t at = n; at-- > 0;) {
        for (const LatinReading& reading :
             m_readings.startingWith(static_cast<unsigned char>(m_lower[at]))) {
            const std::size_t end = at + reading.latin.size();
            if (!spellsWordAt(at, reading) || m_rest[end] == INT_MAX) {
                continue;
            }
            int cost = m_rest[end] + kWeightStep + reading.cost;
            // Between two consonants a "y" is ъ (the chat style), never й or ь.
            if ((reading.cyrillic == "\xE9" || reading.cyrillic == "\xFC") && at > 0 && end < n &&
                isConsonant(m_lower[at - 1]) && isConsonant(m_lower[end])) {
                cost += 2 * kWeightStep;
            }
            if (cost < m_rest[at]) {
                m_rest[at] = cost;
                m_restFirst[at] = &reading;
            }
        }
    }
    if (m_rest[0] == INT_MAX) {
        return false;
    }
    m_best.clear();
    std::size_t at = 0;
    if (name) {
        m_stemScore = m_rest[0];
        m_stemAt = 0;
        m_path.clear();
        m_budget = kSearchBudget;
        followStem(0, WordTrie::kRoot, 0);
        at = m_stemAt;
    }
    for (; at < n; at += m_restFirst[at]->latin.size()) {
        m_best.push_back({at, m_restFirst[at]});
    }
    return true;
}

// The beginnings of the word spelled as beginnings of listed words, for
// cheapestReadings(): the best so far in m_best (to m_stemAt).
void CyrillicSpeller::followStem(std::size_t at, WordTrie::Node node, int cost) {
    if (m_budget == 0) {
        return;
    }
    --m_budget;
    if (m_rest[at] != INT_MAX) {
        const int score = cost + m_rest[at] - kStemLetter * static_cast<int>(at);
        if (score < m_stemScore) {
            m_stemScore = score;
            m_stemAt = at;
            m_best = m_path;
        }
    }
    if (at == m_lower.size()) {
        return;
    }
    const WordTrie& trie = m_words->bulgarian();
    for (const LatinReading& reading :
         m_readings.startingWith(static_cast<unsigned char>(m_lower[at]))) {
        if (!spellsWordAt(at, reading) || isRareChatReading(reading)) {
            continue;
        }
        const WordTrie::Node next = trie.find(reading.cyrillic, node);
        if (next == WordTrie::kNone) {
            continue;
        }
        m_path.push_back({at, &reading});
        followStem(at + reading.latin.size(), next, cost + kWeightStep + reading.cost);
        m_path.pop_back();
    }
}

void CyrillicSpeller::write(std::string_view word, const std::vector<Step>& steps,
                            std::string& out) const {
    // A word of two letters or more in capitals only is written in capitals
    // ("ZHABA", "4ESTIT"); otherwise each letter takes the case of the Latin
    // text it comes from ("ZhABA", "Zhaba").
    const bool capitals = allCapitals(word);
    std::size_t letters = 0;
    for (const Step& step : steps) {
        letters += step.reading->cyrillic.size();
    }
    const std::size_t start = out.size();
    out.resize(start + 2 * letters);
    char* to = out.data() + start;
    for (const Step& step : steps) {
        const char first = word[step.at];
        const bool capital =
            capitals || (static_cast<unsigned char>(first) < 0x80 ? ascii::isCapital(first)
                                                                  : step.reading->capital);
        bool firstLetter = true;
        for (const char letter : step.reading->cyrillic) {
            to = putCyrillic(static_cast<unsigned char>(letter),
                             capitals || (capital && firstLetter), to);
            firstLetter = false;
        }
    }
}

} // namespace velmora

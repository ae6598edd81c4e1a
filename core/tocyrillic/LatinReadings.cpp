#include "core/tocyrillic/LatinReadings.h"

#include "core/table/MappingTable.h"
#include "core/text/Ascii.h"
#include "core/text/Cp1251.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <optional>

namespace velmora {

namespace {

struct BuiltInReading {
    std::string_view latin;
    std::string_view cyrillic; // UTF-8
    int cost;
    bool wordEnd = false;
};

// Costs in tenths of a step: a reading that everyone uses costs nothing; one
// that only a chat style or a rule of the official system uses costs more
// the rarer it is. Any spelling that the list holds wins over one that it
// does not, whatever it costs (but see CyrillicSpeller for names).
constexpr BuiltInReading kOfficial[] = {
    // The official system (the default table), letter by letter.
    {"a", "а", 0},
    {"a", "ъ", 9},
    {"b", "б", 0},
    {"v", "в", 0},
    {"g", "г", 0},
    {"d", "д", 0},
    {"e", "е", 0},
    {"zh", "ж", 0},
    {"z", "з", 0},
    {"i", "и", 0},
    {"y", "й", 0},
    {"y", "ь", 5},
    {"k", "к", 0},
    {"l", "л", 0},
    {"m", "м", 0},
    {"n", "н", 0},
    {"o", "о", 0},
    {"p", "п", 0},
    {"r", "р", 0},
    {"s", "с", 0},
    {"t", "т", 0},
    {"u", "у", 0},
    {"f", "ф", 0},
    {"h", "х", 0},
    {"ts", "ц", 0},
    {"ch", "ч", 0},
    {"sh", "ш", 0},
    {"sht", "щ", 0},
    {"yu", "ю", 0},
    {"ya", "я", 0},
    // The Transliteration Act's rules: a final "ия" as "ia", България as
    // "Bulgaria".
    {"ia", "ия", 6, true},
    {"u", "ъ", 20},
};

// The chat styles.
constexpr BuiltInReading kChat[] = {
    {"y", "ъ", 8},   {"i", "й", 10},   {"j", "ж", 4},  {"j", "й", 4},   {"c", "ц", 3},
    {"c", "к", 15},  {"w", "в", 3},    {"w", "ш", 10}, {"x", "х", 3},   {"x", "кс", 8},
    {"q", "я", 2},   {"ia", "я", 11},  {"ja", "я", 5}, {"iu", "ю", 11}, {"ju", "ю", 5},
    {"4", "ч", 0},   {"6", "ш", 0},    {"6t", "щ", 0}, {"`", "ъ", 3},   {"tz", "ц", 8},
    {"ch", "ш", 20}, {"io", "ьо", 11},
};

// Windows-1251 capitals А..Я are 0xC0..0xDF, small letters 0xE0..0xFF.
std::optional<std::string> lowerCp1251(std::string_view utf8) {
    std::optional<std::string> bytes = utf8ToCp1251(utf8);
    if (!bytes || bytes->empty()) {
        return std::nullopt;
    }
    for (char& c : *bytes) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0xC0 && byte <= 0xDF) {
            byte = static_cast<unsigned char>(byte + 0x20);
        }
        if (byte < 0xE0) {
            return std::nullopt;
        }
        c = static_cast<char>(byte);
    }
    return bytes;
}

// The key in small letters (Windows-1251 keeps both cases of every key).
std::string utf8Lower(std::string_view key) {
    const std::optional<std::string> lower = lowerCp1251(key);
    return lower ? cp1251ToUtf8(*lower) : std::string(key);
}

} // namespace

LatinReadings::LatinReadings() {
    for (const BuiltInReading& reading : kOfficial) {
        add(std::string(reading.latin), *lowerCp1251(reading.cyrillic), reading.cost, false,
            reading.wordEnd);
    }
    for (const BuiltInReading& reading : kChat) {
        add(std::string(reading.latin), *lowerCp1251(reading.cyrillic), reading.cost, false,
            reading.wordEnd, true);
    }
}

LatinReadings::LatinReadings(const TMappingTable& table) : LatinReadings() {
    for (const TMapping& mapping : table) {
        const std::optional<std::string> cyrillic = lowerCp1251(mapping.Key);
        if (mapping.Value.empty() || !cyrillic) {
            continue;
        }
        // A value that starts with a letter other than ASCII ("Š", "š") has
        // its case from the key; ASCII letters have their own, and a digit
        // has the case of the word around it.
        const bool capitalKey = mapping.Key != utf8Lower(mapping.Key);
        const bool ownCase = static_cast<unsigned char>(mapping.Value.front()) >= 0x80;
        add(ascii::toLower(mapping.Value), *cyrillic, 1, capitalKey && ownCase);
    }
}

LatinReadings LatinReadings::forTable(const TMappingTable& table, bool fromProfile) {
    return fromProfile || table != TMappingTable() ? LatinReadings(table) : LatinReadings();
}

void LatinReadings::add(std::string latin, std::string cyrillic, int cost, bool capital,
                        bool wordEnd, bool chat) {
    auto& readings = m_byFirstByte[static_cast<unsigned char>(latin.front())];
    for (LatinReading& known : readings) {
        if (known.latin == latin && known.cyrillic == cyrillic && known.capital == capital) {
            known.cost = std::min(known.cost, cost);
            known.wordEnd = known.wordEnd && wordEnd;
            known.chat = known.chat && chat;
            return;
        }
    }
    const unsigned char* p = utf8::bytesOf(latin);
    const unsigned char* end = p + latin.size();
    while (p < end) {
        const int length = utf8::sequenceLength(p, end);
        if (length <= 0) {
            return;
        }
        if (length > 1) {
            std::string character(reinterpret_cast<const char*>(p), std::size_t(length));
            if (std::find(m_otherCharacters.begin(), m_otherCharacters.end(), character) ==
                m_otherCharacters.end()) {
                m_otherCharacters.push_back(std::move(character));
            }
        }
        p += length;
    }
    readings.push_back({std::move(latin), std::move(cyrillic), cost, capital, wordEnd, chat});
}

bool LatinReadings::usesCharacter(std::string_view utf8) const {
    return std::find(m_otherCharacters.begin(), m_otherCharacters.end(), utf8) !=
           m_otherCharacters.end();
}

} // namespace velmora

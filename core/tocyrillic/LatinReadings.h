// The Cyrillic letters that a piece of Latin text can stand for, as
// Bulgarians write it: the official system ("sht" щ, "a" а or ъ), the chat
// styles ("4" ч, "6t" щ, "q" я, "w" в, "j" ж or й...) and, when given, what a
// profile's table writes. Each reading has a cost: the less usual a reading,
// the more it costs, so that of two spellings that are both words, or of
// spellings of a word that is in no list, the likelier one is chosen.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class TMappingTable;

struct LatinReading {
    // Latin text with its ASCII letters in lower case.
    std::string latin;
    // Lower-case Windows-1251 letters (а..я), as the word list has them.
    std::string cyrillic;
    int cost;
    // For Latin text with no case of its own (a digit, a letter that only a
    // profile brings): whether the letters it stands for are capitals.
    bool capital = false;
    // Read so only at a word's end (a final ия as "ia"), where the word is in
    // no list.
    bool wordEnd = false;
    // Only a chat style reads so, not the official system.
    bool chat = false;
};

class LatinReadings {
public:
    // The official system and the chat styles.
    LatinReadings();
    // The same and what the table writes for each letter.
    explicit LatinReadings(const TMappingTable& table);

    // The readings for a conversion with the table, decided here for both
    // velmora-convert and the window: the table's own are added when it
    // comes from a profile (-p, or "Отвори" in the options window, whose
    // tables are alike for one file) or differs from the default table
    // (values typed into the fields: as -p of the table saved). Otherwise
    // the built-in readings alone, which cover the default table.
    static LatinReadings forTable(const TMappingTable& table, bool fromProfile);

    // The readings whose Latin text starts with the given byte.
    const std::vector<LatinReading>& startingWith(unsigned char byte) const {
        return m_byFirstByte[byte];
    }
    // Whether some reading has this non-ASCII character (UTF-8) in its
    // Latin text: such a character is part of a Latin word.
    bool usesCharacter(std::string_view utf8) const;

private:
    void add(std::string latin, std::string cyrillic, int cost, bool capital = false,
             bool wordEnd = false, bool chat = false);

    std::array<std::vector<LatinReading>, 256> m_byFirstByte;
    std::vector<std::string> m_otherCharacters;
};

} // namespace velmora

/*
 * Supplies the built-in defaults that a new table starts from. The rows are a constant array of
 * Name, Key and Value, and their position is the index by which other code reaches an entry, so
 * moving a row changes both the conversion and the index. The row count must match kSize: an extra
 * row does not compile, while a missing one leaves an entry of empty texts at the end.
 */
#include "core/table/MappingTable.h"

namespace velmora {

namespace {

// Application order: the capitals, the small letters "а" to "о", then "я",
// then "п" to "ю", then the capital and the small combinations.
const TMappingTable::Entries kDefaults = {{
    {"Edit1Caps", "А", "A"},      {"Edit2Caps", "Б", "B"},     {"Edit3Caps", "В", "V"},
    {"Edit4Caps", "Г", "G"},      {"Edit5Caps", "Д", "D"},     {"Edit6Caps", "Е", "E"},
    {"Edit7Caps", "Ж", "Zh"},     {"Edit8Caps", "З", "Z"},     {"Edit9Caps", "И", "I"},
    {"Edit10Caps", "Й", "Y"},     {"Edit11Caps", "К", "K"},    {"Edit12Caps", "Л", "L"},
    {"Edit13Caps", "М", "M"},     {"Edit14Caps", "Н", "N"},    {"Edit15Caps", "О", "O"},
    {"Edit16Caps", "П", "P"},     {"Edit17Caps", "Р", "R"},    {"Edit18Caps", "С", "S"},
    {"Edit19Caps", "Т", "T"},     {"Edit20Caps", "У", "U"},    {"Edit21Caps", "Ф", "F"},
    {"Edit22Caps", "Х", "H"},     {"Edit23Caps", "Ц", "Ts"},   {"Edit24Caps", "Ч", "Ch"},
    {"Edit25Caps", "Ш", "Sh"},    {"Edit26Caps", "Щ", "Sht"},  {"Edit27Caps", "Ъ", "A"},
    {"Edit28Caps", "Ь", "Y"},     {"Edit29Caps", "Ю", "Yu"},   {"Edit30Caps", "Я", "Ya"},
    {"Edit1Small", "а", "a"},     {"Edit2Small", "б", "b"},    {"Edit3Small", "в", "v"},
    {"Edit4Small", "г", "g"},     {"Edit5Small", "д", "d"},    {"Edit6Small", "е", "e"},
    {"Edit7Small", "ж", "zh"},    {"Edit8Small", "з", "z"},    {"Edit9Small", "и", "i"},
    {"Edit10Small", "й", "y"},    {"Edit11Small", "к", "k"},   {"Edit12Small", "л", "l"},
    {"Edit13Small", "м", "m"},    {"Edit14Small", "н", "n"},   {"Edit15Small", "о", "o"},
    {"Edit30Small", "я", "ya"},   {"Edit16Small", "п", "p"},   {"Edit17Small", "р", "r"},
    {"Edit18Small", "с", "s"},    {"Edit19Small", "т", "t"},   {"Edit20Small", "у", "u"},
    {"Edit21Small", "ф", "f"},    {"Edit22Small", "х", "h"},   {"Edit23Small", "ц", "ts"},
    {"Edit24Small", "ч", "ch"},   {"Edit25Small", "ш", "sh"},  {"Edit26Small", "щ", "sht"},
    {"Edit27Small", "ъ", "a"},    {"Edit28Small", "ь", "y"},   {"Edit29Small", "ю", "yu"},
    {"Edit31Caps", "Дж", "Dzh"},  {"Edit32Caps", "Ьо", "Yo"},  {"Edit33Caps", "Йо", "Yo"},
    {"Edit31Small", "дж", "dzh"}, {"Edit32Small", "ьо", "yo"}, {"Edit33Small", "йо", "yo"},
}};

} // namespace

// Copies all the entries, so setValue changes this table alone and a later default table still
// starts from the original values. The defaults hold std::string and may be built only at program
// start, so a table constructed by a static initializer in another source file could copy them too
// early.
TMappingTable::TMappingTable() : m_entries(kDefaults) {}

} // namespace velmora

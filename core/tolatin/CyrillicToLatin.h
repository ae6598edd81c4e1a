// The conversion engine. Its result is, for every table, exactly that of the
// literal algorithm: for each line, the 66 entries in application order, each a
// case-sensitive, leftmost, non-overlapping replace-all on the result of the
// entries before it. Text is UTF-8; bytes that are not valid UTF-8 are opaque:
// they match no key and pass through unchanged (and such bytes in a value
// stay opaque where it is inserted). No key holds a line break, so a whole
// text converts the same as its lines one by one.
//
// Before the table, the text is read as Bulgarian is really written
// (core/tolatin/MarkComposition.h, core/tolatin/OtherLetters.h):
//   - a Cyrillic letter followed by combining marks that compose with it
//     under Unicode's canonical composition is the composed letter (и +
//     U+0306 is й); the marks that do not compose stay where they are;
//   - then ѝ and Ѝ are taken for и and И, ѐ and Ѐ for е and Е followed by
//     U+0300, and with OtherLetters::Iso9 each letter outside the table for
//     its ISO 9 text; the literal algorithm then runs on the result (a value
//     holding such a letter keeps it). ѝ and ѐ come in through the images of
//     the first substitution, and so do the ISO 9 letters of U+0400..U+047F;
//     composing, and ISO 9 for the letters of U+0480..U+052F, take a pass of
//     their own only where a text holds a byte that can start such a mark
//     (0xCC or 0xCD) or letter, so other text takes the path described below.
//
// How it gets its speed: a table compiles into stages (core/tolatin/Plan.h).
// Each run of consecutive one-letter entries composes into one substitution
// (core/tolatin/Substitution.h); each two-letter entry stays a replace-all, or is
// dropped when the stages before it leave none of its letters. Which path a
// conversion takes:
//   - one substitution and nothing else: one pass over the bytes by the
//     widest kernel the processor runs (core/kernels/Kernels.h) when every
//     image is short; invalid bytes are copied where they stand;
//   - several stages, and some value holds bytes that are not valid UTF-8:
//     every stage on code points, with invalid bytes escaped;
//   - otherwise each valid run of the text goes through the stages on bytes,
//     a piece of it at a time, and the invalid bytes between runs are copied.
// For example the built-in values give one stage: no "Д" or "ж" is left
// after the substitution, so "Дж" cannot occur, nor can any other
// combination. With "Д" and "ж" mapped to themselves, "Дж" can occur: a
// substitution, then a replace-all of "Дж"; the other combinations are still
// dropped.
//
// The official rules (Rules::Official, off unless asked for) are the rules of
// Bulgaria's Transliteration Act that a letter table cannot express. They hold
// for any table, and read exactly so:
//   - A letter is an ASCII letter or a character from U+0400 to U+047F (the
//     Cyrillic letters Bulgarian and its neighbours use, old ones included);
//     a capital is A-Z, U+0400..U+042F, or an even one of U+0460..U+047E. A
//     word is a run of letters and combining marks (U+0300..U+036F) that
//     starts with a letter, as long as it goes: anything else ends it (a
//     blank, punctuation, a hyphen, an apostrophe, a digit, a line end, a
//     byte that is not UTF-8, the end of the text). Words are found after
//     letters and marks are composed; the rules below count letters only, so
//     a stress mark changes nothing (Мари́я -> María).
//   - Each word is converted by itself (the literal algorithm on the word
//     alone), after two of its letters are taken for others: in the word
//     whose letters spell "България" or "БЪЛГАРИЯ" the "ъ" as "у" and the
//     "Ъ" as "У"; in a word that ends in "ия" (either letter in either case)
//     the last "я" as "а" and "Я" as "А". So with the defaults София becomes
//     Sofia and България Bulgaria.
//   - A word of two letters or more that are all capitals then has the small
//     Latin letters of its conversion written as capitals: a-z, à-þ but ÷,
//     ÿ (Ÿ), the small letters of U+0100..U+017F that have a capital there
//     (all but ı, ĸ, ŉ and ſ), and ǎ ǐ ǒ ǔ ǖ ǘ ǚ ǜ. Everything else stays,
//     bytes of a value that are not UTF-8 too. So ЖАБА becomes ZHABA, while
//     Жаба and Ж. keep the values as they are.
//   - Everything that is not a word is converted by itself too: it holds no
//     key, so only ISO 9 letters of U+0480..U+052F change there.
// With the option off nothing of this applies (Юлия -> Yuliya, ЖАБА ->
// ZhABA). The fast path (core/tolatin/OfficialRules.cpp) runs where the table
// converts character by character and the text holds no combining mark
// (nor, with ISO 9, a letter of U+0480..U+052F): the kernel finds where a
// word that the rules concern may be, converts the text before it as the
// table alone does, and the words there go one by one. Otherwise it goes word
// by word.
//
// What guards it: a literal implementation of the algorithm, and of the
// official rules, kept with the tests; every hand-written case checked
// against the engine and against that literal implementation both; random
// tables and texts compared between the two; fuzz targets that do the same
// under every kernel the processor runs and check that a streaming cut
// changes nothing. core/table/OfficialExamples.h holds the words that the help
// text, the manual page and the options window cite for the rules.
#pragma once

#include "core/table/MappingTable.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace velmora {

class Plan;
class OfficialPlan;

// Which rules a conversion follows (see above).
enum class Rules {
    Table,    // the table's 66 replace-alls and nothing else: the default
    Official, // the table, and the rules of the Transliteration Act
};

// What a conversion does with the Cyrillic letters that the table has no key
// for (core/tolatin/OtherLetters.h): they are kept as they are (the default), or
// written by ISO 9:1995's table where it has a row for them.
enum class OtherLetters {
    Kept,
    Iso9,
};

// A table compiled for fast conversion (the library's velmora::Converter holds
// one, built once). Cheap enough to build per conversion;
// it copies what it needs, so the table may change afterwards.
class CyrillicToLatin {
public:
    // Throws GrowthLimitError (core/table/TableGrowth.h), before anything else, for
    // a table that can make more than kMaxCharacterGrowth bytes of one
    // character.
    explicit CyrillicToLatin(const TMappingTable& table, Rules rules = Rules::Table,
                             OtherLetters otherLetters = OtherLetters::Kept);

    // Converts any text (lines and line ends included).
    std::string convert(std::string_view text) const;
    // Appends the conversion of text to out.
    void convertAppend(std::string_view text, std::string& out) const;

    // The room to reserve for converting inputSize bytes: enough for the
    // built-in table and any table like it, so that the output is allocated
    // once (a table whose values are long may still need more).
    std::size_t outputSizeHint(std::size_t inputSize) const;

    // For streaming: the length of a prefix of text after which a cut changes
    // nothing, i.e. convert(prefix) + convert(rest) == convert(text) for every
    // continuation of the text. It never cuts inside a UTF-8 sequence, so a
    // chunk may end in the middle of a character. With the built-in keys and
    // no letter combination in effect, that is all of text but a character the
    // chunk cuts short; otherwise it is the start of the last character that no
    // key holds (or of the last invalid byte). With the official rules it is
    // the end of the last character that is neither a letter nor a mark, or
    // of the last invalid byte (a word must be seen whole). Nor does it part
    // a Cyrillic letter from marks that may still compose with it. 0 when no
    // such cut exists: a long word, or with a letter combination in effect a
    // long run of key letters, has none (see core/ConversionStream.h).
    std::size_t safePrefix(std::string_view text) const;

    // Whether the table converts each character by itself, whatever its
    // neighbours (no letter combination can take effect). The official rules
    // look at whole words even then.
    bool convertsPerCharacter() const;
    Rules rules() const { return m_official ? Rules::Official : Rules::Table; }

    // The most bytes that one character of the text can become (see
    // measureGrowth), so that a caller can size its pieces of text.
    std::size_t characterGrowth() const { return m_characterGrowth; }
    // The most bytes of any text whose conversion stays within outputBytes.
    std::size_t inputBytesFor(std::size_t outputBytes) const {
        return inputBytesFor(outputBytes, m_characterGrowth);
    }
    // The same for a table whose characterGrowth() is growth (measureGrowth),
    // for a caller that needs the sizes rather than the converter.
    static std::size_t inputBytesFor(std::size_t outputBytes, std::size_t growth);

    // The size of convert(text), known before converting, for a caller that
    // must hold the whole result. Exact where the table converts character
    // by character (counted by each character's image, far faster than
    // converting), except that with the official rules the letters that
    // they may take for others ("я", "ъ") count as the longer of the two;
    // otherwise the text is converted to be measured.
    std::size_t outputSize(std::string_view text) const;

private:
    // The conversion of a text whose letters and marks are composed already;
    // without mayHoldMarks, the text holds no combining mark.
    void convertComposed(std::string_view text, std::string& out, bool mayHoldMarks = true) const;

    // First, so that a table past the growth limit is refused before the
    // plan is compiled.
    std::size_t m_characterGrowth = 0;
    std::shared_ptr<const Plan> m_plan;
    bool m_iso9 = false;
    // Set with the official rules, which then do the converting.
    std::shared_ptr<const OfficialPlan> m_official;
};

} // namespace velmora

// Words that one Latin spelling leaves open and the word next to them
// settles: "sam" is сам or съм, and after "аз" it is съм ("Az sam" Аз съм),
// after "си" сам ("ti si sam" ти си сам); "pak" is пак or пък, and after "а"
// or before "аз" it is пък. The words' weights alone choose one for every
// place; these few neighbours, which every Bulgarian reader knows, choose
// the other where they stand.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::neighbours {

// The words that the rules are about (сам, съм, пак, пък, тай) have three
// letters, а or ъ in the middle: another word needs no look at its
// neighbours.
constexpr std::size_t kRuleWordLength = 3;

bool isRuleWord(std::string_view spelling);

// Whether the words around a word may change its spelling (a word that a
// rule is about), so that they are worth looking at.
inline bool mayChange(std::string_view spelling) {
    return spelling.size() == kRuleWordLength && (spelling[1] == '\xE0' || spelling[1] == '\xFA') &&
           isRuleWord(spelling);
}

// The spelling that the words around a word decide instead of the one its
// weight chose, or empty when they decide nothing. Every word is lower-case
// Windows-1251 letters (а..я), as the word list has them; before and after
// are the words next to it with only blanks between (empty when there is
// none).
std::string_view instead(std::string_view spelling, std::string_view before,
                         std::string_view after);

// Whether a form is one that articleForms() may change: four letters or more
// in "-ат".
inline bool mayTakeArticle(std::string_view spelling) {
    const std::size_t n = spelling.size();
    return n >= 4 && spelling[n - 2] == '\xE0' && spelling[n - 1] == '\xF2';
}

// For a form in "-ат" (lower-case Windows-1251), the same letters in "-ът",
// with its other а letters each а or ъ ("мажат": мажът, мъжът), where the
// word before does not call for a verb ("те печатат", but "печатът"
// elsewhere: a noun with its article); none otherwise. Which of them the
// list has is the caller's to check.
std::vector<std::string> articleForms(std::string_view spelling, std::string_view before);

// The longest word that instead() looks at: a longer neighbour decides
// nothing.
constexpr std::size_t kMaxNeighbourLength = 8;

} // namespace velmora::neighbours

// The official rules at work: one word for each rule, as the rules write it
// and as the table alone does. core/tolatin/CyrillicToLatin.h states the rules in full; the
// --help text, the manual page and the options window cite these words, and
// tests check them against the engine and against those texts.
#pragma once

#include <string_view>

namespace velmora {

struct OfficialExample {
    std::string_view cyrillic;
    std::string_view official; // with the built-in values and the official rules
    std::string_view table;    // with the built-in values alone
};

inline constexpr OfficialExample kOfficialExamples[] = {
    {"София", "Sofia", "Sofiya"},          // a final "ия": the "я" as "а"
    {"България", "Bulgaria", "Balgariya"}, // "ъ" as "у" in this word
    {"ЖАБА", "ZHABA", "ZhABA"},            // a word in capitals in Latin capitals
};

} // namespace velmora

#include "core/tocyrillic/NeighbourWords.h"

#include "core/text/Cp1251.h"

#include <string>
#include <vector>

namespace velmora::neighbours {

namespace {

// A word as its weight spells it, the other spelling of the same Latin
// letters, the words before or after it (separated by spaces) that make the
// other the likelier one, and words before it that keep it as it is.
struct Rule {
    std::string_view spelling;
    std::string_view other;
    std::string_view before;
    std::string_view after;
    std::string_view keptAfter = "";
};

constexpr Rule kRules[] = {
    // The verb after a subject, a negation or a conjunction ("аз съм",
    // "не съм", "че съм", "сам съм"), before "бил"; the adjective after a
    // form of the verb ("ти си сам", "съм сам"), before "по себе си".
    {"сам", "съм", "аз не че ако като когато защото дали щом сам ли", "бил била"},
    {"съм", "сам", "си е сме сте са съм бях беше съвсем", "по себе"},
    // "а пък", "ами пък", "пък аз", but "все пак"; "пак ли".
    {"пак", "пък", "а ами та", "аз", "все"},
    {"пък", "пак", "", "ли"},
    // "тъй като", "и тъй".
    {"тай", "тъй", "и", "като"},
};

// Every Cyrillic letter is two bytes of UTF-8 and one of Windows-1251; а
// is D0 B0, ъ D1 8A.
constexpr bool rulesHaveTheirLength() {
    for (const Rule& rule : kRules) {
        if (rule.spelling.size() != 2 * kRuleWordLength ||
            !(rule.spelling.substr(2, 2) == "а" || rule.spelling.substr(2, 2) == "ъ")) {
            return false;
        }
    }
    return true;
}
static_assert(rulesHaveTheirLength());

// The а letters before "-ат" that articleForms() tries as ъ too, at most.
constexpr std::size_t kMaxOpenLetters = 3;

struct Compiled {
    std::string spelling;
    std::string other;
    // Each list between spaces: " аз не ... ".
    std::string before;
    std::string after;
    std::string keptAfter;
};

std::string cp1251(std::string_view utf8) {
    return *utf8ToCp1251(utf8);
}

const std::vector<Compiled>& rules() {
    static const std::vector<Compiled> compiled = [] {
        std::vector<Compiled> out;
        for (const Rule& rule : kRules) {
            out.push_back({cp1251(rule.spelling), cp1251(rule.other),
                           " " + cp1251(rule.before) + " ", " " + cp1251(rule.after) + " ",
                           " " + cp1251(rule.keptAfter) + " "});
        }
        return out;
    }();
    return compiled;
}

bool listed(const std::string& list, std::string_view word) {
    if (word.empty() || word.size() > kMaxNeighbourLength) {
        return false;
    }
    std::string key(" ");
    key += word;
    key += ' ';
    return list.find(key) != std::string::npos;
}

} // namespace

bool isRuleWord(std::string_view spelling) {
    for (const Compiled& rule : rules()) {
        if (rule.spelling == spelling) {
            return true;
        }
    }
    return false;
}

std::string_view instead(std::string_view spelling, std::string_view before,
                         std::string_view after) {
    for (const Compiled& rule : rules()) {
        if (rule.spelling == spelling && !listed(rule.keptAfter, before) &&
            (listed(rule.before, before) || listed(rule.after, after))) {
            return rule.other;
        }
    }
    return {};
}

std::vector<std::string> articleForms(std::string_view spelling, std::string_view before) {
    // Words after which a verb is likelier: particles, pronouns and
    // clitics that go with one.
    static const std::string verbFirst =
        " " + cp1251("да ще не се си те ги го им ми ви ни му й я ли та аз ти той тя ние вие") + " ";
    std::vector<std::string> forms;
    if (!mayTakeArticle(spelling) || listed(verbFirst, before)) {
        return forms;
    }
    // The а letters before the ending, each а or ъ.
    std::vector<std::size_t> open;
    for (std::size_t at = 0; at + 2 < spelling.size(); ++at) {
        if (spelling[at] == '\xE0' && open.size() < kMaxOpenLetters) {
            open.push_back(at);
        }
    }
    for (std::size_t choice = 0; choice < (std::size_t{1} << open.size()); ++choice) {
        std::string& form = forms.emplace_back(spelling);
        form[form.size() - 2] = '\xFA';
        for (std::size_t i = 0; i < open.size(); ++i) {
            if ((choice >> i & 1) != 0) {
                form[open[i]] = '\xFA';
            }
        }
    }
    return forms;
}

} // namespace velmora::neighbours

#include "bench/BulgarianText.h"

#include "core/kernels/Scans.h"
#include "core/table/MappingTable.h"
#include "core/text/Cp1251.h"
#include "core/text/Utf8.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <vector>

namespace velmora::bench {

namespace {

const char* const kDictionary = "/usr/share/hunspell/bg_BG.dic";
const char* const kAffixes = "/usr/share/hunspell/bg_BG.aff";

std::string readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

// The dictionary's words, in UTF-8. The affix file names the encoding
// (SET UTF-8 in current packages; older ones used Windows-1251).
std::vector<std::string> dictionaryWords() {
    std::string dictionary = readFile(kDictionary);
    if (dictionary.empty()) {
        return {};
    }
    const std::string affixes = readFile(kAffixes);
    const bool utf8 = affixes.find("SET UTF-8") != std::string::npos ||
                      (affixes.find("SET ") == std::string::npos &&
                       utf8::validPrefixLength(dictionary) == dictionary.size());
    if (!utf8) {
        dictionary = cp1251ToUtf8(dictionary);
    }
    std::vector<std::string> words;
    std::istringstream lines(dictionary);
    std::string line;
    std::getline(lines, line); // the word count
    while (std::getline(lines, line)) {
        line = line.substr(0, line.find_first_of("/\t\r "));
        if (!line.empty()) {
            words.push_back(line);
        }
    }
    return words;
}

std::vector<std::string> randomWords(std::mt19937& random) {
    const TMappingTable table;
    std::vector<std::string> words(20000);
    for (auto& word : words) {
        for (std::size_t n = 2 + random() % 9; n > 0; --n) {
            word += table[30 + random() % 30].Key; // the small letters
        }
    }
    return words;
}

// A capital for a small Cyrillic letter at the start of a word.
void capitalize(std::string& word) {
    auto* b = reinterpret_cast<unsigned char*>(word.data());
    if (word.size() >= 2 && b[0] == 0xD0 && b[1] >= 0xB0) {
        b[1] -= 0x20; // а..п
    } else if (word.size() >= 2 && b[0] == 0xD1 && b[1] >= 0x80 && b[1] <= 0x8F) {
        b[0] = 0xD0; // р..я
        b[1] += 0x20;
    }
}

} // namespace

std::size_t benchTextSize() {
    const char* mib = std::getenv("VELMORA_BENCH_MIB");
    const long value = mib != nullptr ? std::strtol(mib, nullptr, 10) : 0;
    return std::size_t(value > 0 ? value : 8) << 20;
}

BulgarianText makeBulgarianText(std::size_t size) {
    std::mt19937 random(1251);
    BulgarianText result;
    std::vector<std::string> words = dictionaryWords();
    result.source = words.empty() ? "random words (no " + std::string(kDictionary) + ")"
                                  : std::to_string(words.size()) + " words of " + kDictionary;
    if (words.empty()) {
        words = randomWords(random);
    }
    std::string& text = result.text;
    text.reserve(size + 256);
    while (text.size() < size) {
        const std::size_t count = 4 + random() % 11;
        for (std::size_t i = 0; i < count; ++i) {
            std::string word = words[random() % words.size()];
            if (i == 0) {
                capitalize(word);
            }
            text += word;
            if (i + 1 < count) {
                text += random() % 10 == 0 ? ", " : " ";
            }
        }
        static const char* const kEnds[] = {". ", ". ", ". ", "? ", "! ", ".\n"};
        text += kEnds[random() % std::size(kEnds)];
    }
    return result;
}

} // namespace velmora::bench

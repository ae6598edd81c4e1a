// The word lists that the Latin-to-Cyrillic direction chooses with: Bulgarian
// word forms with how often each is used, and English words that stay in
// Latin letters. They are read at run time from a data file of their own
// (built from Debian's word lists by scripts/make-word-data, which describes
// the format), never compiled into the programs: the Bulgarian list's licence
// is not ours.
#pragma once

#include "core/tocyrillic/WordTrie.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

class WordData {
public:
    // The data file's name, installed in share/velmora (next to the programs
    // on Windows).
    static constexpr std::string_view kFileName = "bulgarian-words.dat";

    // The highest weight a word can have.
    static constexpr int kMaxWeight = 30;

    // Empty lists.
    WordData() = default;
    WordData(WordTrie bulgarian, WordTrie english)
        : m_bulgarian(std::move(bulgarian)), m_english(std::move(english)) {}

    // Bulgarian forms: lower-case Windows-1251 bytes (а..я); weights 0..30.
    const WordTrie& bulgarian() const { return m_bulgarian; }
    // English words, ASCII letters as written in the list (OK, Facebook, the).
    const WordTrie& english() const { return m_english; }

    // The lists in a data file's bytes; null and the reason when they are
    // not a well-formed data file. Never throws for bad bytes.
    static std::shared_ptr<const WordData> parse(std::string_view bytes, std::string& reason);
    // The same from a file; the reason names what went wrong (the system's
    // text when it cannot be read).
    static std::shared_ptr<const WordData> load(const std::filesystem::path& path,
                                                std::string& reason);
    // A data file's bytes for the given lists (each sorted or not, words
    // unique); for tests and tools.
    static std::string encode(std::vector<std::pair<std::string, int>> bulgarian,
                              std::vector<std::string> english);

    // Where the programs look for the data file, in order: beside the
    // program, then in share/velmora beside the program's folder (a Linux
    // install, or the build tree).
    static std::vector<std::filesystem::path> locations(const std::filesystem::path& programFolder);
    // The first of locations() that exists, or the first of them when none
    // does (so that the error names where it was expected).
    static std::filesystem::path find(const std::filesystem::path& programFolder);

private:
    WordTrie m_bulgarian;
    WordTrie m_english;
};

} // namespace velmora

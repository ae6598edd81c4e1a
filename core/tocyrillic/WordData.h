// The word lists that the Latin-to-Cyrillic direction chooses with: Bulgarian
// word forms with how often each is used, and English words that stay in
// Latin letters. They are read at run time from a data file of their own
// (built from Debian's word lists by scripts/make-word-data, which describes
// the format), never compiled into the programs: the Bulgarian list's licence
// is not ours. The file is laid out to be used where it lies: it is mapped,
// checked once, and looked up in without being read into memory of its own.
#pragma once

#include "core/tocyrillic/LetterModel.h"
#include "core/tocyrillic/WordTrie.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

class MappedFile;

class WordData {
public:
    // The data file's name, installed in share/velmora (next to the programs
    // on Windows).
    static constexpr std::string_view kFileName = "bulgarian-words.dat";

    // The highest weight a word can have.
    static constexpr int kMaxWeight = 30;

    // The version of the file's layout that this program reads.
    static constexpr int kVersion = 2;

    // Empty lists.
    WordData() = default;

    // Bulgarian forms: lower-case Windows-1251 bytes (а..я); weights 0..30.
    const WordTrie& bulgarian() const { return m_bulgarian; }
    // English words, ASCII letters as written in the list (OK, Facebook, the).
    const WordTrie& english() const { return m_english; }
    // How likely each letter is after the letters before it, for words that
    // are in no list; empty when the file has no model.
    LetterModel letters() const { return LetterModel(m_letters); }
    // The Bulgarian forms that the list has only with a capital first
    // (names: "чилингиров" for Чилингиров), in small letters as bulgarian()
    // has them; empty when the file has none.
    const WordTrie& names() const { return m_names; }
    // Forms of another word list (Tesseract's) that the Bulgarian list
    // lacks, lower-case as bulgarian() has them, weight 0 (how often they
    // are used is not known), and those of them that it has only with a
    // capital first; empty when the file has none (an older file).
    const WordTrie& extraForms() const { return m_extraForms; }
    const WordTrie& extraNames() const { return m_extraNames; }
    // Whether the letters (lower-case Windows-1251) are a name of either list.
    bool isName(std::string_view letters) const {
        return m_names.contains(letters) || m_extraNames.contains(letters);
    }

    // The lists in a data file's bytes (kept in a copy of them); null and the
    // reason when they are not a well-formed data file. Never throws for bad
    // bytes.
    static std::shared_ptr<const WordData> parse(std::string_view bytes, std::string& reason);
    // The same from a file, mapped rather than read; the reason names what
    // went wrong (the system's text when it cannot be read).
    static std::shared_ptr<const WordData> load(const std::filesystem::path& path,
                                                std::string& reason);
    // A data file's bytes for the given lists (each sorted or not, words
    // unique) and, when given, the letter model's n-grams with their costs
    // (0..127; see LetterModel), the names, and the other list's forms and
    // names; for tests and tools.
    static std::string encode(std::vector<std::pair<std::string, int>> bulgarian,
                              std::vector<std::string> english,
                              std::vector<std::pair<std::string, int>> letters = {},
                              std::vector<std::string> names = {},
                              std::vector<std::string> extraForms = {},
                              std::vector<std::string> extraNames = {});
    // The checksum that a file's header holds for its bytes after the
    // checksum; for tests and tools that make files.
    static std::uint64_t checksum(std::string_view bytes);

    // The data file's bytes that the lists are looked up in (mapped, or
    // parse's copy); empty for empty lists.
    std::string_view bytes() const { return m_bytes; }
    // The file that load() mapped; empty for parse's copy.
    const std::filesystem::path& file() const { return m_file; }
    // False once the file was cut short under its map (see MappedFile): the
    // lists then find nothing, and what was converted since is not to be used.
    bool intact() const;

    // Where the programs look for the data file, in order: beside the
    // program, then in share/velmora beside the program's folder (a Linux
    // install, or the build tree).
    static std::vector<std::filesystem::path> locations(const std::filesystem::path& programFolder);
    // The first of locations() that exists, or the first of them when none
    // does (so that the error names where it was expected).
    static std::filesystem::path find(const std::filesystem::path& programFolder);

private:
    static std::shared_ptr<WordData> read(std::shared_ptr<const void> storage,
                                          std::string_view bytes, std::string& reason);

    // What holds the bytes (a map of the file, or a copy), kept while the
    // lists look into them.
    std::shared_ptr<const void> m_storage;
    // The map among them, when the bytes are one.
    const MappedFile* m_map = nullptr;
    std::filesystem::path m_file;
    std::string_view m_bytes;
    WordTrie m_bulgarian;
    WordTrie m_english;
    WordTrie m_letters;
    WordTrie m_names;
    WordTrie m_extraForms;
    WordTrie m_extraNames;
};

} // namespace velmora

#include "core/tocyrillic/WordData.h"

#include "core/text/Fnv1a.h"
#include "core/tocyrillic/LittleEndian.h"
#include "tests/core/MapOrigin.h"
#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace velmora {
namespace {

// A letter model over the symbols a, b and the boundary: costs after no
// context, after "a" (with what backing off from "a" costs), and after "ba".
const std::vector<std::pair<std::string, int>> kLetters = {
    {"a", 3}, {"b", 9}, {" ", 5}, {"ab", 1}, {"a\x01", 4}, {"ba", 2}, {"baa", 7}, {"ba\x01", 20},
};

// What a trie holds, in byte order: its words with their weights.
void collect(const WordTrie& trie, WordTrie::Node node, std::string& word,
             std::vector<std::pair<std::string, int>>& out) {
    if (node != WordTrie::kRoot && trie.weight(node) != WordTrie::kNotAWord) {
        out.emplace_back(word, trie.weight(node));
    }
    for (int byte = 0; byte < 256; ++byte) {
        const WordTrie::Node next = trie.child(node, static_cast<unsigned char>(byte));
        if (next != WordTrie::kNone) {
            word += static_cast<char>(byte);
            collect(trie, next, word, out);
            word.pop_back();
        }
    }
}

std::vector<std::pair<std::string, int>> entriesOf(const LetterModel& model) {
    std::vector<std::pair<std::string, int>> out;
    std::string word;
    collect(model.trie(), WordTrie::kRoot, word, out);
    return out;
}

std::string sample() {
    return WordData::encode({{"b", 1}, {"ab", 30}, {"a", 0}, {"abc", 5}}, {"the", "OK"}, kLetters);
}

TEST(WordDataTest, ReadsBackWhatWasWritten) {
    std::string reason;
    const auto words = WordData::parse(sample(), reason);
    ASSERT_TRUE(words) << reason;
    const WordTrie& list = words->bulgarian();
    EXPECT_EQ(list.wordCount(), 4u);
    EXPECT_EQ(list.weight(list.find("a")), 0);
    EXPECT_EQ(list.weight(list.find("ab")), 30);
    EXPECT_EQ(list.weight(list.find("abc")), 5);
    EXPECT_EQ(list.weight(list.find("b")), 1);
    EXPECT_FALSE(list.contains("ac"));
    EXPECT_FALSE(list.contains("abcd"));
    EXPECT_FALSE(list.contains(""));
    EXPECT_TRUE(words->english().contains("OK"));
    EXPECT_FALSE(words->english().contains("ok"));
    EXPECT_EQ(words->english().wordCount(), 2u);
    EXPECT_FALSE(words->letters().empty());
}

// The letter model as scripts/make-word-data means it: the longest context
// that the letter was seen after, plus what backing off from each longer
// context that the model has costs.
TEST(WordDataTest, ReadsTheLetterModelAsItIsMade) {
    std::string reason;
    const auto words = WordData::parse(sample(), reason);
    ASSERT_TRUE(words) << reason;
    const LetterModel letters = words->letters();
    const auto context = [](std::string_view before) {
        LetterModel::Context c = 0;
        for (const char letter : before) {
            c = LetterModel::after(c, static_cast<unsigned char>(letter));
        }
        return c;
    };
    struct Case {
        std::string_view before;
        char letter;
        int cost;
    };
    const Case cases[] = {
        {"", 'a', 3},
        {"a", 'b', 1},
        {"a", 'a', 4 + 3},
        {"a", ' ', 4 + 5},
        {"b", 'a', 2},
        {"ba", 'a', 7},
        {"ba", 'b', 20 + 1},
        {"aaba", ' ', 20 + 4 + 5},
        // A context that the model lacks, or has without a back-off cost,
        // costs nothing to pass.
        {"bba", 'a', 7},
        {"b", 'b', 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + "|" + c.letter);
        EXPECT_EQ(letters.cost(context(c.before), static_cast<unsigned char>(c.letter)), c.cost);
    }
    EXPECT_TRUE(WordData::parse(WordData::encode({{"a", 1}}, {}), reason)->letters().empty());
}

// Every cut, every flipped byte: a clear reason, never a crash or a list
// that holds something else.
TEST(WordDataTest, RefusesDamagedFiles) {
    const std::string good = sample();
    for (std::size_t size = 0; size < good.size(); ++size) {
        std::string reason;
        EXPECT_FALSE(WordData::parse(good.substr(0, size), reason)) << size;
        EXPECT_FALSE(reason.empty());
    }
    for (std::size_t at = 0; at < good.size(); ++at) {
        std::string damaged = good;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
        std::string reason;
        EXPECT_FALSE(WordData::parse(damaged, reason)) << at;
        EXPECT_FALSE(reason.empty());
    }
    std::string reason;
    EXPECT_FALSE(WordData::parse("GIF89a, not word data", reason));
    EXPECT_EQ(reason, "not a Velmora word data file");
}

// A file of the first layout (front-coded words, read into memory): a
// whole, undamaged one, which only its version tells apart.
TEST(WordDataTest, RefusesAFileOfAnotherVersionSayingSo) {
    std::string payload = "B";
    appendLittleEndian<std::uint32_t>(payload, 1);
    appendLittleEndian<std::uint32_t>(payload, 3);
    payload += std::string("\0a\x01", 3);
    std::string old = "VLMRWRD1";
    appendLittleEndian<std::uint32_t>(old, static_cast<std::uint32_t>(payload.size()));
    appendLittleEndian<std::uint32_t>(old, fnv1a<std::uint32_t>(payload));
    old += payload;
    std::string reason;
    EXPECT_FALSE(WordData::parse(old, reason));
    EXPECT_EQ(reason, "word data file of version 1, this program reads version 2");
}

// Where the parts of a file are (the layout that scripts/make-word-data
// describes).
constexpr std::size_t kSizeAt = 16;
constexpr std::size_t kSectionCountAt = 20;
constexpr std::size_t kTable = 24;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kCountField = 4;
constexpr std::size_t kOffsetField = 8;
constexpr std::size_t kSizeField = 12;

std::uint32_t getUint32(const std::string& file, std::size_t at) {
    return readLittleEndian<std::uint32_t>(reinterpret_cast<const unsigned char*>(file.data()) +
                                           at);
}

void putUint32(std::string& file, std::size_t at, std::uint32_t value) {
    std::string bytes;
    appendLittleEndian(bytes, value);
    file.replace(at, 4, bytes);
}

// The size and checksum of the file as it now is: a file made on purpose,
// which only its structure can tell from a good one.
void seal(std::string& file) {
    putUint32(file, kSizeAt, static_cast<std::uint32_t>(file.size()));
    std::string sum;
    appendLittleEndian(sum, WordData::checksum(std::string_view(file).substr(kSizeAt)));
    file.replace(8, 8, sum);
}

// The file with one more section, of a tag that this version does not know.
std::string withNewSection(std::string file, std::string_view tag, std::string_view bytes) {
    const std::uint32_t count = getUint32(file, kSectionCountAt);
    const std::size_t tableEnd = kTable + count * kEntrySize;
    for (std::uint32_t section = 0; section < count; ++section) {
        const std::size_t entry = kTable + section * kEntrySize;
        putUint32(file, entry + kOffsetField,
                  static_cast<std::uint32_t>(getUint32(file, entry + kOffsetField) + kEntrySize));
    }
    std::string entry(tag);
    appendLittleEndian<std::uint32_t>(entry, 1);
    appendLittleEndian<std::uint32_t>(entry, static_cast<std::uint32_t>(file.size() + kEntrySize));
    appendLittleEndian<std::uint32_t>(entry, static_cast<std::uint32_t>(bytes.size()));
    file.insert(tableEnd, entry);
    putUint32(file, kSectionCountAt, count + 1);
    file += bytes;
    file.resize((file.size() + 7) / 8 * 8, '\0');
    seal(file);
    return file;
}

TEST(WordDataTest, PassesOverSectionsOfLaterVersions) {
    std::string reason;
    const auto words =
        WordData::parse(withNewSection(sample(), "PAIR", "word pairs of a later version"), reason);
    ASSERT_TRUE(words) << reason;
    EXPECT_EQ(words->bulgarian().weight(words->bulgarian().find("ab")), 30);
    EXPECT_TRUE(words->english().contains("OK"));
}

// Files whose checksum is right but whose parts point anywhere: each is
// refused, or read with every lookup kept inside it (the sanitizer build
// sees a read outside).
TEST(WordDataTest, KeepsEveryLookupInsideAFileThatPassesItsChecksum) {
    const std::size_t bulgarian = kTable;
    const std::size_t english = kTable + kEntrySize;
    struct Case {
        const char* name;
        std::function<void(std::string&)> change;
        // Empty: the file is read.
        std::string reason;
    };
    const std::string damaged = "damaged word data file";
    const Case cases[] = {
        {"more sections than the file holds",
         [](std::string& f) { putUint32(f, kSectionCountAt, 0x10000000); }, damaged},
        {"a section not aligned",
         [&](std::string& f) {
             putUint32(f, bulgarian + kOffsetField, getUint32(f, bulgarian + kOffsetField) + 4);
         },
         damaged},
        {"a section that runs past the end",
         [&](std::string& f) { putUint32(f, english + kSizeField, 0xFFFFFFF8); }, damaged},
        {"a section that starts past the end",
         [&](std::string& f) { putUint32(f, english + kOffsetField, 0x10000000); }, damaged},
        {"a section over the header",
         [&](std::string& f) { putUint32(f, english + kOffsetField, 0); }, damaged},
        {"a list of part of a record",
         [&](std::string& f) {
             putUint32(f, english + kSizeField, getUint32(f, english + kSizeField) - 3);
         },
         damaged},
        {"a list without its root", [&](std::string& f) { putUint32(f, english + kSizeField, 0); },
         damaged},
        {"more words than nodes",
         [&](std::string& f) { putUint32(f, english + kCountField, 1000); }, damaged},
        {"two Bulgarian lists", [&](std::string& f) { f.replace(english, 4, "BWRD"); }, damaged},
        {"no Bulgarian list", [&](std::string& f) { f.replace(bulgarian, 4, "XWRD"); },
         "the file has no Bulgarian word list"},
        {"a size that is no multiple of eight", [](std::string& f) { f += '\0'; },
         "damaged word data file (wrong size or checksum)"},
        {"children past the last record",
         [&](std::string& f) {
             const std::size_t root = getUint32(f, bulgarian + kOffsetField);
             putUint32(f, root, 0xFFFFFFF0);
         },
         ""},
        {"more children than records",
         [&](std::string& f) {
             const std::size_t root = getUint32(f, english + kOffsetField);
             f[root + 3] = '\xFF';
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = sample();
        c.change(file);
        seal(file);
        std::string reason;
        const auto words = WordData::parse(file, reason);
        EXPECT_EQ(reason, c.reason);
        if (words) {
            for (const std::string_view word : {"a", "ab", "abc", "b", "the", "OK", "xyz"}) {
                words->bulgarian().contains(word);
                words->english().contains(word);
            }
            EXPECT_FALSE(words->bulgarian().contains("a") && words->english().contains("OK"));
        }
    }
}

// The letter model's section is checked as the word lists are: refused when
// its records cannot be a trie, read with every lookup inside it otherwise.
TEST(WordDataTest, KeepsTheLetterModelsLookupsInsideItsSection) {
    const std::size_t letters = kTable + 2 * kEntrySize;
    struct Case {
        const char* name;
        std::function<void(std::string&)> change;
        std::string reason;
    };
    const std::string damaged = "damaged word data file";
    const Case cases[] = {
        {"two letter models", [](std::string& f) { f.replace(kTable + kEntrySize, 4, "LTRS"); },
         damaged},
        {"a model of part of a record",
         [&](std::string& f) {
             putUint32(f, letters + kSizeField, getUint32(f, letters + kSizeField) - 2);
         },
         damaged},
        {"a model that runs past the end",
         [&](std::string& f) { putUint32(f, letters + kSizeField, 0x7FFFFFF8); }, damaged},
        {"more n-grams than nodes",
         [&](std::string& f) { putUint32(f, letters + kCountField, 500); }, damaged},
        {"children past the last record",
         [&](std::string& f) {
             const std::size_t root = getUint32(f, letters + kOffsetField);
             putUint32(f, root, 0xFFFFFFF0);
         },
         ""},
        {"more children than records",
         [&](std::string& f) { f[getUint32(f, letters + kOffsetField) + 3] = '\xFF'; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = sample();
        c.change(file);
        seal(file);
        std::string reason;
        const auto words = WordData::parse(file, reason);
        EXPECT_EQ(reason, c.reason);
        if (words) {
            const LetterModel model = words->letters();
            for (const LetterModel::Context context : {0u, 0x61u, 0x6261u, 0x61616161u}) {
                for (const unsigned char letter : {'a', 'b', ' ', '\x01', '\xFF'}) {
                    EXPECT_GE(model.cost(context, letter), 0);
                }
            }
            EXPECT_TRUE(words->bulgarian().contains("abc"));
        }
    }
}

// A record has one byte for its node's children: a node of every byte value
// would lose its words without a word.
TEST(WordDataTest, ABuilderRefusesAChildThatARecordCannotCount) {
    WordTrie::Builder builder;
    for (int byte = 0; byte < 255; ++byte) {
        ASSERT_TRUE(builder.add(std::string(1, static_cast<char>(byte)), 1)) << byte;
    }
    EXPECT_FALSE(builder.add("\xFF", 1));
    EXPECT_TRUE(builder.add("\xFE\xFF", 2));
    const std::size_t count = builder.wordCount();
    const std::string records = builder.build();
    const WordTrie trie(
        std::span(reinterpret_cast<const unsigned char*>(records.data()), records.size()), count);
    EXPECT_EQ(trie.wordCount(), 256u);
    EXPECT_EQ(trie.weight(trie.find(std::string(1, '\0'))), 1);
    EXPECT_EQ(trie.weight(trie.find("\xFE")), 1);
    EXPECT_EQ(trie.weight(trie.find("\xFE\xFF")), 2);
    EXPECT_FALSE(trie.contains("\xFF"));
}

TEST(WordDataTest, TellsWhyAFileCannotBeRead) {
    test::TempFolder folder;
    std::string reason;
    EXPECT_FALSE(WordData::load(folder.path() / "missing.dat", reason));
    EXPECT_EQ(reason, std::make_error_code(std::errc::no_such_file_or_directory).message());
    EXPECT_FALSE(WordData::load(folder.write("empty.dat", ""), reason));
    EXPECT_EQ(reason, "not a Velmora word data file");
    EXPECT_FALSE(WordData::load(folder.path(), reason));
    EXPECT_EQ(reason, std::make_error_code(std::errc::is_a_directory).message());
    EXPECT_TRUE(WordData::load(folder.write("good.dat", sample()), reason)) << reason;
}

// The lists are looked up in the file's own pages, which every process that
// uses them shares, and the file is let go with the last user of its lists.
TEST(WordDataTest, LooksUpInTheMappedFile) {
    test::TempFolder folder;
    const auto path = folder.write("words.dat", sample());
    std::string reason;
    auto words = WordData::load(path, reason);
    ASSERT_TRUE(words) << reason;
    EXPECT_EQ(words->bytes(), sample());
    EXPECT_TRUE(words->bulgarian().contains("abc"));
    const void* address = words->bytes().data();
    EXPECT_TRUE(test::liesInMapOf(address, path));
    words.reset();
    EXPECT_FALSE(test::liesInMapOf(address, path));
}

TEST(WordDataTest, IsFoundBesideTheProgramOrInShare) {
    test::TempFolder folder;
    const auto bin = folder.path() / "bin";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(folder.path() / "share" / "velmora");
    EXPECT_EQ(WordData::find(bin), bin / WordData::kFileName);
    test::writeBytes(folder.path() / "share" / "velmora" / WordData::kFileName, sample());
    EXPECT_EQ(WordData::find(bin), folder.path() / "share" / "velmora" / WordData::kFileName);
    test::writeBytes(bin / WordData::kFileName, sample());
    EXPECT_EQ(WordData::find(bin), bin / WordData::kFileName);
}

// scripts/make-word-data writes the file that the build installs; encode
// writes the files of the tests. Both must write one layout, byte for byte.
TEST(WordDataTest, TheScriptWritesWhatEncodeWrites) {
#ifndef VELMORA_MAKE_WORD_DATA
    GTEST_SKIP() << "the script runs only where the build runs";
#else
    test::TempFolder folder;
    // Capitals, ѝ, a word with a letter that Windows-1251 lacks, a repeat.
    const std::string bulgarian =
        folder.write("bulgarian.txt", "жаба\nСъм\nсам\nѝ\nи\nщъ\nѣ\nще\n\nщеш\nЩеш\nИва\n");
    const std::string counts = folder.write("counts.txt", "съм 5000\nсам 7\nще 1\nщеш 0\n");
    const std::string english =
        folder.write("english.txt", "OK\nthe\nthe's\ncafé\nFacebook\nhouse\n");
    const std::string output = folder.file("words.dat");
    const test::Finished finished = test::runProcess(
        VELMORA_PYTHON, {VELMORA_MAKE_WORD_DATA, output, bulgarian, counts, english},
        {folder.write("in", ""), folder.path() / "out", folder.path() / "err"}, test::Output::File,
        false);
    ASSERT_EQ(finished.exitCode, 0) << test::readBytes(folder.path() / "err");
    // The letter model as the file has it; it is written as encode writes
    // it, and after every context its letters' probabilities (and the
    // end's) add up to one, as far as costs in eighths of a bit can say.
    std::string reason;
    const auto made = WordData::parse(test::readBytes(output), reason);
    ASSERT_TRUE(made) << reason;
    const std::vector<std::pair<std::string, int>> letters = entriesOf(made->letters());
    ASSERT_FALSE(letters.empty());
    const LetterModel model = made->letters();
    const auto probability = [&](LetterModel::Context context, unsigned char letter) {
        return std::exp2(-model.cost(context, letter) / double(LetterModel::kUnitsPerBit));
    };
    for (const auto& [gram, cost] : letters) {
        if (gram.back() == '\x01') {
            continue;
        }
        LetterModel::Context context = 0;
        for (const char symbol : gram.substr(0, gram.size() - 1)) {
            context = LetterModel::after(context, static_cast<unsigned char>(symbol));
        }
        double sum = probability(context, LetterModel::kBoundary);
        for (int letter = 0xE0; letter <= 0xFF; ++letter) {
            sum += probability(context, static_cast<unsigned char>(letter));
        }
        EXPECT_NEAR(sum, 1.0, 0.08) << gram;
    }
    // Weights 1 + log2 of the count, 0 for none; the names are the forms
    // written only with a capital (Съм, Ива; not Щеш, also written щеш).
    const std::string expected = WordData::encode({{"\xE6\xE0\xE1\xE0", 0},
                                                   {"\xF1\xFA\xEC", 13},
                                                   {"\xF1\xE0\xEC", 3},
                                                   {"\xE8", 0},
                                                   {"\xE8\xE2\xE0", 0},
                                                   {"\xF9\xFA", 0},
                                                   {"\xF9\xE5", 1},
                                                   {"\xF9\xE5\xF8", 0}},
                                                  {"OK", "the", "Facebook", "house"}, letters,
                                                  {"\xF1\xFA\xEC", "\xE8\xE2\xE0"});
    EXPECT_EQ(test::readBytes(output), expected);
#endif
}

} // namespace
} // namespace velmora

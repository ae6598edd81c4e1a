#include "core/tocyrillic/WordData.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace velmora {
namespace {

std::string sample() {
    return WordData::encode({{"b", 1}, {"ab", 30}, {"a", 0}, {"abc", 5}}, {"the", "OK"});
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

TEST(WordDataTest, TellsWhyAFileCannotBeRead) {
    test::TempFolder folder;
    std::string reason;
    EXPECT_FALSE(WordData::load(folder.path() / "missing.dat", reason));
    EXPECT_EQ(reason, std::make_error_code(std::errc::no_such_file_or_directory).message());
    EXPECT_FALSE(WordData::load(folder.write("empty.dat", ""), reason));
    EXPECT_EQ(reason, "not a Velmora word data file");
    EXPECT_TRUE(WordData::load(folder.write("good.dat", sample()), reason)) << reason;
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

} // namespace
} // namespace velmora

/*
 * Runs ConvertCommand with --to-cyrillic on string streams and compares its exit status, output
 * and messages with what is expected. The fixture writes a five-word list into a temporary folder,
 * and its run method points a new command at that list or at another one named by the test.
 * Conversions are repeated with small chunk sizes where the cutting of the input must not show in
 * the result. The failures keep two statuses apart: 1 when the word list cannot be used, 2 when
 * the options contradict each other.
 */
#include "cli/ConvertCommand.h"
#include "core/tocyrillic/WordData.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace velmora {
namespace {

using Strings = std::vector<std::string>;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// GoogleTest builds a new fixture for each test, so every test has its own folder and word list
// and none sees files left by another.
class ToCyrillicCommandTest : public testing::Test {
protected:
    // The words are given in Windows-1251 bytes: E6 E0 E1 E0 is жаба. The numbers weigh words
    // against each other, and AProfileWithTheDefaultValuesIsReadToo depends on мъжът (6) standing
    // just above мажат (5), so change them together with that test.
    ToCyrillicCommandTest() {
        // жаба, съм, ще, мажат, мъжът; and the English "OK".
        m_words = m_folder.write("words.dat", WordData::encode({{"\xE6\xE0\xE1\xE0", 0},
                                                                {"\xF1\xFA\xEC", 9},
                                                                {"\xF9\xE5", 9},
                                                                {"\xEC\xE0\xE6\xE0\xF2", 5},
                                                                {"\xEC\xFA\xE6\xFA\xF2", 6}},
                                                               {"OK"}));
    }

    // A chunkSize of 0 leaves the command's own size in place, and empty words means the fixture's
    // list. The command and its streams are new on each call, so nothing carries over between
    // runs.
    Outcome run(const Strings& args, std::string_view input, std::size_t chunkSize = 0,
                const std::string& words = {}) {
        std::istringstream in{std::string(input)};
        std::ostringstream out;
        std::ostringstream err;
        ConvertCommand command(in, out, err);
        command.setWordDataPath(words.empty() ? m_words : words);
        if (chunkSize != 0) {
            command.setChunkSize(chunkSize);
        }
        const int status = command.run(args);
        return {status, out.str(), err.str()};
    }

    // Must be declared before any member that needs the folder, and it outlives m_words, which is
    // only a path into it.
    test::TempFolder m_folder;
    std::string m_words;
};

// What Notepad saves as "Unicode": UTF-16LE with its mark, written back so.
TEST_F(ToCyrillicCommandTest, ReadsAndWritesUtf16) {
    const std::string mark = "\xFF\xFE";
    std::string latin = mark;
    // Each ASCII character becomes a UTF-16LE unit by adding a zero byte: "6" is 36 00. The nine
    // characters and the mark make 20 bytes.
    for (const char c : std::string_view("6te sam\r\n")) {
        latin += {c, '\0'};
    }
    // Chunks of 1 and 3 bytes cut the two-byte units, and a chunk of 1 cuts the mark as well. The
    // output must be the same as with the default size.
    for (const std::size_t chunk : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
        SCOPED_TRACE(chunk);
        const Outcome outcome = run({"--to-cyrillic"}, latin, chunk);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.err, "");
        // Ще съм\r\n
        EXPECT_EQ(outcome.out, mark + std::string("\x29\x04\x35\x04\x20\x00\x41\x04\x4A\x04"
                                                  "\x3C\x04\x0D\x00\x0A\x00",
                                                  16));
    }
}

// The file and then standard input, named by "-", are converted into one output in the order of
// the arguments. "OK" stays Latin as a word of the English list, and the web address stays
// although it contains "zhaba", which alone would become жаба.
TEST_F(ToCyrillicCommandTest, ConvertsFilesAndStandardInput) {
    const std::string file = m_folder.write("chat.txt", "6te sam\r\n");
    for (const std::size_t chunk : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
        SCOPED_TRACE(chunk);
        const Outcome outcome =
            run({"--to-cyrillic", file, "-"}, "ZHABA sam, OK www.zhaba.bg", chunk);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(outcome.out, "Ще съм\r\nЖАБА съм, OK www.zhaba.bg");
    }
}

TEST_F(ToCyrillicCommandTest, CodePagesInAndOut) {
    // "Zhaba" in, "Жаба" out, in the code page.
    const struct {
        const char* encoding;
        std::string out;
    } cases[] = {
        {"cp1251", "\xC6\xE0\xE1\xE0\r\n"},
        {"cp866", "\x86\xA0\xA1\xA0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        // The input is plain ASCII, with the same bytes in both code pages, so only the output
        // shows which one was used: Ж is C6 in cp1251 and 86 in cp866.
        const Outcome outcome = run({"--to-cyrillic", "-e", c.encoding}, "Zhaba\r\n");
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out, c.out);
    }
}

TEST_F(ToCyrillicCommandTest, AcceptsWhatAProfileWrites) {
    // The profile writes Ж as "Zz" and ж as "zz". The last word of the input still has "zh", which
    // must go on being read beside the profile's own spelling.
    const std::string profile =
        m_folder.write("mine.ini", "[Mappings]\r\nEdit7Caps=Zz\r\nEdit7Small=zz\r\n");
    const Outcome outcome = run({"--to-cyrillic", "-p", profile}, "zzaba Zzaba zhaba");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "жаба Жаба жаба");
}

// As in the window with the profile opened (ToCyrillicWindowTest): a
// profile's values are read even where they are the defaults, and make "a"
// nearly as likely ъ as а (мъжът, with two ъ, is used a little more than
// мажат; after "да" the noun with its article is not looked for).
TEST_F(ToCyrillicCommandTest, AProfileWithTheDefaultValuesIsReadToo) {
    const std::string profile = m_folder.file("defaults.ini");
    // An ASSERT, because the last run below reads the file written here and would tell nothing
    // without it.
    ASSERT_EQ(run({"--write-profile", profile}, "").status, 0);
    // Without the profile мажат wins although its number is the lower one, 5 against 6. With it,
    // both words fit "mazhat" and the higher number decides.
    EXPECT_EQ(run({"--to-cyrillic"}, "da mazhat").out, "да мажат");
    EXPECT_EQ(run({"--to-cyrillic", "-p", profile}, "da mazhat").out, "да мъжът");
}

TEST_F(ToCyrillicCommandTest, AMissingOrDamagedWordListEndsTheRun) {
    // Named in the system's own form, however its path was put together
    // (the program's folder as the system gives it, joined with the name).
    const std::string missing = m_folder.file("missing.dat");
    // The three spellings differ only where the system's separator is not "/": its own form, all
    // slashes, and slashes with the last part joined by the system's separator. The message must
    // name the first form for all of them.
    for (const std::string& given :
         {missing, m_folder.path().generic_string() + "/missing.dat",
          (std::filesystem::path(m_folder.path().generic_string()) / "missing.dat").string()}) {
        SCOPED_TRACE(given);
        const Outcome none = run({"--to-cyrillic"}, "zhaba", 0, given);
        EXPECT_EQ(none.status, 1);
        // Not even part of the text may come out, since the word list fails before anything is
        // converted.
        EXPECT_EQ(none.out, "");
        EXPECT_EQ(none.err,
                  "velmora-convert: " + missing + ": " +
                      std::make_error_code(std::errc::no_such_file_or_directory).message() + "\n");
    }
    // This file exists and can be read, so the message must speak of its content and not repeat a
    // system error as for the missing one.
    const std::string damaged = m_folder.write("damaged.dat", "VLMRWRD2 and then nothing good");
    const Outcome bad = run({"--to-cyrillic"}, "zhaba", 0, damaged);
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "velmora-convert: " + damaged +
                           ": damaged word data file (wrong size or checksum)\n");
}

TEST_F(ToCyrillicCommandTest, OptionsOfTheOtherDirectionAreRefused) {
    // Each option is tried alone beside --to-cyrillic, and all get the same message.
    // --write-profile carries its value after "=", so that every case stays a single argument.
    for (const auto& option :
         {"-s", "-r", "--official", "--all-cyrillic", "--write-profile=x.ini"}) {
        SCOPED_TRACE(option);
        const Outcome outcome = run({"--to-cyrillic", option}, "");
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err, "velmora-convert: --to-cyrillic cannot be combined with -s, -r, "
                               "--official, --all-cyrillic or --write-profile\nTry "
                               "'velmora-convert --help' for more information.\n");
    }
}

} // namespace
} // namespace velmora

/*
 * Runs the conversion command in memory, on string buffers in place of the standard streams, and
 * compares its exit status, output bytes and error text with what is expected. Many tests hand a
 * table of cases to check(), which calls run() for each; run() wraps two string buffers around
 * runWith(), where the command object is built and called. Tests of failing streams call runWith()
 * directly with buffers of their own. The statuses pinned are 0 for success, 1 for a run that
 * failed or left something out, and 2 for wrong usage. Where long text is cut into chunks, the
 * expected output usually comes from one converter call on the whole text.
 */
#include "cli/ConvertCommand.h"

#include "cli/StreamConverter.h"
#include "core/ConversionStream.h"
#include "core/TextConversion.h"
#include "core/table/TableGrowth.h"
#include "core/text/CodePage.h"
#include "core/text/Cp1251.h"
#include "core/text/Utf8.h"
#include "core/tolatin/CyrillicToLatin.h"
#include "profile/Profile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sstream>
#include <system_error>

namespace velmora {
namespace {

using Strings = std::vector<std::string>;
using test::readBytes;
using test::TempFolder;

// What one run left behind. The three parts are compared separately, because a run can fail and
// still have written usable output.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Takes bare stream buffers, not strings, so that a test can pass one that throws or refuses data.
// Both buffers stay the caller's and must outlive the call.
Outcome runWith(std::streambuf* inBuffer, std::streambuf* outBuffer, const Strings& args,
                std::size_t chunkSize = 0) {
    std::istream in(inBuffer);
    std::ostream out(outBuffer);
    std::ostringstream err;
    ConvertCommand command(in, out, err);
    // Zero stands for "not set": the command then keeps its own default chunk size.
    if (chunkSize != 0) {
        command.setChunkSize(chunkSize);
    }
    const int status = command.run(args);
    // The output stays empty here, since a general stream buffer gives no way to read back what
    // went into it; run() fills it in from its string buffer.
    return {status, {}, err.str()};
}

// The braces around the input keep the declaration from being parsed as a function. The input is
// copied with its length, so zero bytes, as in UTF-16 text, get through.
Outcome run(const Strings& args, std::string_view input = {}, std::size_t chunkSize = 0) {
    std::stringbuf in{std::string(input)};
    std::stringbuf out;
    Outcome outcome = runWith(&in, &out, args, chunkSize);
    outcome.out = out.str();
    return outcome;
}

// Second line of each usage error; the first line names the wrong option.
constexpr std::string_view kHint = "Try 'velmora-convert --help' for more information.\n";

// The ready text of "Юлия" + inputEnd, with line break nl.
std::string readyTextOfYuliya(std::string_view inputEnd, std::string_view nl) {
    // The original stands first and its conversion after the second heading. For an input of
    // "Юлия\n" inputEnd is "\n\n", for "Юлия" it is "\n": the ready text adds one line break after
    // the original in both cases, and the "\n" before "---" comes on top of that.
    std::string text = "Ako ne chetete kirilica po-dolu e teksta na latinica\n\n---\nKIRILICA\n"
                       "---\n\nЮлия" +
                       std::string(inputEnd) +
                       "\n---\nLATINICA\n---\n\nYuliya\n\n\nконвертирано с\nVelmora\n\n\n";
    // Each "\n" is exchanged for nl, those of inputEnd included, so callers write inputEnd with
    // "\n" even when they expect CR LF. Going byte by byte is sound because no byte of a longer
    // UTF-8 character equals "\n".
    std::string result;
    for (const char c : text) {
        result += c == '\n' ? std::string(nl) : std::string(1, c);
    }
    return result;
}

class ConvertCommandTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the tests can use names such as
    // a.txt again with other contents.
    TempFolder m_folder;
};

// One row of a test's table. The rows are filled by position, so a field added or moved here must
// be added or moved in all the tables below.
struct Case {
    std::string name;
    Strings args;
    std::string input;
    int status;
    std::string out;
    std::string err;
};

// Uses EXPECT and not ASSERT, so one wrong row does not hide the rows after it; the trace puts the
// row's name into the failure message.
void check(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = run(c.args, c.input);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, c.err);
    }
}

// Covers what must come through untouched as well as what is converted. The invalid row holds
// 0xFF, a lone 0xD0 before "x", a three-byte character cut after two bytes and a lone 0xD1 at the
// very end: each stays in place while the letters between them convert. The second file has no
// final line break, so joining gives "Yuliyashte" with nothing put between the files.
TEST_F(ConvertCommandTest, Converts) {
    const std::string a = m_folder.write("a.txt", "България\n");
    const std::string b = m_folder.write("b.txt", "Юлия");
    const std::string c = m_folder.write("c.txt", "ще\n");
    const std::string empty = m_folder.write("empty.txt", "");
    check({
        {"plain", {}, "България\n", 0, "Balgariya\n", ""},
        {"CR LF kept", {}, "Жаба\r\nще\r\n", 0, "Zhaba\r\nshte\r\n", ""},
        {"no final line break", {}, "Юлия", 0, "Yuliya", ""},
        {"empty input", {}, "", 0, "", ""},
        {"other text unchanged", {}, "ABC abc 123 .,;!?\t€😀\n", 0, "ABC abc 123 .,;!?\t€😀\n", ""},
        {"invalid UTF-8 unchanged",
         {},
         "\xFF"
         "Б\xD0"
         "x\xE2\x82"
         "ъ\xD1",
         0,
         "\xFF"
         "B\xD0"
         "x\xE2\x82"
         "a\xD1",
         ""},
        {"files in order, joined as one text", {a, b, c}, "", 0, "Balgariya\nYuliyashte\n", ""},
        {"- reads standard input", {a, "-", c}, "Жаба\n", 0, "Balgariya\nZhaba\nshte\n", ""},
        {"empty file", {empty, a}, "", 0, "Balgariya\n", ""},
        {"file names after --", {"--", a}, "", 0, "Balgariya\n", ""},
    });
}

// The signature opens with two line breaks of its own, and a text whose last line is open gets one
// more before it: "Юлия" is followed by three, "България\n" by its own and two. Empty input has no
// line to end, so it gets just the two. The first line's ending decides the form: "ще\nЮлия\r\n"
// keeps its CR LF but gets a signature with LF.
TEST_F(ConvertCommandTest, AppendsTheSignature) {
    const std::string a = m_folder.write("a.txt", "Юлия\n");
    const std::string b = m_folder.write("b.txt", "Юлия");
    check({
        {"after a line break",
         {"-s"},
         "България\n",
         0,
         "Balgariya\n\n\nконвертирано с\nVelmora\n",
         ""},
        {"a line break added first",
         {"--signature"},
         "Юлия",
         0,
         "Yuliya\n\n\nконвертирано с\nVelmora\n",
         ""},
        {"CR LF when the first line ends so",
         {"-s"},
         "ще\r\nЮлия",
         0,
         "shte\r\nYuliya\r\n\r\n\r\nконвертирано с\r\nVelmora\r\n",
         ""},
        {"LF when the first line ends so",
         {"-s"},
         "ще\nЮлия\r\n",
         0,
         "shte\nYuliya\r\n\n\nконвертирано с\nVelmora\n",
         ""},
        {"empty input: the signature alone", {"-s"}, "", 0, "\n\nконвертирано с\nVelmora\n", ""},
        {"once after several files",
         {"-s", a, b},
         "",
         0,
         "Yuliya\nYuliya\n\n\nконвертирано с\nVelmora\n",
         ""},
    });
    // Without CR LF the output is the window's: that of convertText.
    for (const std::string_view input : {"", "Юлия", "България\nЖаба\n"}) {
        // The input itself serves as the trace, so for the empty input the failure message shows
        // an empty trace.
        SCOPED_TRACE(input);
        // Ties the command to the function the window uses: with the default table and the
        // signature asked for, both must give the same bytes.
        EXPECT_EQ(run({"-s"}, input).out, convertText(input, TMappingTable(), true));
    }
}

// The two files split the word "Юлия" in the middle. The original is quoted once and whole, so the
// inputs must be joined before the ready text is laid out. The ready text ends in the signature
// already, which is why -s adds nothing to it.
TEST_F(ConvertCommandTest, WritesTheReadyText) {
    const std::string a = m_folder.write("a.txt", "Юл");
    const std::string b = m_folder.write("b.txt", "ия\n");
    check({
        {"input ending in a line break", {"-r"}, "Юлия\n", 0, readyTextOfYuliya("\n\n", "\n"), ""},
        {"input without a final line break",
         {"--ready"},
         "Юлия",
         0,
         readyTextOfYuliya("\n", "\n"),
         ""},
        {"CR LF input", {"-r"}, "Юлия\r\n", 0, readyTextOfYuliya("\n\n", "\r\n"), ""},
        {"several files as one input", {"-r", a, b}, "", 0, readyTextOfYuliya("\n\n", "\n"), ""},
        {"-s changes nothing", {"-rs"}, "Юлия\n", 0, readyTextOfYuliya("\n\n", "\n"), ""},
    });
}

TEST_F(ConvertCommandTest, FollowsTheOfficialRulesWhenAsked) {
    // Chosen so that the two sets of rules differ: the final "ия" becomes "iya" or "ia",
    // "БЪЛГАРИЯ" has its own spelling under the official rules, and "Ж" in a word of capitals is
    // "Zh" or "ZH".
    const std::string input = "Мария Иванова, София-Град, БЪЛГАРИЯ\nЖАБА Жаба\n";
    // In the profile row just "А" and "Я" have values, "Aa" and "Ja". Of "ЮЛИЯ" the first three
    // letters vanish and the final "Я" gives "AA". In "ЯМА" the "Я" is not final and gives "JA",
    // "М" vanishes and "А" gives "AA", together "JAAA".
    check({
        {"off by default",
         {},
         input,
         0,
         "Mariya Ivanova, Sofiya-Grad, BALGARIYa\nZhABA Zhaba\n",
         ""},
        {"on", {"--official"}, input, 0, "Maria Ivanova, Sofia-Grad, BULGARIA\nZHABA Zhaba\n", ""},
        {"with a profile's values, in Windows-1251",
         {"--official", "-e", "cp1251", "-p",
          m_folder.write("j.ini", "[Mappings]\r\nEdit1Caps=Aa\r\nEdit30Caps=Ja\r\n")},
         "\xDE\xCB\xC8\xDF \xDF\xCC\xC0", // "ЮЛИЯ ЯМА"
         0,
         "AA JAAA", // the other letters emptied: the final Я takes А's "Aa", in capitals
         ""},
    });
    // The ready text converts by the rules too, and words cut by a chunk's
    // end are seen whole.
    EXPECT_TRUE(run({"-r", "--official"}, "София\n").out.find("\nSofia\n") != std::string::npos);
    // Each line is 39 bytes, so the text is 19500 bytes long. A chunk of 4096 bytes is 105 lines
    // and one byte, so each cut falls one byte later in its line than the one before; chunks of
    // one byte cut every letter in two.
    std::string many;
    for (int i = 0; i < 500; ++i) {
        many += "ЮЛИЯ-България, Мария\r\n";
    }
    // The converter gets the text in one piece here, so no chunk boundary can influence the
    // expected value.
    const std::string expected = CyrillicToLatin(TMappingTable(), Rules::Official).convert(many);
    for (const std::size_t chunkSize : {1, 3, 7, 4096}) {
        SCOPED_TRACE(chunkSize);
        EXPECT_EQ(run({"--official"}, many, chunkSize).out, expected);
    }
}

TEST_F(ConvertCommandTest, SaysWhichCyrillicLettersItLeft) {
    // Four letters that the Bulgarian table has no value for, "Ё" and "ё" counting as two. Their
    // order here is the order in which the message must name them.
    const std::string other = "Солженицын,\nЁлка, Київ, ёж\n";
    const std::string kept = "\"ы\" (U+044B) in line 1, \"Ё\" (U+0401) in line 2, \"ї\" (U+0457) "
                             "in line 2, \"ё\" (U+0451) in line 2";
    // "Сергеи" with U+0306 ends in a "й" written as letter and mark, and must give "y" like the
    // single character. The closing words of the message depend on the options: without
    // --all-cyrillic it suggests that option, with it the message says that ISO 9 has no letter
    // either.
    check({
        {"nothing said for Bulgarian",
         {},
         "Дадох ѝ книгата. Сергеи\u0306\n",
         0,
         "Dadoh i knigata. Sergey\n",
         ""},
        {"other letters kept, and named once",
         {},
         other,
         0,
         "Solzhenitsыn,\nЁlka, Kiїv, ёzh\n",
         "velmora-convert: Cyrillic letters left as they are: " + kept +
             "; the table has no value for them, --all-cyrillic writes them in Latin letters by "
             "ISO 9\n"},
        {"--all-cyrillic", {"--all-cyrillic"}, other, 0, "Solzhenitsyn,\nËlka, Kiïv, ëzh\n", ""},
        {"--all-cyrillic beyond U+047F",
         {"--all-cyrillic"},
         "Қазақстан, Үкімет\n",
         0,
         "Ķazaķstan, Ùkìmet\n",
         ""},
        {"letters ISO 9 has no row for",
         {"--all-cyrillic", "--official"},
         "ѪЗЪ ѭ\n",
         0,
         "ǍZA ѭ\n",
         "velmora-convert: Cyrillic letters left as they are: \"ѭ\" (U+046D) in line 1; ISO 9 has "
         "no Latin letter for them\n"},
    });
    // The ready text quotes the original: only its Latin part is looked at.
    const Outcome ready = run({"-r"}, "ы\n\nЁ\n");
    // The search starts at the Latin heading because the quoted original above it holds the same
    // letters and would match by itself.
    EXPECT_NE(ready.out.find("LATINICA\n---\n\nы\n\nЁ\n"), std::string::npos);
    EXPECT_NE(ready.err.find(": \"ы\" (U+044B) in line 1, \"Ё\" (U+0401) in line 3;"),
              std::string::npos);
    EXPECT_EQ(run({"-r", "--all-cyrillic"}, "ы\n").err, "");
    // A letter and its marks are never parted by a chunk's end, nor is a
    // letter of two bytes, whatever the chunk size.
    std::string many;
    // "И" carries two marks, a dot below and then the breve, so looking one character ahead is not
    // enough to keep the letter and its marks together. The stress mark on "и" stands inside a
    // word.
    for (int i = 0; i < 300; ++i) {
        many += "Сергеи\u0306 И\u0323\u0306 Мари\u0301я ы ѝ\r\n";
    }
    // Both sets of rules are run, since each has its own way of deciding where a text may be cut.
    for (const Rules rules : {Rules::Table, Rules::Official}) {
        const std::string expected = CyrillicToLatin(TMappingTable(), rules).convert(many);
        const Strings args = rules == Rules::Official ? Strings{"--official"} : Strings{};
        for (const std::size_t chunkSize : {1, 2, 3, 5, 4096}) {
            SCOPED_TRACE(chunkSize);
            const Outcome outcome = run(args, many, chunkSize);
            EXPECT_EQ(outcome.out, expected);
            EXPECT_NE(outcome.err.find("\"ы\" (U+044B) in line 1;"), std::string::npos);
        }
    }
    // Windows-1251 text goes straight from byte to byte; its letters of other
    // alphabets are named as well, by their lines, through any chunk size.
    const std::string windows1251 = velmora::utf8ToCp1251("Сърбия\nЂорђе, ёж\nЁлка\n").value();
    for (const std::size_t chunkSize : {1, 3, 4096}) {
        SCOPED_TRACE(chunkSize);
        const Outcome outcome = run({"-e", "windows-1251"}, windows1251, chunkSize);
        // Windows-1251 has all the letters that are left, so they come out as the bytes they came
        // in as. value() throws if a text cannot be encoded, which shows a mistake in the test's
        // own text at once.
        EXPECT_EQ(outcome.out, velmora::utf8ToCp1251("Sarbiya\nЂorђe, ёzh\nЁlka\n").value());
        EXPECT_EQ(outcome.err, "velmora-convert: Cyrillic letters left as they are: \"Ђ\" (U+0402) "
                               "in line 2, \"ђ\" (U+0452) in line 2, \"ё\" (U+0451) in line 2, "
                               "\"Ё\" (U+0401) in line 3; the table has no value for them, "
                               "--all-cyrillic writes them in Latin letters by ISO 9\n");
    }
}

// "Жаба" and "Юлия" in Windows-1251.
const std::string kZhabaCp1251 = "\xC6\xE0\xE1\xE0";
// Neither word is valid UTF-8: 0xC6 and 0xDE each announce a second byte of another kind than the
// one that follows. The test of the code page notes below relies on this.
const std::string kYuliyaCp1251 = "\xDE\xEB\xE8\xFF";

TEST_F(ConvertCommandTest, ReadsAndWritesWindows1251) {
    const std::string file = m_folder.write("a.txt", kZhabaCp1251 + "\r\n");
    // Unicode profiles: one whose letters Windows-1251 has, and the
    // scientific one, whose "ž" it lacks.
    const std::string fits =
        m_folder.write("fits.ini", "\xEF\xBB\xBF[Mappings]\r\nEdit7Caps=Ж№\r\n");
    // Leaving all other keys out empties their entries, so in the rows that use this profile "а"
    // vanishes and "ж" is the one letter that leaves a trace.
    const std::string lacks =
        m_folder.write("lacks.ini", "\xEF\xBB\xBF[Mappings]\r\nEdit7Small=ž\r\n");
    // The string starts with the signature's two line breaks, so it can follow a text that already
    // ends in CR LF.
    const std::string signature = "\r\n\r\n\xEA\xEE\xED\xE2\xE5\xF0\xF2\xE8\xF0\xE0\xED\xEE "
                                  "\xF1\r\nVelmora\r\n"; // "конвертирано с"
    check({
        {"plain",
         {"-e", "windows-1251"},
         kZhabaCp1251 + " " + kYuliyaCp1251,
         0,
         "Zhaba Yuliya",
         ""},
        {"file, with the signature in Windows-1251",
         {"-s", "--encoding=cp1251", file},
         "",
         0,
         "Zhaba\r\n" + signature,
         ""},
        {"every byte passes: 0x98 has no letter, € and « are kept",
         {"-e", "cp1251"},
         "\x98\x88\xAB",
         0,
         "\x98\x88\xAB",
         ""},
        {"a value that Windows-1251 has",
         {"-e", "cp1251", "-p", fits},
         kZhabaCp1251,
         0,
         "\xC6\xB9",
         ""},
        {"a value that it lacks ends the run at its character, naming the line",
         {"-e", "cp1251", "-p", lacks},
         "\xE0\n\xE0\xE6\xE0\n\xE6",
         1,
         "\n",
         "velmora-convert: line 2: \"ž\" (U+017E) cannot be written in Windows-1251; the output "
         "ends before it\n"},
        {"ready text: all or nothing",
         {"-r", "-e", "cp1251", "-p", lacks},
         "\xE6",
         1,
         "",
         "velmora-convert: line 13: \"ž\" (U+017E) cannot be written in Windows-1251; "
         "nothing was written\n"},
    });
    // The ready text is the UTF-8 one, in Windows-1251.
    EXPECT_EQ(run({"-r", "-e", "cp1251"}, kYuliyaCp1251 + "\n").out,
              *utf8ToCp1251(run({"-r"}, "Юлия\n").out));
}

// What cmd pipes from a Bulgarian console, and the code page's own bytes.
std::string inCp866(std::string_view utf8) {
    return CodePage::cp866().fromUtf8(utf8).value();
}

TEST_F(ConvertCommandTest, ReadsAndWritesCp866) {
    // The byte order mark makes this a UTF-8 profile. Without it the file would be read as
    // Windows-1251, which has no "ž" to hold.
    const std::string lacks =
        m_folder.write("lacks.ini", "\xEF\xBB\xBF[Mappings]\r\nEdit7Small=ž\r\n");
    // The same promises as for Windows-1251, made again because CP866 has other bytes for the
    // letters and another set of signs. The signature is encoded like the text, and the message
    // about a value that does not fit names this code page.
    check({
        {"a line from cmd's echo",
         {"-e", "cp866"},
         inCp866("Писмо до мама\r\n"),
         0,
         "Pismo do mama\r\n",
         ""},
        {"with the signature in CP866",
         {"-s", "--encoding=IBM866"},
         inCp866("Жаба\n"),
         0,
         "Zhaba\n" + inCp866("\n\nконвертирано с\nVelmora\n"),
         ""},
        {"every byte passes: box drawing and signs are kept",
         {"-e", "cp866"},
         inCp866("╔═╗ № 5°\u00A0"),
         0,
         inCp866("╔═╗ № 5°\u00A0"),
         ""},
        {"its letters of other alphabets are named",
         {"-e", "cp866"},
         inCp866("Жаба\nЇжак, ёж\n"),
         0,
         inCp866("Zhaba\nЇzhak, ёzh\n"),
         "velmora-convert: Cyrillic letters left as they are: \"Ї\" (U+0407) in line 2, \"ё\" "
         "(U+0451) in line 2; the table has no value for them, --all-cyrillic writes them in Latin "
         "letters by ISO 9\n"},
        {"a value that it lacks ends the run at its character, naming the line",
         {"-e", "cp866", "-p", lacks},
         inCp866("а\nажа\nж"),
         1,
         "\n",
         "velmora-convert: line 2: \"ž\" (U+017E) cannot be written in CP866; the output ends "
         "before it\n"},
    });
    // The ready text is the UTF-8 one, in CP866; the official rules, which
    // take no straight route, read and write it too.
    EXPECT_EQ(run({"-r", "-e", "cp866"}, inCp866("Юлия\n")).out,
              inCp866(run({"-r"}, "Юлия\n").out));
    // The expected text is plain ASCII, which has the same bytes in CP866, so it needs no
    // encoding.
    EXPECT_EQ(run({"--official", "-e", "cp866"}, inCp866("ЮЛИЯ и България\n")).out,
              "YULIA i Bulgaria\n");
    // Straight from byte to byte, through any chunk size, as decoding,
    // converting and encoding would.
    std::string every;
    // Counts in an int: a char would wrap round before it reached 256, and the loop would not end.
    for (int b = 0; b < 256; ++b) {
        every += char(b);
    }
    // The long way round serves as the measure: decode, convert, encode. The 256 values are taken
    // twice, and as 256 is no multiple of 3, chunks of three bytes cut the second copy at other
    // places than the first.
    const std::string expected =
        inCp866(CyrillicToLatin(TMappingTable()).convert(CodePage::cp866().toUtf8(every + every)));
    for (const std::size_t chunkSize : {1, 3, 4096}) {
        SCOPED_TRACE(chunkSize);
        EXPECT_EQ(run({"-e", "cp866"}, every + every, chunkSize).out, expected);
    }
}

// The note is advice only: in each row the status stays 0 and the output is the same as without
// it.
TEST_F(ConvertCommandTest, SaysOnceThatAUtf8InputLooksLikeACodePage) {
    const std::string a = m_folder.write("a.txt", kZhabaCp1251 + "\n");
    const std::string b = m_folder.write("b.txt", kYuliyaCp1251 + "\n");
    // Begins with the colon, since the name of the input, "standard input" or a path, goes before
    // it.
    const std::string hint =
        ": looks like Windows-1251 text, not UTF-8; to convert it, use -e windows-1251\n";
    // The rows without a note fix what is too little evidence: single letters between spaces, lone
    // accented bytes, or broken bytes among valid Cyrillic. "малко сняг" is the hard case between
    // the code pages: the Windows-1251 bytes of "малко" are letters in CP866 as well and would
    // read "ьрыъю" there, so having letters is not enough to choose by.
    check({
        {"standard input: the bytes pass through, as always",
         {},
         kZhabaCp1251,
         0,
         kZhabaCp1251,
         "velmora-convert: standard input" + hint},
        {"once, for the first such file",
         {a, b},
         "",
         0,
         kZhabaCp1251 + "\n" + kYuliyaCp1251 + "\n",
         "velmora-convert: " + a + hint},
        {"a word of one letter is no sign", {}, "\xE8 \xE2\n", 0, "\xE8 \xE2\n", ""},
        {"Latin-1 accents stand alone", {}, "caf\xE9 na\xEFve", 0, "caf\xE9 na\xEFve", ""},
        {"mostly broken UTF-8 Cyrillic is not Windows-1251",
         {},
         "Жаба \xD0\xD0 Жаба",
         0,
         "Zhaba \xD0\xD0 Zhaba",
         ""},
        {"told to read Windows-1251, nothing to say",
         {"-e", "cp1251"},
         kZhabaCp1251,
         0,
         "Zhaba",
         ""},
        {"what cmd pipes from a Bulgarian console",
         {},
         inCp866("Писмо до мама\r\n"),
         0,
         inCp866("Писмо до мама\r\n"),
         "velmora-convert: standard input: looks like CP866 text, not UTF-8; to convert it, use "
         "-e cp866\n"},
        {"capitals in CP866",
         {},
         inCp866("ЖАБА ЩЪРКЕЛ"),
         0,
         inCp866("ЖАБА ЩЪРКЕЛ"),
         "velmora-convert: standard input: looks like CP866 text, not UTF-8; to convert it, use "
         "-e cp866\n"},
        {"Windows-1251 words whose letters CP866 has too (р to я)",
         {},
         velmora::utf8ToCp1251("малко сняг").value(),
         0,
         velmora::utf8ToCp1251("малко сняг").value(),
         "velmora-convert: standard input" + hint},
        {"UTF-8 of other scripts is no code page", {}, "中文字 ابجد\n", 0, "中文字 ابجد\n", ""},
    });
}

// The bytes of UTF-16 text in a byte order, with its byte order mark when
// the text starts with U+FEFF.
std::string inUtf16(std::u16string_view text, ByteOrder order) {
    std::string bytes;
    // Goes by units, not characters, so the two halves of a character beyond U+FFFF are written
    // one after the other, each in the byte order asked for.
    for (const char16_t unit : text) {
        const char low = char(unit & 0xFF);
        const char high = char(unit >> 8);
        // The braces make a string of exactly these two bytes, zeros included; with parentheses
        // the first would be taken as a count. "Ж", U+0416, gives 0x16 0x04 in little endian and
        // 0x04 0x16 in big endian.
        bytes += order == ByteOrder::Little ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

std::string le(std::u16string_view text) {
    return inUtf16(text, ByteOrder::Little);
}

std::string be(std::u16string_view text) {
    return inUtf16(text, ByteOrder::Big);
}

// Notepad's "Unicode" and Windows PowerShell 5's ">" write UTF-16LE with a
// byte order mark; the output keeps that form, mark and line ends included.
TEST_F(ConvertCommandTest, ReadsAndWritesUtf16) {
    // U+FEFF is written as part of the text, so le() turns it into the mark 0xFF 0xFE at the start
    // of the file.
    const std::string notepad = m_folder.write("letter.txt", le(u"\uFEFFПисмо до мама\r\n"));
    const std::string utf8 = m_folder.write("utf8.txt", "Жаба\n");
    // The first input settles the form of the whole output, so a UTF-16 file after a UTF-8 one is
    // written in UTF-8 and its mark becomes 0xEF 0xBB 0xBF in mid-text. Bulgarian letters in
    // UTF-16 are made of bytes below 0x80, which are valid UTF-8; the repeated high byte 0x04 is
    // what gives them away. With a code page asked for, such input is refused, not passed through.
    // The lone surrogate needs its length given, as the literal starts with a zero byte.
    check({
        {"Notepad's file: UTF-16LE with its mark and CR LF",
         {notepad},
         "",
         0,
         le(u"\uFEFFPismo do mama\r\n"),
         ""},
        {"UTF-16BE with its mark, from a pipe",
         {},
         be(u"\uFEFFЖаба 😀\n"),
         0,
         be(u"\uFEFFZhaba 😀\n"),
         ""},
        {"the signature in UTF-16, after the input's CR LF",
         {"-s", notepad},
         "",
         0,
         le(u"\uFEFFPismo do mama\r\n\r\n\r\nконвертирано с\r\nVelmora\r\n"),
         ""},
        {"-e utf-16le without a mark", {"-e", "utf-16le"}, le(u"Жаба"), 0, le(u"Zhaba"), ""},
        {"-e utf-16be without a mark", {"-e", "UTF-16BE"}, be(u"Жаба"), 0, be(u"Zhaba"), ""},
        {"-e utf-16: little endian without a mark",
         {"-e", "utf-16"},
         le(u"Жаба"),
         0,
         le(u"Zhaba"),
         ""},
        {"-e utf-16: the mark's byte order",
         {"-e", "utf16"},
         be(u"\uFEFFЖаба"),
         0,
         be(u"\uFEFFZhaba"),
         ""},
        {"the first input's form is the output's",
         {notepad, utf8},
         "",
         0,
         le(u"\uFEFFPismo do mama\r\nZhaba\n"),
         ""},
        {"a UTF-16 input after a UTF-8 one is written in UTF-8",
         {utf8, notepad},
         "",
         0,
         "Zhaba\n\xEF\xBB\xBFPismo do mama\r\n",
         ""},
        {"without a mark its high bytes tell it: the bytes pass with a note",
         {},
         le(u"Писмо до мама\r\n"),
         0,
         le(u"Писмо до мама\r\n"),
         "velmora-convert: standard input: looks like UTF-16 text without a byte order mark, not "
         "UTF-8; to convert it, use -e utf-16le\n"},
        {"big endian too",
         {},
         be(u"Жаба и щъркел\n"),
         0,
         be(u"Жаба и щъркел\n"),
         "velmora-convert: standard input: looks like UTF-16 text without a byte order mark, not "
         "UTF-8; to convert it, use -e utf-16be\n"},
        {"never as Windows-1251: refused, with a mark",
         {"-e", "windows-1251", notepad},
         "",
         1,
         "",
         "velmora-convert: " + notepad +
             ": is UTF-16 text (it starts with a byte order mark), not Windows-1251: not "
             "converted; without -e it is read as UTF-16\n"},
        {"never as CP866: refused, by its high bytes",
         {"-e", "cp866"},
         be(u"Писмо"),
         1,
         "",
         "velmora-convert: standard input: looks like UTF-16 text by its bytes 0x00 and 0x04, not "
         "CP866: not converted; to convert it, use -e utf-16be\n"},
        {"the other inputs are still converted",
         {"-e", "cp1251", notepad, "-"},
         kZhabaCp1251,
         1,
         "Zhaba",
         "velmora-convert: " + notepad +
             ": is UTF-16 text (it starts with a byte order mark), not Windows-1251: not "
             "converted; without -e it is read as UTF-16\n"},
        {"a lone surrogate and an odd last byte are no characters",
         {},
         le(u"\uFEFFЖ") + std::string("\x00\xD8", 2) + le(u"Ж") + "\x41",
         1,
         le(u"\uFEFFZh\uFFFDZh\uFFFD"),
         "velmora-convert: standard input: 2 of its UTF-16 units are no character (a lone "
         "surrogate, or an odd last byte); each was written as U+FFFD\n"},
    });
    // The ready text is the UTF-8 one, in UTF-16.
    std::u16string ready;
    // One unit for each character is enough because the ready text has none beyond U+FFFF; such a
    // character would need two units and this cast would spoil it.
    for (const char32_t c : utf8::decodeEscaped(readyTextOfYuliya("\n\n", "\r\n"))) {
        ready += char16_t(c);
    }
    // The input has no mark, so none is expected in the output either.
    EXPECT_EQ(run({"-r", "-e", "utf-16le"}, le(u"Юлия\r\n")).out, le(ready));
}

TEST_F(ConvertCommandTest, UsesAndWritesProfiles) {
    // Windows-1251: 0xC1 is "Б". Keys the file lacks empty their entries.
    const std::string profile =
        m_folder.write("my.ini", "[Mappings]\r\nEdit1Small=4\r\nEdit2Small=\xC1\r\n");
    // "а" gives "4" and "б" gives "Б". That "Б" stays, although the file lacks Edit2Caps and so
    // empties the entry for "Б": the entries are applied in order, and the one for "Б" has had its
    // turn before the one for "б" writes it. "Юлия" vanishes; the comma, the space and "!" have no
    // entry.
    const Outcome used = run({"--profile", profile}, "баба, Юлия!\n");
    EXPECT_EQ(used.status, 0);
    EXPECT_EQ(used.out, "Б4Б4, !\n");
    EXPECT_EQ(used.err, "");

    const std::string defaults = m_folder.file("defaults.ini");
    // Writing a profile takes the place of converting: the input given here must leave no trace in
    // the output.
    const Outcome written = run({"--write-profile", defaults}, "ignored");
    EXPECT_EQ(written.status, 0);
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(written.err, "");
    const std::string bytes = readBytes(defaults);
    EXPECT_TRUE(bytes.starts_with("[Mappings]\r\nEdit1Caps=A\r\nEdit2Caps=B\r\n")) << bytes;
    // The order of the lines is the table's, not that of the numbers: Edit16Small comes after
    // Edit30Small. As entries are applied in order, the order is worth pinning.
    EXPECT_NE(bytes.find("\r\nEdit30Small=ya\r\nEdit16Small=p\r\n"), std::string::npos);
    EXPECT_TRUE(bytes.ends_with("\r\nEdit33Small=yo\r\n")) << bytes;

    // The --profile values are what --write-profile saves.
    const std::string copy = m_folder.file("copy.ini");
    // Here the long option has its argument joined by "="; above, it stood as a separate argument.
    // Both forms must work.
    EXPECT_EQ(run({"-p", profile, "--write-profile=" + copy}).status, 0);
    const Outcome reused = run({"-p", copy}, "баба, Юлия!\n");
    EXPECT_EQ(reused.out, used.out);
    EXPECT_EQ(reused.err, "");

    // A last line whose every letter a profile deletes still ends before the
    // signature, as in the window.
    const std::string empty = m_folder.write("empty.ini", "[Mappings]\r\nEdit1Caps=\r\n");
    // The same table as empty.ini gives, built by hand: the file has one key with an empty value,
    // and the keys it lacks count as empty too.
    TMappingTable emptied;
    for (std::size_t i = 0; i < emptied.size(); ++i) {
        emptied.setValue(i, "");
    }
    for (const std::string_view input : {"x\nаб", "аб", "x\nаб\n"}) {
        SCOPED_TRACE(input);
        // "x\nаб" converts to "x\n", which looks like a finished line. Judging by the output
        // alone, the command would leave out the line break that ends the second, now empty, line.
        EXPECT_EQ(run({"-s", "-p", empty}, input).out, convertText(input, emptied, true));
    }
}

// Help and version text are normal output: status 0, nothing on the error stream, and the given
// input is not converted.
TEST_F(ConvertCommandTest, ShowsHelpAndVersion) {
    for (const char* option : {"-h", "--help"}) {
        SCOPED_TRACE(option);
        const Outcome outcome = run({option}, "text that is not read");
        EXPECT_EQ(outcome.status, 0);
        EXPECT_TRUE(outcome.out.starts_with("Usage: velmora-convert [OPTIONS] [FILE...]\n"));
        EXPECT_NE(outcome.out.find("--write-profile FILE"), std::string::npos);
        EXPECT_EQ(outcome.err, "");
    }
    // VELMORA_VERSION has to be a string literal, as it is joined with its neighbours when the
    // test is compiled.
    check({
        {"-V", {"-V"}, "", 0, "velmora-convert (Velmora) " VELMORA_VERSION "\n", ""},
        {"--version", {"--version"}, "", 0, "velmora-convert (Velmora) " VELMORA_VERSION "\n", ""},
    });
}

// Wrong usage ends with status 2, which sets it apart from the 1 of a failed run, and is found
// before anything is converted: the output is empty even where input is there. In "-sx" the valid
// "s" does not save the run. The messages have the wording that getopt_long users know.
TEST_F(ConvertCommandTest, RefusesWrongUsage) {
    const std::string prefix = "velmora-convert: ";
    check({
        {"unknown option",
         {"--frobnicate"},
         "Юлия\n",
         2,
         "",
         prefix + "unrecognized option '--frobnicate'\n" + std::string(kHint)},
        {"unknown short option",
         {"-sx"},
         "Юлия\n",
         2,
         "",
         prefix + "invalid option -- 'x'\n" + std::string(kHint)},
        {"missing option argument",
         {"-p"},
         "Юлия\n",
         2,
         "",
         prefix + "option requires an argument -- 'p'\n" + std::string(kHint)},
        {"missing long option argument",
         {"--write-profile"},
         "",
         2,
         "",
         prefix + "option '--write-profile' requires an argument\n" + std::string(kHint)},
    });
}

TEST_F(ConvertCommandTest, ReportsFailures) {
    const std::string a = m_folder.write("a.txt", "България\n");
    const std::string c = m_folder.write("c.txt", "ще\n");
    const std::string missing = m_folder.file("missing.txt");
    const std::string folder = m_folder.path().string();
    // Shared by the rows below to show that the message about a missing file is the same whatever
    // other inputs or options go with it.
    const std::string noSuchFile = "velmora-convert: " + missing + ": No such file or directory\n";
    // Plain conversion writes what it can, but the signature and the ready text stand for a
    // complete text, so one unreadable input is enough to leave them out. With -s the first file
    // is still converted.
    check({
        {"missing file", {missing}, "", 1, "", noSuchFile},
        {"folder as input",
         {folder},
         "",
         1,
         "",
         "velmora-convert: " + folder + ": Is a directory\n"},
        // Like cat: what can be read is converted, and the run still fails.
        {"missing file among others", {a, missing, c}, "", 1, "Balgariya\nshte\n", noSuchFile},
        {"no signature for an incomplete text",
         {"-s", a, missing},
         "",
         1,
         "Balgariya\n",
         noSuchFile},
        {"no ready text for an incomplete text", {"-r", a, missing}, "", 1, "", noSuchFile},
    });
    // The reason is the profile code's; the command names the file and
    // converts nothing.
    for (const std::string& profile : {missing, folder}) {
        // A folder stands in for a profile that exists but cannot be read as a file.
        SCOPED_TRACE(profile);
        const Outcome outcome = run({"-p", profile}, "Юлия\n");
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, "");
        // Compares the beginning alone, because the reason after the name is worded elsewhere and
        // may differ between systems.
        EXPECT_TRUE(outcome.err.starts_with("velmora-convert: " + profile + ": ")) << outcome.err;
    }
    // A UTF-8 profile may hold what Windows-1251 cannot: saved again, it
    // makes a UTF-8 file, by which the letter converts the same.
    const std::string utf8Profile =
        m_folder.write("utf8.ini", "\xEF\xBB\xBF[Mappings]\r\nEdit7Caps=ğ\r\n");
    const std::string saved = m_folder.file("saved.ini");
    EXPECT_EQ(run({"-p", utf8Profile, "--write-profile", saved}).status, 0);
    // Shows the saved file to be readable, not just written: "Ж" must again become "ğ".
    EXPECT_EQ(run({"-p", saved}, "Ж\n").out, "ğ\n");

    // The parent folder does not exist, so the file cannot be created, whatever rights the user
    // running the test has.
    const std::string unwritable = (m_folder.path() / "no-such-folder" / "out.ini").string();
    const Outcome notWritten = run({"--write-profile", unwritable});
    EXPECT_EQ(notWritten.status, 1);
    EXPECT_TRUE(notWritten.err.starts_with("velmora-convert: " + unwritable + ": Unable to write"))
        << notWritten.err;

    // A name given with forward slashes is named in the system's own form,
    // with backslashes on Windows, the profile code's text included.
    const std::string forward = m_folder.path().generic_string() + "/no-such-folder/x.ini";
    // Built from path parts, so it has the system's own separators. On systems that use forward
    // slashes it equals the name given, and the rows below then check the plain message.
    const std::string shown = (m_folder.path() / "no-such-folder" / "x.ini").string();
    struct NameCase {
        const char* name;
        Strings args;
        std::string errStart;
    };
    // In the last row the name is expected twice, once from the command's prefix and once inside
    // the profile code's text; both must have the system's form.
    const NameCase nameCases[] = {
        {"input", {forward}, "velmora-convert: " + shown + ": "},
        {"profile", {"-p", forward}, "velmora-convert: " + shown + ": "},
        {"profile written",
         {"--write-profile", forward},
         "velmora-convert: " + shown + ": Unable to write to " + shown + ": "},
    };
    for (const NameCase& c : nameCases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = run(c.args, "Юлия\n");
        EXPECT_EQ(outcome.status, 1);
        EXPECT_TRUE(outcome.err.starts_with(c.errStart)) << outcome.err;
    }
}

// A profile whose values double the text at every step (А -> ББ, Б -> ВВ,
// ...) would take all memory; it is refused before any input is read, with the
// text the window shows, and a table just within the limit converts.
TEST_F(ConvertCommandTest, RefusesATableThatGrowsWithoutEnd) {
    // Gives each of the first entries the next entry's key, twice over. It reads one entry past
    // the last it sets, so steps must stay below the size of the table.
    const auto chain = [](std::size_t steps) {
        TMappingTable table;
        for (std::size_t i = 0; i < steps; ++i) {
            table.setValue(i, table[i + 1].Key + table[i + 1].Key);
        }
        return table;
    };
    const std::string growing = m_folder.file("chain.ini");
    // Such a table can be built and saved without complaint; the limit is enforced when a
    // converter is made from it. With 29 steps one "А" would become 2 to the power of 29, or
    // 536870912, copies of the thirtieth key.
    saveProfile(growing, chain(29));
    std::string message;
    try {
        // Made only for its exception, whose text the command must repeat word for word.
        CyrillicToLatin{chain(29)};
    } catch (const GrowthLimitError& error) {
        message = error.what();
    }
    // Stops the test if no exception came: the message would be empty, and the comparisons below
    // would be made against an empty reason. It also checks that the message names the letter and
    // the key to change.
    ASSERT_NE(message.find("„А“ (Edit1Caps)"), std::string::npos) << message;
    // One row for each way of converting, since the refusal must not depend on which of them would
    // have used the table.
    for (const Strings& args :
         {Strings{"-p", growing}, Strings{"-s", "-p", growing}, Strings{"-r", "-p", growing},
          Strings{"--official", "-p", growing}}) {
        SCOPED_TRACE(args.front());
        const Outcome outcome = run(args, "Абв\n");
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, "velmora-convert: " + growing + ": " + message + "\n");
    }

    // Thirteen doublings make 16384 bytes of an "А": read in small pieces,
    // converted whole.
    const std::string limit = m_folder.file("limit.ini");
    saveProfile(limit, chain(13));
    // The long Latin stretch keeps the growing letters at both ends of the text, so they are met
    // near its start and again after much unchanged text.
    const std::string input = "ААА " + std::string(100000, 'x') + " АБ\n";
    const Outcome converted = run({"-p", limit}, input);
    EXPECT_EQ(converted.status, 0);
    EXPECT_EQ(converted.out, CyrillicToLatin(chain(13)).convert(input));
}

// A stretch of text with no place to cut it (a word of absurd length with
// the official rules, a run of letters that a profile's combinations may
// join) is held up to a limit and no further: the output ends before it, and
// the run fails with a message saying why. Other tables convert such a run
// in small pieces.
TEST_F(ConvertCommandTest, RefusesAStretchTooLongToHold) {
    // Mapped to themselves, "Д" and "ж" pass their own entries as Cyrillic letters and can still
    // form a combination, so a run of them may not be cut.
    TMappingTable combinations;
    for (std::size_t i = 0; i < combinations.size(); ++i) {
        if (combinations[i].Key == "Д" || combinations[i].Key == "ж") {
            combinations.setValue(i, combinations[i].Key); // so "Дж" is found
        }
    }
    const std::string profile = m_folder.file("combinations.ini");
    saveProfile(profile, combinations);
    // Asked of a converter made from the same table, so the number in the expected message follows
    // the code if the limit changes.
    const std::size_t limit = StreamConverter(combinations).holdLimit();
    std::string letters;
    // "ж" takes two bytes, so this run is twice kMaxHeld bytes long, as is the Latin word below.
    // Both are over the limit by a wide margin.
    for (std::size_t i = 0; i < ConversionStream::kMaxHeld; ++i) {
        letters += "ж";
    }
    const std::string latin(2 * ConversionStream::kMaxHeld, 'z');
    // The output stops at different places: under the official rules the no-break space before the
    // word is still written, while with combinations the space before the run is left out. The
    // last row sends the same letters through the default table, where the length is no obstacle.
    check({
        {"official rules, a word",
         {"--official"},
         "Юлия\u00A0" + latin + " край\n",
         1,
         "Yulia\u00A0",
         "velmora-convert: standard input: a word longer than 1048576 bytes: --official "
         "converts a word only whole, so the output ends before it\n"},
        {"combinations, a run of letters",
         {"-p", profile},
         "Юлия " + letters + " край\n",
         1,
         "Yuliya",
         "velmora-convert: standard input: a run of letters longer than " + std::to_string(limit) +
             " bytes with no other character between them: the profile's letter combinations "
             "convert such a run only whole, so the output ends before it\n"},
        {"letter by letter",
         {},
         "Юлия " + letters + "\n",
         0,
         CyrillicToLatin(TMappingTable()).convert("Юлия " + letters + "\n"),
         ""},
    });
}

// Stream buffers that fail the way files and pipes do.
class FailingOutput : public std::streambuf {
public:
    // Without an error code the buffer refuses data silently, by taking zero bytes, where
    // otherwise it throws.
    explicit FailingOutput(std::optional<std::errc> error) : m_error(error) {}

protected:
    // An ostream's own output functions catch what a buffer throws and merely set badbit, unless
    // told to pass it on. The error code therefore reaches the command's message only if the
    // command writes to the buffer itself or asks the stream to rethrow.
    std::streamsize xsputn(const char*, std::streamsize) override {
        if (m_error) {
            throw std::system_error(std::make_error_code(*m_error));
        }
        return 0;
    }
    // Single characters arrive here, as the buffer has no storage of its own. Going through xsputn
    // makes them fail in the same way as blocks.
    int_type overflow(int_type) override { return xsputn(nullptr, 1) ? 0 : traits_type::eof(); }

private:
    std::optional<std::errc> m_error;
};

// Delivers one block and throws on the next read, like a device that breaks down midway. It serves
// block reads alone: read character by character, it would look like an empty input, because the
// base class reports the end.
class FailingInput : public std::streambuf {
public:
    explicit FailingInput(std::string firstPart) : m_firstPart(std::move(firstPart)) {}

protected:
    std::streamsize xsgetn(char* buffer, std::streamsize count) override {
        // Tested before anything is copied, so the block is given out once. The short count of the
        // first read does not mean the end of input; the error comes with the read after it.
        if (m_given) {
            throw std::system_error(std::make_error_code(std::errc::io_error));
        }
        m_given = true;
        // A first part longer than count would lose its rest, since the next call throws. Texts
        // for this buffer must therefore fit into one chunk. The type is spelled out because the
        // two arguments need not have the same integer type.
        const auto size = std::min<std::streamsize>(count, std::ssize(m_firstPart));
        std::copy_n(m_firstPart.data(), size, buffer);
        return size;
    }

private:
    std::string m_firstPart;
    bool m_given = false;
};

TEST(ConvertCommandStreams, ReportsOutputFailures) {
    // Has a table of its own because Case has no place for an error code, and there is no output
    // to compare.
    const struct {
        const char* name;
        std::optional<std::errc> error;
        Strings args;
        const char* err;
    } cases[] = {
        {"device full",
         std::errc::no_space_on_device,
         {},
         "velmora-convert: write error: No space left on device\n"},
        {"full while writing help",
         std::errc::no_space_on_device,
         {"--help"},
         "velmora-convert: write error: No space left on device\n"},
        {"ready text refused",
         std::errc::no_space_on_device,
         {"-r"},
         "velmora-convert: write error: No space left on device\n"},
        {"refused without a reason",
         std::nullopt,
         {"-s"},
         "velmora-convert: write error: Input/output error\n"},
        // The reader has gone; nobody is left to tell, but it is no success.
        {"closed pipe", std::errc::broken_pipe, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::stringbuf in("Юлия\n");
        // A new buffer for each case, passed to runWith() because run() would supply a string
        // buffer that accepts everything.
        FailingOutput out(c.error);
        const Outcome outcome = runWith(&in, &out, c.args);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, c.err);
    }
}

TEST(ConvertCommandStreams, ReportsInputFailures) {
    // With and without the signature the same output is expected, so a failed read must suppress
    // the signature; the number of arguments, 0 or 1, tells the two runs apart in the trace.
    for (const Strings& args : {Strings{}, Strings{"-s"}}) {
        SCOPED_TRACE(args.size());
        // Breaks off inside a line, so the text that a converter may still be holding back has to
        // be written in spite of the error.
        FailingInput in("Юлия\nЖа");
        std::stringbuf out;
        const Outcome outcome = runWith(&in, &out, args);
        EXPECT_EQ(outcome.status, 1);
        // What was read is converted; the signature is left off.
        EXPECT_EQ(out.str(), "Yuliya\nZha");
        EXPECT_EQ(outcome.err, "velmora-convert: standard input: Input/output error\n");
    }
}

// Small chunks cut the text everywhere: inside lines, inside CR LF, inside
// characters; the output must not show it.
TEST(ConvertCommandStreams, ChunkSizeDoesNotChangeTheOutput) {
    std::string input;
    for (int i = 0; i < 3000; ++i) {
        // Every third piece ends in CR LF; the others have no line break and hold 0xFF and a 0xD0
        // without its second byte. Where no break was added, words of neighbouring pieces run
        // together, as in "редЮлия".
        input += i % 3 == 0 ? "Джобът на ЖАБА е щастлив\r\n" : "Юлия \xFF\xD0 пише дълъг ред";
        // A lone "\n" after every seventh piece mixes the line endings. The last piece, number
        // 2999, is a multiple of neither 3 nor 7, so the text ends in an open line.
        if (i % 7 == 0) {
            input += '\n';
        }
    }
    const std::string converted = CyrillicToLatin(TMappingTable()).convert(input);
    // Takes UTF-8 bytes as if they were Windows-1251, which is fine for this purpose: any byte may
    // occur there, and cutting at 5000 cannot split a character, as each is one byte.
    const std::string windows1251 = input.substr(0, 5000);
    // The input is well under 1 << 20 bytes, so the last size reads it in a single chunk, while
    // 4096 cuts it into some thirty.
    for (const std::size_t chunkSize : {1, 2, 3, 7, 4096, 1 << 20}) {
        SCOPED_TRACE(chunkSize);
        EXPECT_EQ(run({}, input, chunkSize).out, converted);
        // The first line ends in CR LF, the last in none.
        EXPECT_EQ(run({"-s"}, input, chunkSize).out,
                  converted + "\r\n\r\n\r\nконвертирано с\r\nVelmora\r\n");
        // The expected bytes come from decoding, converting and encoding the whole text, so the
        // command's Windows-1251 output is measured against the general converter.
        EXPECT_EQ(
            run({"-e", "cp1251"}, windows1251, chunkSize).out,
            *utf8ToCp1251(CyrillicToLatin(TMappingTable()).convert(cp1251ToUtf8(windows1251))));
        // UTF-16 cut inside its units and between the halves of a pair.
        EXPECT_EQ(run({}, be(u"\uFEFFЖаба 😀 Юлия\r\n😀"), chunkSize).out,
                  be(u"\uFEFFZhaba 😀 Yuliya\r\n😀"));
    }
}

} // namespace
} // namespace velmora

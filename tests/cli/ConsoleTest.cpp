// velmora-convert on a console, as on Windows: text is written to it and read
// from it in characters, whatever code page it is set to, while files and
// pipes keep their bytes. A fake console stands for the system's.
#include "cli/ConsoleBuf.h"
#include "cli/ConvertCommand.h"
#include "cli/StandardStreams.h"
#include "core/kernels/Scans.h"
#include "core/text/CodePage.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

namespace velmora {
namespace {

std::string utf8Of(std::u16string_view units) {
    // Three bytes a unit is enough: a unit on its own takes at most three, and a surrogate pair
    // takes four for its two. "Ж😀" is three units, so 9 bytes are set aside and 6 used; the resize
    // then cuts the rest.
    std::string text(units.size() * 3, '\0');
    text.resize(std::size_t(utf8::fromUtf16(units, text.data()) - text.data()));
    return text;
}

// The standard streams 0, 1 and 2, those marked consoles: what is written to
// one is kept in characters, and each read gives the next line typed, at
// most as many units as asked for.
class FakeConsole final : public Console {
public:
    // Indexed by descriptor, and false until a test says otherwise. Access is through at(), so a
    // descriptor above 2 throws instead of reading past the end.
    std::array<bool, 3> consoles{};
    // The front entry is read next. One that does not end in a line break stands for a read that
    // stops in the middle of a line.
    std::vector<std::u16string> typed;
    std::array<std::u16string, 3> shown;
    // Each write's units, as a console would draw them.
    std::array<std::vector<std::u16string>, 3> writes;
    // A smaller value makes write take only part of what it is offered, so that the caller has to
    // come back with the rest.
    std::size_t unitsPerWrite = std::numeric_limits<std::size_t>::max();
    // An errno value; while it is not zero each write fails with it. Reads are not affected.
    int failure = 0;

    bool isConsole(int fd) override { return consoles.at(std::size_t(fd)); }

    FileDescriptors::Result write(int fd, const char16_t* units, std::size_t count) override {
        if (failure != 0) {
            return {-1, failure};
        }
        // What is returned below is this reduced count, in UTF-16 units, not bytes.
        count = std::min(count, unitsPerWrite);
        shown.at(std::size_t(fd)).append(units, count);
        // The same units are kept twice: shown joins them into the text on the screen, writes
        // keeps one entry a call so that a test can see how the text was split.
        writes.at(std::size_t(fd)).emplace_back(units, count);
        return {static_cast<long long>(count), 0};
    }

    FileDescriptors::Result read(int, char16_t* buffer, std::size_t count) override {
        if (typed.empty()) {
            // Zero units without an error is the end of the input.
            return {0, 0};
        }
        std::u16string& line = typed.front();
        const std::size_t size = std::min(count, line.size());
        std::copy_n(line.data(), size, buffer);
        // What did not fit stays at the front for the next read. line refers into typed, so it
        // must not be used once its entry is erased below.
        line.erase(0, size);
        if (line.empty()) {
            typed.erase(typed.begin());
        }
        return {static_cast<long long>(size), 0};
    }
};

// The standard streams that are no console: standard input's bytes at once,
// and what is written to 1 and 2.
class FakePipes final : public FileDescriptors {
public:
    std::string input;
    std::array<std::string, 3> written;

    // No file can be opened, so a run has only the standard streams to read from.
    Result openForReading(const std::filesystem::path&) override { return {-1, ENOENT}; }

    Result read(int, char* buffer, std::size_t count) override {
        // Once the input is used up this is 0, which reads as the end.
        const std::size_t size = std::min(count, input.size());
        std::copy_n(input.data(), size, buffer);
        input.erase(0, size);
        return {static_cast<long long>(size), 0};
    }

    Result write(int fd, const char* data, std::size_t count) override {
        // Takes everything in one call; short writes are tried on the console only.
        written.at(std::size_t(fd)).append(data, count);
        return {static_cast<long long>(count), 0};
    }

    void close(int) noexcept override {}
};

// Two cuts at every pair of places split the text into three parts, some of them empty, so every
// character is broken at each of its bytes. The expected text has one U+FFFD for each bad byte:
// one for FF, and two for E2 84, which the z breaks off.
TEST(ConsoleOutputBuf, ShowsCharactersWhereverTheWritesCutThem) {
    // A byte order mark, which is not shown; letters of two, three and four
    // bytes, then a byte that begins nothing and a sequence that a letter
    // breaks off.
    const std::string text = "\uFEFFЖаба ёж — 😀 €\r\n\xFF\xE2\x84z";
    const std::string shown = "Жаба ёж — 😀 €\r\n\uFFFD\uFFFD\uFFFDz";
    for (std::size_t i = 0; i <= text.size(); ++i) {
        for (std::size_t j = i; j <= text.size(); ++j) {
            SCOPED_TRACE(std::to_string(i) + ", " + std::to_string(j));
            FakeConsole console;
            // Runs through 1, 2 and 3 units a write; at 1, the two surrogates of 😀 reach the
            // console in separate calls.
            console.unitsPerWrite = 1 + (i + j) % 3; // the console takes less at times
            {
                ConsoleOutputBuf buffer(console, 1);
                buffer.sputn(text.data(), std::streamsize(i));
                buffer.sputn(text.data() + i, std::streamsize(j - i));
                buffer.sputn(text.data() + j, std::streamsize(text.size() - j));
                EXPECT_EQ(buffer.pubsync(), 0);
            }
            // Compared after the buffer is gone, so anything its destructor might add would count
            // as well.
            EXPECT_EQ(utf8Of(console.shown[1]), shown);
        }
    }
}

TEST(ConsoleOutputBuf, ACharacterCutShortAtTheEndShowsAsReplacement) {
    FakeConsole console;
    {
        ConsoleOutputBuf buffer(console, 1);
        // Three bytes: the two of Ж and D1, which begins a two-byte letter that never comes.
        buffer.sputn("Ж\xD1", 3);
        // While the buffer lives the next write could still complete the letter, so D1 is held
        // back. Only the destructor, where no more can follow, shows it as U+FFFD. Ж is there
        // without a sync.
        EXPECT_EQ(utf8Of(console.shown[1]), "Ж");
    }
    EXPECT_EQ(utf8Of(console.shown[1]), "Ж\uFFFD");
}

TEST(ConsoleOutputBuf, AConsoleThatFailsThrowsItsReason) {
    FakeConsole console;
    console.failure = EIO;
    ConsoleOutputBuf buffer(console, 1);
    try {
        // The error has to come out of sputn itself, as an exception and not as a short count. The
        // failure is still set when the buffer is destroyed, so its destructor has to get by
        // without throwing too.
        buffer.sputn("Жаба", 8);
        ADD_FAILURE() << "no exception";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::io_error);
    }
}

// Reads through the buffer as the command does, one sgetn a step.
std::vector<std::string> readSteps(ConsoleInputBuf& buffer) {
    std::vector<std::string> steps;
    // Far more room than any line typed here needs, so a step that ends after one line shows that
    // sgetn returns what a read gave and does not wait to fill the chunk.
    std::string chunk(1 << 16, '\0');
    for (;;) {
        const std::streamsize got = buffer.sgetn(chunk.data(), std::streamsize(chunk.size()));
        if (got <= 0) {
            return steps;
        }
        steps.emplace_back(chunk.data(), std::size_t(got));
    }
}

// A high surrogate that ends a read is held until the next one: "a" comes out alone, then D83D and
// DE00 join as U+1F600. Only the end of the input proves it to be alone, and it then becomes
// U+FFFD in a step of its own. A low surrogate with nothing before it is replaced at once. 0x1A
// ends the input for good, though more lines are waiting.
TEST(ConsoleInputBuf, GivesEachLineAsTypedInUtf8) {
    const struct {
        const char* name;
        std::vector<std::u16string> typed;
        std::vector<std::string> steps;
    } cases[] = {
        {"lines as they are entered",
         {u"Писмо до мама\r\n", u"Жаба\r\n"},
         {"Писмо до мама\r\n", "Жаба\r\n"}},
        {"a pair of surrogates cut between two reads",
         {u"a\xD83D", u"\xDE00 b\r\n"},
         {"a", "😀 b\r\n"}},
        {"Ctrl+Z ends the input, after what comes before it",
         {u"край\x1A\r\n", u"never read\r\n"},
         {"край"}},
        {"Ctrl+Z on a line of its own",
         {u"Жаба\r\n", u"\x1A\r\n", u"never read\r\n"},
         {"Жаба\r\n"}},
        {"a lone surrogate at the end", {u"x\xD83D"}, {"x", "\uFFFD"}},
        {"a lone low surrogate", {u"\xDE00y\r\n"}, {"\uFFFDy\r\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeConsole console;
        console.typed = c.typed;
        ConsoleInputBuf buffer(console, 0);
        EXPECT_EQ(readSteps(buffer), c.steps);
    }
}

// velmora-convert on the standard streams, consoles among them.
struct ConsoleRun {
    std::string name;
    std::vector<std::string> args;
    // Standard input, output and error in that order; each one picks whether the fake console or
    // the fake pipe is used for its stream.
    std::array<bool, 3> consoles;
    // Read when standard input is a console; otherwise piped is, as raw bytes in whatever encoding
    // the row is about.
    std::vector<std::u16string> typed;
    std::string piped;
    // What each of standard output and error shows (a console) or holds.
    std::string out;
    std::string err;
};

std::string inCp866(std::string_view utf8) {
    // value() throws if a letter has no byte in CP866, so a mistaken literal stops the test.
    return CodePage::cp866().fromUtf8(utf8).value();
}

TEST(StandardStreams, AConsoleIsWrittenAndReadInCharacters) {
    // The note expected where ё is met: the default table writes ж as "zh" but has nothing for ё,
    // so "ёж" comes out as "ёzh".
    const std::string leftNote = "velmora-convert: Cyrillic letters left as they are: \"ё\" "
                                 "(U+0451) in line 1; the table has no value for them, "
                                 "--all-cyrillic writes them in Latin letters by ISO 9\n";
    const std::string cp866Note = "velmora-convert: standard input: looks like CP866 text, not "
                                  "UTF-8; to convert it, use -e cp866\n";
    // Between them the rows show that -e concerns bytes only. A typed ё arrives as a character and
    // leaves for a pipe under "-e cp866" as the byte F1, while a console shows letters whatever -e
    // says. Notes on a piped error stream stay UTF-8 even with "-e windows-1251". A byte order
    // mark is kept in a pipe and dropped on a console.
    const ConsoleRun runs[] = {
        {"UTF-8 piped in, shown on a console, the note too",
         {},
         {false, true, true},
         {},
         "Жаба ёж\r\n",
         "Zhaba ёzh\r\n",
         leftNote},
        {"a file's byte order mark is not shown on a console",
         {},
         {false, true, true},
         {},
         "\uFEFFПисмо до мама\r\n",
         "Pismo do mama\r\n",
         ""},
        {"nor that of UTF-16, read as text",
         {},
         {false, true, true},
         {},
         std::string("\xFF\xFE\x16\x04\x30\x04\x31\x04\x30\x04\n\0", 12),
         "Zhaba\n",
         ""},
        {"a pipe keeps it", {}, {false, false, false}, {}, "\uFEFFЖаба\n", "\uFEFFZhaba\n", ""},
        {"the note to a file stays UTF-8",
         {},
         {false, true, false},
         {},
         "Жаба ёж\r\n",
         "Zhaba ёzh\r\n",
         leftNote},
        {"Windows-1251 piped in, shown on a console",
         {"-e", "windows-1251"},
         {false, true, false},
         {},
         CodePage::windows1251().fromUtf8("Жаба ёж\r\n").value(),
         "Zhaba ёzh\r\n",
         leftNote},
        {"cmd's pipe into a console, with -e cp866",
         {"-e", "cp866"},
         {false, true, true},
         {},
         inCp866("Писмо до мама\r\n"),
         "Pismo do mama\r\n",
         ""},
        {"cmd's pipe without -e: its bytes pass, and a note says what to give",
         {},
         {false, false, true},
         {},
         inCp866("Писмо до мама\r\n"),
         inCp866("Писмо до мама\r\n"),
         cp866Note},
        {"typed, written to a pipe in UTF-8",
         {},
         {true, false, false},
         {u"Жаба ёж\r\n", u"\x1A\r\n"},
         "",
         "Zhaba ёzh\r\n",
         leftNote},
        {"typed, written to a pipe in CP866 as -e says",
         {"-e", "cp866"},
         {true, false, false},
         {u"Жаба ёж\r\n"},
         "",
         "Zhaba \xF1zh\r\n",
         leftNote},
        {"typed and shown, -e is for bytes only",
         {"-e", "windows-1251", "-s"},
         {true, true, true},
         {u"Писмо до мама\r\n"},
         "",
         "Pismo do mama\r\n\r\n\r\nконвертирано с\r\nVelmora\r\n",
         ""},
    };
    for (const ConsoleRun& run : runs) {
        SCOPED_TRACE(run.name);
        FakeConsole console;
        console.consoles = run.consoles;
        console.typed = run.typed;
        FakePipes pipes;
        pipes.input = run.piped;
        int status = -1;
        {
            // The streams work on the two fakes, which are declared outside this block because
            // they are looked at after it. Leaving the block destroys the streams first, so text
            // they still hold has been passed on before the checks.
            StandardStreams streams(console, pipes);
            EXPECT_EQ(streams.inputIsConsole(), run.consoles[0]);
            EXPECT_EQ(streams.outputIsConsole(), run.consoles[1]);
            status = runConvertCommand(run.args, streams);
        }
        // A note on standard error is no failure: the rows that expect one end with 0 too.
        EXPECT_EQ(status, 0);
        // A console's units are turned into UTF-8 for the comparison; a pipe's bytes are compared
        // as they are, so that row's text must be in the output encoding.
        EXPECT_EQ(run.consoles[1] ? utf8Of(console.shown[1]) : pipes.written[1], run.out);
        EXPECT_EQ(run.consoles[2] ? utf8Of(console.shown[2]) : pipes.written[2], run.err);
        // Nothing goes both ways.
        EXPECT_EQ(run.consoles[1] ? pipes.written[1] : utf8Of(console.shown[1]), "");
        // A message is shown a whole line at a time, not piece by piece.
        for (const std::u16string& written : console.writes[2]) {
            // The first line break must be the last unit, so each write holds exactly one line.
            // When standard error is a pipe there are no writes and the loop has nothing to check.
            EXPECT_EQ(written.find(u'\n'), written.size() - 1) << utf8Of(written);
        }
    }
}

} // namespace
} // namespace velmora

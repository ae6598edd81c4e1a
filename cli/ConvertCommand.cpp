/*
 * Runs the velmora-convert command: it reads the arguments, loads or saves a table, and turns the
 * inputs, taken in order as one text, into Latin letters, into Cyrillic or into the ready text.
 * Each input is read in chunks and its form is settled from its first bytes; the chunks then go as
 * UTF-8 through a converter and on into the output's encoding, or straight from byte to byte where
 * a code page and the table allow it. The output's form, the count of line breaks written and the
 * letters left over are kept across the inputs. An input that fails is reported and the next one
 * is still read, while a failure of the output or a stretch too long to hold is thrown and becomes
 * an exit status in run().
 */
#include "cli/ConvertCommand.h"

#include "cli/CodePageText.h"
#include "cli/CommandLine.h"
#include "cli/FdInputBuf.h"
#include "cli/LineEnds.h"
#include "cli/StandardStreams.h"
#include "cli/WholeCharacters.h"
#include "core/ConversionStream.h"
#include "core/TextConversion.h"
#include "core/table/TableGrowth.h"
#include "core/text/CodePage.h"
#include "core/text/TextLines.h"
#include "core/text/Utf8.h"
#include "core/tolatin/CodePageRoute.h"
#include "core/tolatin/CyrillicToLatin.h"
#include "generated/Version.h"
#include "profile/LocalFileSystem.h"
#include "profile/Profile.h"
#include "velmora/velmora.hpp"

#include <algorithm>
#include <filesystem>
#include <istream>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <system_error>

namespace velmora {

namespace {

constexpr std::string_view kProgramName = "velmora-convert";

// The raw string ends at the first closing parenthesis followed by a double quote, so the text
// itself must not hold that pair.
constexpr std::string_view kHelpText = R"(Usage: velmora-convert [OPTIONS] [FILE...]
Transliterates Bulgarian Cyrillic text into Latin letters.

Converts UTF-8 or UTF-16 text (or Windows-1251 or CP866 text with -e) from
the FILEs, or standard input when there are none or for "-", to standard
output, in order.

  -p, --profile FILE        use the values of a profile file instead of the
                            defaults
  -s, --signature           append the signature lines (signature option on)
  -r, --ready               write the ready text for the whole input (with
                            signature) instead
      --official            follow the Transliteration Act's rules as well:
                            a final "ия" as "ia" (София -> Sofia),
                            България -> Bulgaria, a word in capitals in
                            Latin capitals (ЖАБА -> ZHABA)
      --all-cyrillic        write the letters of other Cyrillic alphabets too,
                            by ISO 9:1995 (ы -> y, ё -> ë, ї -> ï, ђ -> đ)
  -e, --encoding ENC        read the input and write the output in ENC:
                            utf-8 (the default), windows-1251 (also cp1251),
                            cp866 (also ibm866), a Bulgarian console's, or
                            utf-16 (by its byte order mark, else little
                            endian), utf-16le or utf-16be
      --write-profile FILE  save the current table (defaults, or the --profile
                            values) to FILE and exit
      --to-cyrillic         the other way: Latin Bulgarian text (the official
                            system, chat spellings such as "6te", "4ovek",
                            "kyshta", or a mix; with -p also what that profile
                            writes) into Cyrillic, each word chosen with a
                            Bulgarian word list; addresses, numbers, English
                            words and Cyrillic text stay as they are
  -h, --help                show this help and exit
  -V, --version             show the version and exit

ѝ is converted as и, and a letter written with combining marks (и and
U+0306) as the letter they make (й); stress marks stay. Letters of other
Cyrillic alphabets (ё, ы, є, ї, ђ, ѣ...) stay as they are unless
--all-cyrillic is given; standard error then names those left and the first
line of the output where each appears.

Bytes that are not valid UTF-8 pass through unchanged, and line ends (LF or
CR LF) are kept. The line ends that -s adds, and all those of the ready text
of -r, are CR LF when the input's first line ends in CR LF, else LF. An input
that looks like Windows-1251 or CP866 rather than UTF-8 also passes through
unchanged, with a note on standard error to use -e windows-1251 or -e cp866.

A FILE or standard input that starts with a UTF-16 byte order mark (FF FE
or FE FF, as Notepad saves "Unicode" and Windows PowerShell 5's > writes) is
read as UTF-16, and the output is UTF-16 like it: the form of the first input
is the output's, mark and line ends included. UTF-16 without a mark passes
through unchanged with a note to use -e utf-16le or -e utf-16be; with
-e windows-1251 or -e cp866 a UTF-16 input is not converted, and the exit
status is 1. A UTF-16 unit that is no character (a lone surrogate) is
written as U+FFFD, with a message and exit status 1.

With -e windows-1251 or -e cp866 every byte is a character. A converted
character that the code page cannot hold (only a profile's value can bring
one) ends the run with exit status 1 and a message naming the character and
its line: nothing is replaced by another character.

On Windows a console is read and written in its characters, whatever its
code page; -e is for files and pipes. A byte order mark is not shown on a
console; files and pipes keep it. cmd's pipes carry the console's code
page, in Bulgarian CP866: echo Писмо | velmora-convert -e cp866

--to-cyrillic reads its word list from bulgarian-words.dat, beside the
program or in share/velmora beside the program's folder.

The conversion is written as the input is read, in little memory whatever
the input's size; -r reads the whole input first. --official converts a
word only whole, as a profile's letter combinations do a run of letters:
one longer than 1 MiB (less for a profile whose letters grow long) ends the
run with exit status 1, the output ending before it.

When a FILE cannot be read, the error is reported, the other FILEs are still
converted and the exit status is 1; -s then appends no signature and -r
writes nothing.

Exit status: 0 on success, 1 on failure, 2 on wrong usage.
)";

Rules rulesOf(const CommandLine& commandLine) {
    return commandLine.official ? Rules::Official : Rules::Table;
}

// A file name from the command line as the messages show it.
std::string shownName(const std::string& name) {
    return displayedPath(pathFromUtf8(name));
}

OtherLetters otherLettersOf(const CommandLine& commandLine) {
    return commandLine.allCyrillic ? OtherLetters::Iso9 : OtherLetters::Kept;
}

// Sets the library's converter. The code page route takes the same choices through rulesOf() and
// otherLettersOf(), so the three must agree, or one text would convert differently by the two
// ways.
Options optionsOf(const CommandLine& commandLine) {
    Options options;
    options.official = commandLine.official;
    options.allCyrillic = commandLine.allCyrillic;
    // -r's ready text holds the signature, as -s appends it.
    options.signature = commandLine.signature || commandLine.ready;
    return options;
}

// The engine's own form of the table, for what the library does not offer:
// the measure of its growth, and the code page route.
TMappingTable engineTable(const Table& table) {
    TMappingTable engine;
    for (std::size_t i = 0; i < Table::kSize; ++i) {
        engine.setValue(i, std::string(table.value(i)));
    }
    return engine;
}

// The text with every CR LF as LF, and the other way round: the ready text
// is composed with LF and then given the input's line breaks.
std::string withoutCr(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF is dropped: "a\r\nb" becomes "a\nb", while a CR on its
        // own or at the very end stays.
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            result += text[i];
        }
    }
    return result;
}

std::string withCrLf(std::string_view text) {
    std::string result;
    // Room for one added CR in every 16 bytes; a text with shorter lines only makes the string
    // grow again.
    result.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        // Every LF gets a CR, also one that has a CR already: "a\r\n" would become "a\r\r\n". That
        // is why convertReady() takes the CRs out first.
        if (c == '\n') {
            result += '\r';
        }
        result += c;
    }
    return result;
}

bool firstLineEndsInCrLf(std::string_view text) {
    const std::size_t lf = text.find('\n');
    // The test lf > 0 keeps text[lf - 1] inside the text when it begins with an LF. A text with no
    // LF at all counts as not CR LF.
    return lf != std::string_view::npos && lf > 0 && text[lf - 1] == '\r';
}

std::string reasonOf(const std::system_error& error) {
    // A stream that fails without saying why (a plain std::ostream whose
    // buffer refused the bytes) gives iostream's own, unhelpful text.
    if (error.code() == std::io_errc::stream) {
        return std::make_error_code(std::errc::io_error).message();
    }
    return error.code().message();
}

} // namespace

// Thrown by write(): the output cannot take the rest, so the run ends.
struct ConvertCommand::OutputFailure {
    // The code lets run() tell a closed pipe from other failures; the reason is the text for the
    // message.
    std::error_code code;
    std::string reason;
};

// Thrown by writeText() after reporting a character that the output's
// encoding cannot hold: replacing it would pass for a good conversion.
struct ConvertCommand::EncodingFailure {};

// Thrown after reporting a stretch of text too long to convert in bounded
// memory: the output ends before it.
struct ConvertCommand::UnheldStretch {};

// Returns the exit status. Wrong usage gives 2 before anything is read or written. The structs
// thrown deeper down end here: the first two have been reported where they were thrown, so they
// only give 1, while an output failure gets its message here.
int ConvertCommand::run(const std::vector<std::string>& args) {
    const CommandLine commandLine = CommandLine::parse(args);
    if (!commandLine.usageError.empty()) {
        m_err << kProgramName << ": " << commandLine.usageError << '\n'
              << "Try '" << kProgramName << " --help' for more information.\n";
        return 2;
    }
    try {
        switch (commandLine.request) {
        case CommandLine::Request::Help:
            write(kHelpText);
            break;
        case CommandLine::Request::Version:
            write(std::string(kProgramName) + " (Velmora) " + kVersion + "\n");
            break;
        case CommandLine::Request::Convert:
            return runConverted(commandLine);
        }
        return 0;
    } catch (const EncodingFailure&) {
        return 1;
    } catch (const UnheldStretch&) {
        return 1;
    } catch (const OutputFailure& failure) {
        // A reader that has gone away needs no message; anyone else is told
        // that the output is incomplete.
        if (failure.code != std::errc::broken_pipe) {
            report("write error", failure.reason);
        }
        return 1;
    } catch (const std::bad_alloc&) {
        report("error", std::make_error_code(std::errc::not_enough_memory).message());
        return 1;
    }
}

int ConvertCommand::runConverted(const CommandLine& commandLine) {
    m_encoding = commandLine.encoding;
    m_codePage = CommandLine::codePageOf(commandLine.encoding);
    // Kept apart from m_codePage, because the two ends can differ: with -e cp866 a file is read as
    // CP866 while a console output still takes UTF-8, which the null pointer stands for.
    m_outputCodePage = m_consoleOutput ? nullptr : m_codePage;
    // For plain utf-16 little endian is only the start: takeForm() puts a big endian encoder in
    // its place when the input that settles the output's form begins with FE FF. When no input has
    // any bytes, this choice stands.
    if (!m_consoleOutput && (m_encoding == CommandLine::Encoding::Utf16 ||
                             m_encoding == CommandLine::Encoding::Utf16Le)) {
        m_utf16Output.emplace(ByteOrder::Little);
    } else if (!m_consoleOutput && m_encoding == CommandLine::Encoding::Utf16Be) {
        m_utf16Output.emplace(ByteOrder::Big);
    }
    Table table;
    if (commandLine.profile && !loadProfile(*commandLine.profile, table)) {
        return 1;
    }
    // Saving ends the run here, so no input is opened or read.
    if (commandLine.writeProfile) {
        return saveTable(*commandLine.writeProfile, table);
    }
    // Before any input is read: a table that grows without end is refused
    // whole, not after the output has run out of memory.
    std::optional<Converter> converter;
    try {
        converter.emplace(table, optionsOf(commandLine));
    } catch (const TableGrowthError& error) {
        report(commandLine.profile ? shownName(*commandLine.profile) : std::string("table"),
               error.what());
        return 1;
    }
    const bool done = commandLine.toCyrillic ? convertToCyrillic(commandLine, table)
                      : commandLine.ready    ? convertReady(commandLine, *converter)
                                             : convertStreaming(commandLine, table, *converter);
    // The encoder is closed once, after the last writeText() of whichever conversion ran, also
    // when an input failed. What it gives at its end must go out before the flush below.
    if (m_utf16Output) {
        m_encoded.clear();
        m_utf16Output->finish(m_encoded);
        write(m_encoded);
    }
    reportLeftLetters(commandLine.allCyrillic);
    // Bytes can still wait in the stream's buffer after write() has returned, so a full disk may
    // show only at this flush. Without the check the run could return 0 for an incomplete output.
    if (m_out.rdbuf()->pubsync() != 0) {
        throw OutputFailure{std::make_error_code(std::errc::io_error),
                            std::make_error_code(std::errc::io_error).message()};
    }
    // Replaced UTF-16 units do not stop the conversion or count as a failed read, so they need
    // their own part in the exit status.
    return done && !m_utf16Replaced ? 0 : 1;
}

bool ConvertCommand::loadProfile(const std::string& path, Table& table) {
    try {
        // When open() throws, the assignment does not take place and the caller's table keeps its
        // values.
        table = Table::open(pathFromUtf8(path));
        return true;
    } catch (const ProfileError& error) {
        report(shownName(path), error.reason().empty() ? error.what() : error.reason());
    } catch (const std::exception& error) {
        report(shownName(path), error.what());
    }
    return false;
}

// Gives the exit status itself, which runConverted() returns as it is: 0 when saved, 1 after a
// report.
int ConvertCommand::saveTable(const std::string& path, const Table& table) {
    try {
        table.save(pathFromUtf8(path));
        return 0;
    } catch (const ProfileValueError& error) {
        // Names the entry and the character: "Edit7Caps: "ğ" (U+011F) ...".
        report(shownName(path), error.what());
    } catch (const ProfileError& error) {
        report(shownName(path), error.reason().empty()
                                    ? std::string(error.what())
                                    : error.what() + std::string(": ") + error.reason());
    } catch (const std::exception& error) {
        report(shownName(path), error.what());
    }
    return 1;
}

// Passes the chunks of all inputs to one feed, so that state held there runs on from one input to
// the next. After a failure in the middle of a character, say after the first byte of ж (D0 B6),
// breakOff() keeps that byte from being joined to the next input's first byte. Returns false if
// any input failed, and the callers decide what that means for the ending.
template <typename Pieces, typename Feed>
bool ConvertCommand::streamInputs(const CommandLine& commandLine, Pieces& pieces, Feed&& feed) {
    bool allRead = true;
    for (const std::string& name : commandLine.inputs) {
        if (!readInput(name, feed)) {
            // The part of a character before the failure is no character.
            pieces.breakOff();
            allRead = false;
        }
    }
    return allRead;
}

bool ConvertCommand::convertStreaming(const CommandLine& commandLine, const Table& table,
                                      const Converter& converter) {
    // The library converts. The engine's measure of the table, the most
    // bytes that one character becomes, sizes the chunks and the stretch that
    // the stream holds; a table whose letters grow long is read in smaller
    // pieces, so that the converted text of a piece stays within a few
    // megabytes.
    const TMappingTable engineValues = engineTable(table);
    const std::size_t growth = measureGrowth(engineValues).bytes;
    // The size can only go down from its present value, and this step does not take it below
    // kMinChunkSize however long the table's letters grow. It has to be set before streamInputs(),
    // since readInput() sizes its buffer by it.
    m_chunkSize =
        std::min(m_chunkSize,
                 std::max(kMinChunkSize, CyrillicToLatin::inputBytesFor(kChunkOutputSize, growth)));
    // A code page in and out, by a table that allows it: straight from byte
    // to byte, without UTF-8 in between, by the engine's route. Not for a
    // console, which gives or takes UTF-8.
    const bool consoleRead =
        m_consoleInput && std::ranges::find(commandLine.inputs, "-") != commandLine.inputs.end();
    const std::optional<CodePageRoute> route =
        m_codePage && !m_consoleOutput && !consoleRead
            ? CodePageRoute::of(
                  CyrillicToLatin(engineValues, rulesOf(commandLine), otherLettersOf(commandLine)),
                  *m_codePage)
            : std::nullopt;
    Stream stream = converter.stream();
    WholeCharacters pieces;
    LineEnds lineEnds;
    std::string converted;
    // Called by pieces with the text it lets through. The letters left over are looked for in the
    // converted UTF-8 text, before writeText() encodes it, so their line numbers are those of the
    // output.
    const auto convert = [&](std::string_view text) {
        converted.clear();
        stream.feedTo(text, converted);
        m_leftLetters.scan(converted);
        // Written before refused() is looked at: what was converted ahead of the long stretch
        // still goes out, and the message that the output ends before it holds true.
        writeText(converted);
        if (stream.refused()) {
            reportUnheld(rulesOf(commandLine), ConversionStream::holdLimitFor(growth));
            throw UnheldStretch{};
        }
    };
    const bool allRead = streamInputs(commandLine, pieces, [&](std::string_view chunk) {
        if (route) {
            lineEnds.note(chunk);
            // A buffer kept from chunk to chunk, never cleared.
            m_routed.resize(std::max(m_routed.size(), route->outputBound(chunk.size())));
            const CodePageRoute::Written done = route->convert(chunk, m_routed.data());
            const std::string_view bytes(m_routed.data(), std::size_t(done.end - m_routed.data()));
            const std::size_t lineBreaks = countLineBreaks(bytes);
            if (done.leftLetters) {
                // Rare: letters of other alphabets, found in the UTF-8 text.
                m_leftLetters.scan(m_codePage->toUtf8(bytes));
            } else {
                // The lines must be counted even when there is nothing to scan, or a letter found
                // in a later chunk would be reported with too small a line number.
                m_leftLetters.pass(lineBreaks);
            }
            write(bytes);
            // writeText() counts for itself on the other path. Here write() is called directly, so
            // the count is added by hand; the last writeText() below relies on it to name a line.
            m_lineBreaksWritten += lineBreaks;
            return;
        }
        const std::string_view text = decoded(chunk);
        lineEnds.note(text);
        pieces.pass(text, convert);
    });
    // The order matters: bytes still held in pieces must reach the stream before the stream is
    // told that the text has ended.
    pieces.finish(convert);
    converted.clear();
    stream.finishTo(converted);
    m_leftLetters.scan(converted);
    // The signature marks a complete conversion: a text with a part missing
    // gets none.
    if (commandLine.signature && allRead) {
        // Whether the input's last line is still open and which line break it uses come from
        // lineEnds, which has noted the chunks of every input on both paths.
        converted += signatureEnding(lineEnds.lastLineOpen(), true, lineEnds.lineBreak());
    }
    writeText(converted);
    return allRead;
}

// Trouble with the word data, at the start or in the middle, is reported and gives false instead
// of being thrown on, so runConverted() still closes the UTF-16 encoder and flushes what was
// written. Failures of the output are not caught here and go up to run().
bool ConvertCommand::convertToCyrillic(const CommandLine& commandLine, const Table& table) {
    const std::filesystem::path path =
        m_wordDataPath ? *m_wordDataPath : ToCyrillic::installedWordData();
    std::optional<ToCyrillic> converter;
    try {
        // Reads also what the profile of -p writes.
        converter.emplace(path, table);
    } catch (const WordDataError& error) {
        report(displayedPath(error.file()), error.reason());
        return false;
    }
    // Cyrillic letters are what this direction writes: none is noted.
    WholeCharacters pieces;
    const auto convert = [&](std::string_view text) { writeText(converter->feed(text)); };
    try {
        const bool allRead = streamInputs(commandLine, pieces, [&](std::string_view chunk) {
            pieces.pass(decoded(chunk), convert);
        });
        pieces.finish(convert);
        writeText(converter->finish());
        return allRead;
    } catch (const WordDataError& error) {
        // The file changed under the conversion: what went out before stays.
        report(displayedPath(error.file()), error.reason());
        return false;
    }
}

bool ConvertCommand::convertReady(const CommandLine& commandLine, const Converter& converter) {
    std::string input;
    bool allRead = true;
    for (const std::string& name : commandLine.inputs) {
        // The &= calls readInput() for every name, also after a failure, so each unreadable file
        // gets its message; a && would skip the rest. No WholeCharacters is needed: a character
        // cut between two chunks is whole again once they are joined in input.
        allRead &= readInput(name, [&](std::string_view chunk) { input += decoded(chunk); });
    }
    // The ready text quotes the input whole; a partial quote would pass for
    // the real thing, so there is none.
    if (!allRead) {
        return false;
    }
    // The first line decides for the whole text. With "a\r\nb\n" both breaks become LF here and
    // both come out as CR LF at the end.
    const bool crLf = firstLineEndsInCrLf(input);
    if (crLf) {
        input = withoutCr(input);
    }
    const std::string output = converter.convertText(input);
    m_leftLetters.scan(output);
    std::string ready;
    appendReadyText(ready, input, output);
    // Like an input that cannot be read, a character that cannot be written
    // leaves no partial ready text.
    writeText(crLf ? withCrLf(ready) : ready, true);
    return true;
}

// Reads one input to its end and hands its bytes to the sink, decoded from UTF-16 when that is its
// form but still in the code page when one is set. The views are good only during the call, as
// their buffers are used again. Returns false after reporting a failure; what the sink got before
// that is not taken back.
template <typename Sink> bool ConvertCommand::readInput(const std::string& name, Sink&& sink) {
    m_inputName = name == "-" ? "standard input" : shownName(name);
    std::unique_ptr<FdInputBuf> file;
    std::streambuf* source = m_in.rdbuf();
    if (name != "-") {
        std::error_code error;
        file = FdInputBuf::open(pathFromUtf8(name), error, *m_files);
        if (!file) {
            report(shownName(name), error.message());
            return false;
        }
        // source only borrows the buffer; file owns it until the function returns.
        source = file.get();
    }
    const bool console = name == "-" && m_consoleInput;
    // Set anew for each input, since -e cp866 can be given with both a file, which is in CP866,
    // and a console, which gives UTF-8.
    m_inputCodePage = console ? nullptr : m_codePage;
    // A console gives characters: its form is UTF-8 text.
    m_outputFormTaken |= console;
    std::string chunk(m_chunkSize, '\0');
    // The input's first bytes, until there are enough to tell its form by.
    std::string head;
    bool formKnown = console;
    std::optional<Utf16Decoder> utf16;
    CodePageSniffer sniffer;
    const auto take = [&](std::string_view bytes) {
        if (utf16) {
            m_fromUtf16.clear();
            utf16->decode(bytes, m_fromUtf16);
            sink(std::string_view(m_fromUtf16));
            return;
        }
        // Guessing is only for bytes read as UTF-8 without being asked to be anything else; a
        // named code page is checked in takeForm(), and a console needs no guess.
        if (!m_inputCodePage && !console) {
            sniffer.feed(bytes);
        }
        sink(bytes);
    };
    try {
        for (;;) {
            // Fewer bytes than asked for is not the end, as a pipe or a console gives what it has.
            // Only a result of zero or less ends the loop.
            const std::streamsize got =
                source->sgetn(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            if (got <= 0) {
                break;
            }
            std::string_view bytes(chunk.data(), static_cast<std::size_t>(got));
            if (!formKnown) {
                // A byte order mark is two bytes.
                head.append(bytes);
                // If the first read gives only FF and the second FE 41 04, the first goes round
                // again and the form is judged on FF FE 41 04. All four bytes are then passed on
                // from head, so none is lost.
                if (head.size() < 2) {
                    continue;
                }
                formKnown = true;
                if (!takeForm(head, utf16)) {
                    return false;
                }
                bytes = head;
            }
            take(bytes);
            // Only after take(), because bytes may be a view into head.
            head.clear();
        }
    } catch (const std::system_error& error) {
        report(m_inputName, reasonOf(error));
        return false;
    }
    // An input of a single byte ends the loop with its form still open and is handled here. An
    // empty input has nothing to judge and leaves the output's form to the next one.
    if (!formKnown && !head.empty()) {
        if (!takeForm(head, utf16)) {
            return false;
        }
        take(head);
    }
    if (utf16) {
        m_fromUtf16.clear();
        // The decoder can only tell at the end that an odd byte or half a pair has no partner. The
        // count is read after that, so it includes them. The input still counts as read, and a
        // signature is still written.
        utf16->finish(m_fromUtf16);
        sink(std::string_view(m_fromUtf16));
        if (utf16->replaced() > 0) {
            m_utf16Replaced = true;
            report(m_inputName, std::to_string(utf16->replaced()) +
                                    " of its UTF-16 units are no character (a lone surrogate, "
                                    "or an odd last byte); each was written as U+FFFD");
        }
        return true;
    }
    // Its bytes pass through as they are, which is not what the user wants;
    // once is enough to say so.
    if (m_codePageHinted) {
        return true;
    }
    // The guess for UTF-16 is asked first, and the code page guess only when there is none. Either
    // is only a hint, given after the bytes have gone out, and it does not change the exit status.
    if (const std::optional<ByteOrder> order = sniffer.utf16Guess()) {
        m_codePageHinted = true;
        report(m_inputName,
               std::string("looks like UTF-16 text without a byte order mark, not UTF-8; to "
                           "convert it, use -e ") +
                   std::string(CommandLine::nameOf(order == ByteOrder::Little
                                                       ? CommandLine::Encoding::Utf16Le
                                                       : CommandLine::Encoding::Utf16Be)));
    } else if (const CodePage* const guess = sniffer.guess()) {
        m_codePageHinted = true;
        // Compared by address, so the guess must point to the object that CodePage::cp866()
        // returns. Any other page is named as windows-1251; a third page would need its own case
        // here.
        const auto encoding = guess == &CodePage::cp866() ? CommandLine::Encoding::Cp866
                                                          : CommandLine::Encoding::Windows1251;
        report(m_inputName, "looks like " + std::string(guess->name()) +
                                " text, not UTF-8; to convert it, use -e " +
                                std::string(CommandLine::nameOf(encoding)));
    }
    return true;
}

// Settles an input's form from its first bytes, before any of them reaches the sink. It fills
// utf16 when the input is to be decoded as UTF-16 and leaves it empty otherwise; false means that
// the input is refused and has been reported.
bool ConvertCommand::takeForm(std::string_view head, std::optional<Utf16Decoder>& utf16) {
    const std::optional<ByteOrder> mark = utf16MarkOf(head);
    std::optional<ByteOrder> order;
    if (m_inputCodePage) {
        // Read byte by byte, UTF-16 would become letters and control
        // characters, and a conversion that looked done.
        CodePageSniffer sniffer;
        sniffer.feed(head);
        const std::optional<ByteOrder> guess = sniffer.utf16Guess();
        if (mark || guess) {
            report(
                m_inputName,
                std::string(mark ? "is UTF-16 text (it starts with a byte order mark)"
                                 : "looks like UTF-16 text by its bytes 0x00 and 0x04") +
                    ", not " + std::string(m_inputCodePage->name()) + ": not converted; " +
                    (mark ? "without -e it is read as UTF-16"
                          : "to convert it, use -e " +
                                std::string(CommandLine::nameOf(
                                    guess == ByteOrder::Little ? CommandLine::Encoding::Utf16Le
                                                               : CommandLine::Encoding::Utf16Be))));
            m_outputFormTaken = true;
            return false;
        }
    } else if (m_encoding == CommandLine::Encoding::Utf16Le) {
        order = ByteOrder::Little;
    } else if (m_encoding == CommandLine::Encoding::Utf16Be) {
        order = ByteOrder::Big;
    } else if (m_encoding == CommandLine::Encoding::Utf16) {
        order = mark.value_or(ByteOrder::Little);
    } else {
        order = mark;
    }
    if (order) {
        utf16.emplace(*order);
    }
    // Only the first input that gets here decides. If it is UTF-8, a UTF-16 file after it is
    // written as UTF-8 too. Replacing the encoder set in runConverted() loses nothing, as no text
    // has been encoded yet.
    if (!m_outputFormTaken) {
        m_outputFormTaken = true;
        if (order && !m_consoleOutput) {
            m_utf16Output.emplace(*order);
        }
    }
    return true;
}

// The result points either into bytes or into m_decoded, which the next call overwrites, so it
// must be used up before then.
std::string_view ConvertCommand::decoded(std::string_view bytes) {
    if (!m_inputCodePage) {
        return bytes;
    }
    m_decoded = m_inputCodePage->toUtf8(bytes);
    return m_decoded;
}

// Sends UTF-8 text out in the output's encoding. wholeOrNothing matters only for a code page, the
// one form here that may be unable to hold a character: it keeps back the part before such a
// character.
void ConvertCommand::writeText(std::string_view utf8, bool wholeOrNothing) {
    if (m_utf16Output) {
        // Every character has its UTF-16 form.
        m_encoded.clear();
        m_utf16Output->encode(utf8, m_encoded);
        write(m_encoded);
        return;
    }
    if (!m_outputCodePage) {
        write(utf8);
        return;
    }
    m_encoded.clear();
    const std::optional<UnencodableCharacter> failed =
        appendInCodePage(*m_outputCodePage, utf8, m_encoded);
    if (!failed || !wholeOrNothing) {
        write(m_encoded);
    }
    const std::string_view written = utf8.substr(0, failed ? failed->offset : utf8.size());
    m_lineBreaksWritten += countLineBreaks(written);
    if (failed) {
        report("line " + std::to_string(m_lineBreaksWritten + 1),
               describeCharacter(failed->character) + " cannot be written in " +
                   std::string(m_outputCodePage->name()) + "; " +
                   (wholeOrNothing ? "nothing was written" : "the output ends before it"));
        throw EncodingFailure{};
    }
}

// Returns only when the stream buffer has taken every byte. A buffer can fail by throwing or by
// taking fewer bytes than it was given; both end as an OutputFailure, so callers need no check of
// their own.
void ConvertCommand::write(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    const auto size = static_cast<std::streamsize>(bytes.size());
    try {
        if (m_out.rdbuf()->sputn(bytes.data(), size) == size) {
            return;
        }
    } catch (const std::system_error& error) {
        throw OutputFailure{error.code(), reasonOf(error)};
    }
    throw OutputFailure{std::make_error_code(std::errc::io_error),
                        std::make_error_code(std::errc::io_error).message()};
}

// Called after all inputs, so one message names the letters of the whole run. It is a note only
// and leaves the exit status alone.
void ConvertCommand::reportLeftLetters(bool allCyrillic) {
    const auto& letters = m_leftLetters.letters();
    if (letters.empty()) {
        return;
    }
    std::string list;
    for (const auto& left : letters) {
        if (!list.empty()) {
            list += ", ";
        }
        std::string letter;
        utf8::append(left.letter, letter);
        list += describeCharacter(letter) + " in line " + std::to_string(left.line);
    }
    report("Cyrillic letters left as they are",
           list + (allCyrillic ? "; ISO 9 has no Latin letter for them"
                               : "; the table has no value for them, --all-cyrillic writes "
                                 "them in Latin letters by ISO 9"));
}

void ConvertCommand::reportUnheld(Rules rules, std::size_t holdLimit) {
    const std::string limit = std::to_string(holdLimit) + " bytes";
    // m_inputName is the input being read, or the last one when the text held back is finished. As
    // one stream runs through all inputs, the stretch may have begun in an earlier one.
    report(m_inputName,
           rules == Rules::Official
               ? "a word longer than " + limit +
                     ": --official converts a word only whole, so the output ends before it"
               : "a run of letters longer than " + limit +
                     " with no other character between them: the profile's letter "
                     "combinations convert such a run only whole, so the output ends before it");
}

void ConvertCommand::report(std::string_view what, std::string_view reason) {
    // Flushed at once, so that a message is out before the conversion goes on, even where the
    // error stream holds text back until a sync.
    m_err << kProgramName << ": " << what << ": " << reason << '\n' << std::flush;
}

int runConvertCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                      std::ostream& err) {
    return ConvertCommand(in, out, err).run(args);
}

int runConvertCommand(const std::vector<std::string>& args, StandardStreams& streams) {
    ConvertCommand command(streams.in(), streams.out(), streams.err());
    // Must come before run(), which picks the encodings of input and output by these two flags.
    command.setConsoles(streams.inputIsConsole(), streams.outputIsConsole());
    return command.run(args);
}

} // namespace velmora

// velmora-convert as a function over arguments and streams, so that tests run
// it in-process; main() only wires it to the process's standard streams.
// The command reads and writes through the streams' buffers; a buffer that
// throws std::system_error on failure (as FdInputBuf and FdOutputBuf do) lets
// it report the system's exact reason.
#pragma once

#include "cli/CommandLine.h"
#include "cli/FileDescriptors.h"
#include "cli/Utf16Text.h"
#include "core/tolatin/CyrillicToLatin.h"
#include "core/tolatin/LeftLetters.h"

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class CodePage;
class Converter;
class StandardStreams;
class Table;

class ConvertCommand {
public:
    static constexpr std::size_t kDefaultChunkSize = 256 * 1024;
    // With a table whose letters grow long, a chunk is cut so that its
    // conversion takes about kChunkOutputSize bytes, but not below
    // kMinChunkSize.
    static constexpr std::size_t kChunkOutputSize = 4 * 1024 * 1024;
    static constexpr std::size_t kMinChunkSize = 64;

    ConvertCommand(std::istream& in, std::ostream& out, std::ostream& err)
        : m_in(in), m_out(out), m_err(err) {}

    // Bytes read at a time; small sizes let tests cross many chunk borders.
    void setChunkSize(std::size_t bytes) { m_chunkSize = bytes > 0 ? bytes : 1; }

    // The system calls that read the FILEs (tests put in their own).
    void setFileDescriptors(FileDescriptors& files) { m_files = &files; }

    // Standard input and output that are a console carry characters, which
    // their buffers (ConsoleInputBuf, ConsoleOutputBuf) give and take as
    // UTF-8 whatever -e says: -e names the encoding of bytes.
    void setConsoles(bool input, bool output) {
        m_consoleInput = input;
        m_consoleOutput = output;
    }

    // The word data file for --to-cyrillic; by default the installed one
    // (ToCyrillic::installedWordData).
    void setWordDataPath(std::filesystem::path path) { m_wordDataPath = std::move(path); }

    // Runs the command; returns the exit status (0 done, 1 failure, 2 usage).
    int run(const std::vector<std::string>& args);

private:
    struct OutputFailure;
    struct EncodingFailure;
    struct UnheldStretch;

    int runConverted(const CommandLine& commandLine);
    bool loadProfile(const std::string& path, Table& table);
    int saveTable(const std::string& path, const Table& table);
    bool convertStreaming(const CommandLine& commandLine, const Table& table,
                          const Converter& converter);
    bool convertToCyrillic(const CommandLine& commandLine, const Table& table);
    // Passes every input's bytes to feed chunk by chunk; where an input
    // cannot be read to its end, tells pieces (WholeCharacters) to drop the
    // character cut short there. False when an input could not be read to
    // its end.
    template <typename Pieces, typename Feed>
    bool streamInputs(const CommandLine& commandLine, Pieces& pieces, Feed&& feed);
    bool convertReady(const CommandLine& commandLine, const Converter& converter);
    // Passes the input's bytes to sink chunk by chunk, UTF-16 as UTF-8 text;
    // false after reporting why it could not be read to its end.
    template <typename Sink> bool readInput(const std::string& name, Sink&& sink);
    // Tells the form of the input being read by its first bytes: UTF-16
    // (then *utf16 reads it) or not. False after refusing it: UTF-16 given
    // with a code page. The first input's form is the output's.
    bool takeForm(std::string_view head, std::optional<Utf16Decoder>& utf16);
    // The bytes of the input being read as the engine's UTF-8 text.
    std::string_view decoded(std::string_view bytes);
    // Writes converted text in the output's encoding. A character that it
    // lacks is reported and ends the run; what comes before it is written
    // unless wholeOrNothing.
    void writeText(std::string_view utf8, bool wholeOrNothing = false);
    void write(std::string_view bytes);
    void report(std::string_view what, std::string_view reason);
    // Says that the input being read holds a stretch without any cut longer
    // than holdLimit (see core/ConversionStream.h).
    void reportUnheld(Rules rules, std::size_t holdLimit);
    // Says once which Cyrillic letters the output holds that a reader of
    // Latin letters cannot read, and where each first appears.
    void reportLeftLetters(bool allCyrillic);

    std::istream& m_in;
    std::ostream& m_out;
    std::ostream& m_err;
    std::size_t m_chunkSize = kDefaultChunkSize;
    FileDescriptors* m_files = &systemFileDescriptors();

    std::optional<std::filesystem::path> m_wordDataPath;
    // The code page of -e (nullptr: UTF-8), that of the input being read,
    // and that of the output.
    const CodePage* m_codePage = nullptr;
    const CodePage* m_inputCodePage = nullptr;
    const CodePage* m_outputCodePage = nullptr;
    // -e as given, and the UTF-16 of the output: that of -e utf-16le or
    // utf-16be, of -e utf-16 or of a byte order mark as the first input has.
    CommandLine::Encoding m_encoding = CommandLine::Encoding::Utf8;
    std::optional<Utf16Encoder> m_utf16Output;
    bool m_outputFormTaken = false;
    // Some UTF-16 unit was no character and became U+FFFD.
    bool m_utf16Replaced = false;
    bool m_consoleInput = false;
    bool m_consoleOutput = false;
    std::string m_decoded;
    std::string m_fromUtf16;
    std::string m_encoded;
    // The code page route's output (see convertStreaming).
    std::string m_routed;
    // Line breaks written so far, to say in which line a character failed.
    std::size_t m_lineBreaksWritten = 0;
    bool m_codePageHinted = false;
    // The input being read, as messages name it.
    std::string m_inputName;
    cyrillic::LeftLetters m_leftLetters;
};

// Runs ConvertCommand with its defaults.
int runConvertCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                      std::ostream& err);
// The same on the process's standard streams, consoles among them.
int runConvertCommand(const std::vector<std::string>& args, StandardStreams& streams);

} // namespace velmora

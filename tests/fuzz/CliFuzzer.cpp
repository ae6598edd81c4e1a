// fuzz_cli: velmora-convert in-process on arbitrary bytes as standard input,
// with the built-in table. The first byte picks -s and -r and how many bytes
// the command reads at a time (small reads cross many chunk borders); the
// rest is the input. Every value of the built-in table is ASCII, so the bytes
// that are not valid UTF-8 must come out exactly as they went in, in order.
// The same bytes are read as Windows-1251 text too (-e windows-1251), which
// must give what their UTF-8 form gives.

#include "cli/ConvertCommand.h"
#include "core/TextConversion.h"
#include "core/table/MappingTable.h"
#include "core/text/CodePage.h"
#include "core/tolatin/CyrillicToLatin.h"
#include "tests/core/ReferenceEngine.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace velmora;
using velmora::fuzz::difference;
using velmora::fuzz::invalidBytes;

bool firstLineEndsInCrLf(std::string_view text) {
    const std::size_t lf = text.find('\n');
    return lf != std::string_view::npos && lf > 0 && text[lf - 1] == '\r';
}

std::string signature(std::string_view converted, std::string_view lineBreak) {
    std::string text;
    if (!converted.empty() && converted.back() != '\n') {
        text += lineBreak;
    }
    for (const std::string& line : signatureLines(true)) {
        text += line;
        text += lineBreak;
    }
    return text;
}

struct Run {
    int status = 0;
    std::string output;
    std::string errors;
};

Run runCommand(const std::vector<std::string>& args, const std::string& input,
               std::size_t chunkSize) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    ConvertCommand command(in, out, err);
    if (chunkSize != 0) {
        command.setChunkSize(chunkSize);
    }
    Run run;
    run.status = command.run(args);
    run.output = out.str();
    run.errors = err.str();
    return run;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const unsigned flags = data[0];
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool signatureOption = (flags & 1) != 0;
    const bool ready = (flags & 2) != 0;
    const std::size_t chunkSize = flags >> 2; // 0: the command's default
    const auto context = [&] {
        return "flags " + std::to_string(flags) + ", input " + fuzz::quoted(input);
    };

    std::vector<std::string> args;
    if (signatureOption) {
        args.emplace_back("-s");
    }
    if (ready) {
        args.emplace_back("-r");
    }
    const Run run = runCommand(args, input, chunkSize);
    const std::string& output = run.output;
    // A byte order mark of UTF-16 makes the input UTF-16, which has rules of
    // its own (an odd last byte or a lone surrogate is an error, and no code
    // page reads it): read in any pieces, it converts alike.
    if (input.starts_with("\xFF\xFE") || input.starts_with("\xFE\xFF")) {
        const Run byBytes = runCommand(args, input, 1);
        FUZZ_CHECK(byBytes.status == run.status && byBytes.output == output &&
                       byBytes.errors == run.errors,
                   context() + "\nUTF-16 read one byte at a time\n" +
                       difference(output, byBytes.output));
        return 0;
    }
    // What it may say: that the input looks like a code page, and which
    // Cyrillic letters it left.
    std::string_view errors = run.errors;
    for (const std::string_view note :
         {"velmora-convert: standard input: looks like Windows-1251 text, not UTF-8; to convert "
          "it, use -e windows-1251\n",
          "velmora-convert: standard input: looks like CP866 text, not UTF-8; to convert it, use "
          "-e cp866\n",
          "velmora-convert: standard input: looks like UTF-16 text without a byte order mark, ",
          "velmora-convert: Cyrillic letters left as they are: "}) {
        if (errors.starts_with(note)) {
            errors.remove_prefix(errors.find('\n') + 1);
        }
    }
    const bool quiet = errors.empty();
    FUZZ_CHECK(run.status == 0 && quiet, context() + "\nstatus " + std::to_string(run.status) +
                                             ", errors " + fuzz::quoted(run.errors));

    // One byte at a time puts a chunk border everywhere.
    if (chunkSize != 1) {
        const Run byBytes = runCommand(args, input, 1);
        FUZZ_CHECK(byBytes.status == 0 && byBytes.output == output,
                   context() + "\nread one byte at a time\n" + difference(output, byBytes.output));
    }

    // The same bytes as text in a code page (every byte a character, which a
    // table of short values converts straight from byte to byte): the
    // conversion of its UTF-8 form, in the code page, with the same letters
    // named on the same lines.
    for (const auto& [encoding, codePage] : {std::pair{"windows-1251", &CodePage::windows1251()},
                                             std::pair{"cp866", &CodePage::cp866()}}) {
        std::vector<std::string> pageArgs = args;
        pageArgs.insert(pageArgs.end(), {"-e", encoding});
        const Run inPage = runCommand(pageArgs, input, chunkSize);
        // Bytes 0x00 and 0x04 at every other place in its first bytes: UTF-16
        // without a mark, which a code page does not read.
        if (inPage.status == 1 &&
            inPage.errors.find("looks like UTF-16 text by its bytes 0x00 and 0x04") !=
                std::string::npos) {
            FUZZ_CHECK(input.find_first_of(std::string_view("\0\x04", 2)) != std::string::npos,
                       context() + "\n-e " + encoding + ": refused as UTF-16 without its bytes");
            continue;
        }
        Run asUtf8 = runCommand(args, codePage->toUtf8(input), chunkSize);
        // Its control characters 0x00 and 0x04 kept as they are may make its
        // UTF-8 form look like UTF-16 to the note, which the code page's
        // reading has no use for.
        const std::string_view utf16Note =
            "velmora-convert: standard input: looks like UTF-16 text without a byte order mark, ";
        if (asUtf8.errors.starts_with(utf16Note)) {
            asUtf8.errors.erase(0, asUtf8.errors.find('\n') + 1);
        }
        FUZZ_CHECK(inPage.status == 0 && asUtf8.status == 0 && inPage.errors == asUtf8.errors,
                   context() + "\n-e " + encoding + ": status " + std::to_string(inPage.status) +
                       ", errors " + fuzz::quoted(inPage.errors) + "\nas UTF-8: status " +
                       std::to_string(asUtf8.status) + ", errors " + fuzz::quoted(asUtf8.errors));
        const std::string pageExpected =
            codePage->fromUtf8(asUtf8.output).value_or("(not in the code page)");
        FUZZ_CHECK(inPage.output == pageExpected,
                   context() + "\n-e " + encoding + "\n" + difference(pageExpected, inPage.output));
    }

    const std::string inputInvalid = invalidBytes(input);
    if (ready) {
        // The ready text quotes the input and then its conversion.
        FUZZ_CHECK(invalidBytes(output) == inputInvalid + inputInvalid,
                   context() + "\ninvalid bytes\n" +
                       difference(inputInvalid + inputInvalid, invalidBytes(output)));
        FUZZ_CHECK(input.find('\r') != std::string::npos || output.find(input) != std::string::npos,
                   context() +
                       "\nthe ready text does not quote the input: " + fuzz::quoted(output));
        return 0;
    }

    FUZZ_CHECK(invalidBytes(output) == inputInvalid,
               context() + "\ninvalid bytes\n" + difference(inputInvalid, invalidBytes(output)));

    // Read whole or in pieces, the conversion is that of the literal algorithm
    // on the whole text.
    std::string expected = reference::convertEscaped(input, TMappingTable());
    if (signatureOption) {
        expected += signature(expected, firstLineEndsInCrLf(input) ? "\r\n" : "\n");
    }
    FUZZ_CHECK(output == expected, context() + "\n" + difference(expected, output));
    return 0;
}

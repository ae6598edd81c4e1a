// The options and operands of velmora-convert, parsed the way getopt_long
// does: short flags may be combined ("-sr", "-pFILE"), long options take
// "--name=value" or the next argument, and "--" ends the options.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class CodePage;

struct CommandLine {
    enum class Request { Convert, Help, Version };
    // The encoding of the input and of the output alike. Utf16 takes the
    // byte order of the input's byte order mark, little-endian without one.
    enum class Encoding { Utf8, Windows1251, Cp866, Utf16, Utf16Le, Utf16Be };

    Request request = Request::Convert;
    bool signature = false;
    bool ready = false;
    bool official = false;
    bool allCyrillic = false;
    // Latin text in, Cyrillic out (--to-cyrillic).
    bool toCyrillic = false;
    Encoding encoding = Encoding::Utf8;
    std::optional<std::string> profile;
    std::optional<std::string> writeProfile;
    // "-" stands for standard input; never empty for a conversion.
    std::vector<std::string> inputs;
    // Set when the arguments are wrong; then the rest means nothing.
    std::string usageError;

    // Help and version act where they stand, as with getopt: an error before
    // them wins, anything after them is not looked at.
    static CommandLine parse(const std::vector<std::string>& args);

    // The code page of an encoding; nullptr for UTF-8 and UTF-16.
    static const CodePage* codePageOf(Encoding encoding);
    // The name that -e takes for it.
    static std::string_view nameOf(Encoding encoding);
};

} // namespace velmora

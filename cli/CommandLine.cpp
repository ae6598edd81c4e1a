/*
 * Turns the program's arguments into a CommandLine in one pass from left to right. Each argument
 * is sorted into an operand, the end-of-options mark, a long option or a cluster of short ones;
 * the last two are looked up in a table that says whether an argument follows, and apply stores
 * the outcome in the result. A false from apply ends the pass at once, for help and version as
 * well as for a bad encoding name. Rules that span several options are checked only after the
 * pass, so the order in which the options were given does not matter to them.
 */
#include "cli/CommandLine.h"

#include "core/text/Ascii.h"
#include "core/text/CodePage.h"

#include <optional>
#include <string_view>

namespace velmora {

namespace {

// A new value needs a row in kOptionTable to be reachable and a case in apply to have an effect.
enum class Option {
    Profile,
    Signature,
    Ready,
    Official,
    AllCyrillic,
    Encoding,
    WriteProfile,
    ToCyrillic,
    Help,
    Version
};

// takesArgument settles how parse reads what follows the name; for a row with false, apply gets an
// empty argument.
struct OptionRow {
    char shortName; // '\0' for none
    std::string_view longName;
    bool takesArgument;
    Option option;
};

// Both lookups return the first match, so a name must not appear in two rows. The pointers they
// return stay good because the table lives as long as the program.
constexpr OptionRow kOptionTable[] = {
    {'p', "profile", true, Option::Profile},
    {'s', "signature", false, Option::Signature},
    {'r', "ready", false, Option::Ready},
    {'\0', "official", false, Option::Official},
    {'\0', "all-cyrillic", false, Option::AllCyrillic},
    {'e', "encoding", true, Option::Encoding},
    {'\0', "write-profile", true, Option::WriteProfile},
    {'h', "help", false, Option::Help},
    {'V', "version", false, Option::Version},
    {'\0', "to-cyrillic", false, Option::ToCyrillic},
};

const OptionRow* findShort(char name) {
    for (const auto& known : kOptionTable) {
        // The test for '\0' keeps rows without a short name from matching a NUL character inside
        // an argument.
        if (known.shortName != '\0' && known.shortName == name) {
            return &known;
        }
    }
    return nullptr;
}

// Matches the whole name only: "--prof" does not find "profile".
const OptionRow* findLong(std::string_view name) {
    for (const auto& known : kOptionTable) {
        if (known.longName == name) {
            return &known;
        }
    }
    return nullptr;
}

// The names that iconv and the web use for the encodings, in any case.
std::optional<CommandLine::Encoding> encodingNamed(std::string name) {
    ascii::lowerInPlace(name);
    if (name == "utf-8" || name == "utf8") {
        return CommandLine::Encoding::Utf8;
    }
    if (name == "windows-1251" || name == "cp1251") {
        return CommandLine::Encoding::Windows1251;
    }
    if (name == "cp866" || name == "ibm866") {
        return CommandLine::Encoding::Cp866;
    }
    if (name == "utf-16" || name == "utf16") {
        return CommandLine::Encoding::Utf16;
    }
    if (name == "utf-16le" || name == "utf16le") {
        return CommandLine::Encoding::Utf16Le;
    }
    if (name == "utf-16be" || name == "utf16be") {
        return CommandLine::Encoding::Utf16Be;
    }
    return std::nullopt;
}

// Returns false when parsing stops here (help or version, or a wrong
// argument, which sets usageError).
bool apply(CommandLine& result, Option option, std::string argument) {
    switch (option) {
    case Option::Profile:
        // A repeated option overwrites the earlier value, so the last -p counts, and likewise the
        // last -e.
        result.profile = std::move(argument);
        return true;
    case Option::Signature:
        result.signature = true;
        return true;
    case Option::Ready:
        result.ready = true;
        return true;
    case Option::Official:
        result.official = true;
        return true;
    case Option::AllCyrillic:
        result.allCyrillic = true;
        return true;
    case Option::Encoding:
        // encodingNamed lowers its own copy, so the message below still shows the name as the user
        // typed it.
        if (const auto encoding = encodingNamed(argument)) {
            result.encoding = *encoding;
            return true;
        }
        result.usageError = "unknown encoding '" + argument +
                            "' (known: utf-8, windows-1251 or cp1251, cp866 or ibm866, "
                            "utf-16, utf-16le, utf-16be)";
        return false;
    case Option::WriteProfile:
        result.writeProfile = std::move(argument);
        return true;
    case Option::ToCyrillic:
        result.toCyrillic = true;
        return true;
    case Option::Help:
        // parse returns straight away, so the checks across options and the default input are
        // skipped: "--to-cyrillic -s -h" gives help, not an error.
        result.request = CommandLine::Request::Help;
        return false;
    case Option::Version:
        result.request = CommandLine::Request::Version;
        return false;
    }
    return true;
}

} // namespace

const CodePage* CommandLine::codePageOf(Encoding encoding) {
    switch (encoding) {
    case Encoding::Windows1251:
        return &CodePage::windows1251();
    case Encoding::Cp866:
        return &CodePage::cp866();
    case Encoding::Utf8:
    case Encoding::Utf16:
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
        break;
    }
    return nullptr;
}

// Each name returned here is one that encodingNamed accepts, so the two must change together.
std::string_view CommandLine::nameOf(Encoding encoding) {
    switch (encoding) {
    case Encoding::Windows1251:
        return "windows-1251";
    case Encoding::Cp866:
        return "cp866";
    case Encoding::Utf16:
        return "utf-16";
    case Encoding::Utf16Le:
        return "utf-16le";
    case Encoding::Utf16Be:
        return "utf-16be";
    case Encoding::Utf8:
        break;
    }
    return "utf-8";
}

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine result;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // An empty argument is an operand too, and the size test runs before arg[0] is read.
        // Operands and options may be mixed: in "a.txt -s", -s still counts as an option.
        if (optionsEnded || arg == "-" || arg.size() < 2 || arg[0] != '-') {
            result.inputs.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg.starts_with("--")) {
            const std::string_view body = arg.substr(2);
            // Splits at the first '=' only: "--profile=a=b" gives the name "profile" and the
            // argument "a=b". Without one, equals is npos and the name is the whole body.
            const std::size_t equals = body.find('=');
            const std::string_view name = body.substr(0, equals);
            const OptionRow* known = findLong(name);
            if (known == nullptr) {
                result.usageError = "unrecognized option '--" + std::string(name) + "'";
                return result;
            }
            std::string argument;
            if (equals != std::string_view::npos) {
                if (!known->takesArgument) {
                    result.usageError =
                        "option '--" + std::string(name) + "' doesn't allow an argument";
                    return result;
                }
                // May be empty: "--profile=" sets an empty profile and does not take the next
                // argument.
                argument = body.substr(equals + 1);
            } else if (known->takesArgument) {
                if (i + 1 == args.size()) {
                    result.usageError = "option '--" + std::string(name) + "' requires an argument";
                    return result;
                }
                // Taken whatever it looks like, even "--" or "-s"; moving i on keeps the loop from
                // reading it again as an option.
                argument = args[++i];
            }
            if (!apply(result, known->option, std::move(argument))) {
                return result;
            }
            continue;
        }
        // A cluster of short flags; one that takes an argument swallows the
        // rest of the cluster, or else the next argument.
        for (std::size_t k = 1; k < arg.size(); ++k) {
            const OptionRow* known = findShort(arg[k]);
            if (known == nullptr) {
                result.usageError = std::string("invalid option -- '") + arg[k] + "'";
                return result;
            }
            // A fresh string for each flag, since the last one was moved from.
            std::string argument;
            if (known->takesArgument) {
                if (k + 1 < arg.size()) {
                    // For "-spFILE", s is applied at k = 1, then p at k = 2 takes "FILE".
                    argument = arg.substr(k + 1);
                } else if (i + 1 < args.size()) {
                    argument = args[++i];
                } else {
                    result.usageError =
                        std::string("option requires an argument -- '") + arg[k] + "'";
                    return result;
                }
                // Ends the cluster, whose remaining characters, if there were some, have just been
                // used as the argument.
                k = arg.size();
            }
            if (!apply(result, known->option, std::move(argument))) {
                return result;
            }
        }
    }
    if (result.writeProfile && !result.inputs.empty()) {
        result.usageError = "--write-profile takes no input files";
        return result;
    }
    // The signature, the ready text, the Act's rules and the other Cyrillic
    // letters belong to the Cyrillic-to-Latin direction.
    if (result.toCyrillic && (result.signature || result.ready || result.official ||
                              result.allCyrillic || result.writeProfile)) {
        result.usageError = "--to-cyrillic cannot be combined with -s, -r, --official, "
                            "--all-cyrillic or --write-profile";
        return result;
    }
    // Must come after the --write-profile check, which would otherwise take this default for a
    // file the user named.
    if (result.inputs.empty()) {
        result.inputs.emplace_back("-");
    }
    return result;
}

} // namespace velmora

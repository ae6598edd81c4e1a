/*
 * Checks what CommandLine::parse makes of an argument list, with one table of lists it accepts and
 * one of lists it refuses. An accepted parse is folded by summary into a single string, so each
 * row states the whole result and an option set by mistake shows up as an extra word. A refused
 * one is compared by the exact wording of usageError.
 */
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using Strings = std::vector<std::string>;
using Request = CommandLine::Request;

// The parse in one line, e.g. "convert -s -r p=my.ini w=out.ini [a -]".
std::string summary(const CommandLine& parsed) {
    // Whatever is neither Help nor Version reads as "convert".
    std::string text = parsed.request == Request::Help      ? "help"
                       : parsed.request == Request::Version ? "version"
                                                            : "convert";
    // The options are written in this fixed order, not in the order given: {"--official", "-s"}
    // reads "convert -s --official [-]".
    text += parsed.signature ? " -s" : "";
    text += parsed.ready ? " -r" : "";
    text += parsed.official ? " --official" : "";
    text += parsed.allCyrillic ? " --all-cyrillic" : "";
    // UTF-8 leaves no trace, so "-ecp1251 -e UTF-8" ends as plain "convert [-]". Other encodings
    // appear by the name nameOf gives, so CP1251 and windows-1251 read the same.
    if (parsed.encoding != CommandLine::Encoding::Utf8) {
        text += " -e" + std::string(CommandLine::nameOf(parsed.encoding));
    }
    // Tested before it is dereferenced. A profile given as an empty name would still show, as "
    // p=".
    text += parsed.profile ? " p=" + *parsed.profile : "";
    text += parsed.writeProfile ? " w=" + *parsed.writeProfile : "";
    text += " [";
    // The brackets stand even around nothing, which tells "help []" from a conversion, where a
    // lone "-" is filled in when no file is named.
    for (std::size_t i = 0; i < parsed.inputs.size(); ++i) {
        text += (i > 0 ? " " : "") + parsed.inputs[i];
    }
    return text + "]";
}

// Some rows settle what could be read two ways. "--profile -s" takes "-s" as the file name, since
// an argument that is due is not looked at as an option. After "--" even "--help" is an operand.
// "--help" ends the parse, so "--nonsense" behind it is not reported, while a "-s" before it is
// kept.
TEST(CommandLine, ParsesOptionsAndOperands) {
    const struct {
        const char* name;
        Strings args;
        const char* expected;
    } cases[] = {
        {"nothing reads standard input", {}, "convert [-]"},
        {"files in order", {"a", "-", "b"}, "convert [a - b]"},
        {"short flags apart", {"-s", "-r", "x"}, "convert -s -r [x]"},
        {"short flags combined", {"-sr"}, "convert -s -r [-]"},
        {"long flags", {"--signature", "--ready"}, "convert -s -r [-]"},
        {"profile as next argument", {"-p", "my.ini"}, "convert p=my.ini [-]"},
        {"profile attached", {"-pmy.ini"}, "convert p=my.ini [-]"},
        {"profile after a flag", {"-sp", "my.ini", "in"}, "convert -s p=my.ini [in]"},
        {"long profile with =", {"--profile=my.ini"}, "convert p=my.ini [-]"},
        {"long profile apart", {"--profile", "-s"}, "convert p=-s [-]"},
        {"last profile wins", {"-p", "a.ini", "-p", "b.ini"}, "convert p=b.ini [-]"},
        {"write profile", {"--write-profile", "out.ini"}, "convert w=out.ini [-]"},
        {"write profile with =",
         {"-p", "a.ini", "--write-profile=out.ini"},
         "convert p=a.ini w=out.ini [-]"},
        {"official rules", {"--official", "-s"}, "convert -s --official [-]"},
        {"other Cyrillic letters", {"--all-cyrillic"}, "convert --all-cyrillic [-]"},
        {"encoding windows-1251", {"-e", "windows-1251"}, "convert -ewindows-1251 [-]"},
        {"encoding by its other name, any case",
         {"--encoding=CP1251"},
         "convert -ewindows-1251 [-]"},
        {"encoding attached, then back to UTF-8", {"-ecp1251", "-e", "UTF-8"}, "convert [-]"},
        {"encoding utf8", {"--encoding", "utf8"}, "convert [-]"},
        {"encoding utf-16", {"-e", "UTF-16"}, "convert -eutf-16 [-]"},
        {"encoding utf16le", {"-eutf16le"}, "convert -eutf-16le [-]"},
        {"encoding utf-16be", {"--encoding=utf-16be"}, "convert -eutf-16be [-]"},
        {"encoding cp866, the console's", {"-e", "cp866"}, "convert -ecp866 [-]"},
        {"encoding cp866 by its other name", {"--encoding=IBM866", "-s"}, "convert -s -ecp866 [-]"},
        {"options end at --", {"--", "-s", "--help"}, "convert [-s --help]"},
        {"help stops parsing", {"--help", "--nonsense"}, "help []"},
        {"short help", {"-s", "-h"}, "help -s []"},
        {"version", {"-V"}, "version []"},
        {"long version", {"--version", "x"}, "version []"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine parsed = CommandLine::parse(c.args);
        // summary leaves usageError out, so it is checked on its own; otherwise a refused list
        // could pass on the strength of its other fields.
        EXPECT_EQ(parsed.usageError, "");
        EXPECT_EQ(summary(parsed), c.expected);
    }
}

// The arguments are judged from left to right: "--bad --help" reports the error because it comes
// before the help, and so does the unknown encoding ahead of "--help". In the cluster "-sq" the s
// is accepted and only q is named. An option missing its argument is worded differently in its
// short and long form.
TEST(CommandLine, ReportsUsageErrors) {
    const struct {
        const char* name;
        Strings args;
        const char* error;
    } cases[] = {
        {"unknown long option", {"--frobnicate"}, "unrecognized option '--frobnicate'"},
        {"unknown short option", {"-x"}, "invalid option -- 'x'"},
        {"unknown in a cluster", {"-sq"}, "invalid option -- 'q'"},
        {"short option without its argument", {"-p"}, "option requires an argument -- 'p'"},
        {"long option without its argument",
         {"in.txt", "--profile"},
         "option '--profile' requires an argument"},
        {"write profile without its argument",
         {"--write-profile"},
         "option '--write-profile' requires an argument"},
        {"flag given an argument", {"--ready=yes"}, "option '--ready' doesn't allow an argument"},
        {"official given an argument",
         {"--official=yes"},
         "option '--official' doesn't allow an argument"},
        {"error before help wins", {"--bad", "--help"}, "unrecognized option '--bad'"},
        {"unknown encoding",
         {"-e", "latin1", "--help"},
         "unknown encoding 'latin1' (known: utf-8, windows-1251 or cp1251, cp866 or ibm866, "
         "utf-16, utf-16le, utf-16be)"},
        {"write profile with input files",
         {"--write-profile", "out.ini", "in.txt"},
         "--write-profile takes no input files"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the message is compared; what the other fields hold after an error is left open.
        EXPECT_EQ(CommandLine::parse(c.args).usageError, c.error);
    }
}

} // namespace
} // namespace velmora

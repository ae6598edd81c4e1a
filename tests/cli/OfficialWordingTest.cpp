// The official rules are worded once, in core/tolatin/CyrillicToLatin.h, and cited by their
// examples (core/table/OfficialExamples.h) in --help and the manual page: the
// examples must be what the engine does, and both texts must cite each.
#include "cli/ConvertCommand.h"
#include "core/table/OfficialExamples.h"
#include "core/tolatin/CyrillicToLatin.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

namespace velmora {
namespace {

std::string helpText() {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    runConvertCommand({"--help"}, in, out, err);
    return out.str();
}

// The manual page's text with its quotes and hyphens as a reader sees them,
// lines joined.
std::string manualPageText() {
    std::ifstream file(VELMORA_SOURCE_DIR "/resources/velmora-convert.1.in", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(text.empty());
    const std::pair<std::string_view, std::string_view> escapes[] = {
        {"\\(lq", "“"}, {"\\(rq", "”"}, {"\\-", "-"}, {"\n", " "}};
    for (const auto& [escape, plain] : escapes) {
        for (std::size_t at = text.find(escape); at != std::string::npos;
             at = text.find(escape, at + plain.size())) {
            text.replace(at, escape.size(), plain);
        }
    }
    return text;
}

TEST(OfficialWording, ExamplesAreWhatTheEngineDoesAndTheTextsCiteThem) {
    const std::string help = helpText();
    const std::string manual = manualPageText();
    const TMappingTable defaults;
    for (const OfficialExample& example : kOfficialExamples) {
        const std::string cyrillic(example.cyrillic);
        SCOPED_TRACE(cyrillic);
        EXPECT_EQ(CyrillicToLatin(defaults, Rules::Official).convert(cyrillic), example.official);
        EXPECT_EQ(CyrillicToLatin(defaults, Rules::Table).convert(cyrillic), example.table);
        const std::string cited = cyrillic + " -> " + std::string(example.official);
        EXPECT_NE(help.find(cited), std::string::npos) << "--help lacks " << cited;
        const std::string described =
            "“" + cyrillic + "” becomes “" + std::string(example.official) + "”";
        EXPECT_NE(manual.find(described), std::string::npos)
            << "the manual page lacks " << described;
    }
}

} // namespace
} // namespace velmora

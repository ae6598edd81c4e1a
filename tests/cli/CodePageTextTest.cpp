#include "cli/CodePageText.h"

#include "core/text/CodePage.h"

#include <gtest/gtest.h>
#include <string>

namespace velmora {
namespace {

// What the sniffer tells of a text is the same however the text is cut into
// pieces, a character of UTF-8 cut between two of them included.
TEST(CodePageSniffer, TellsTheSameWhereverPiecesEnd) {
    const CodePage& windows1251 = CodePage::windows1251();
    const CodePage& cp866 = CodePage::cp866();
    const struct {
        const char* name;
        std::string text;
        const CodePage* guess;
    } cases[] = {
        {"Windows-1251", windows1251.fromUtf8("Писмо до мама\r\n").value(), &windows1251},
        {"CP866, whose \"смо\" is well-formed UTF-8 too",
         cp866.fromUtf8("Писмо до мама\r\n").value(), &cp866},
        {"UTF-8 Bulgarian", "Писмо до мама\r\n", nullptr},
        {"UTF-8 of three and four bytes", "中文字 😀😀 ابجد", nullptr},
        {"UTF-8 with broken pieces", "Жаба \xD0\xD0 Жаба \xE4\xB8", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t piece = 1; piece <= c.text.size(); ++piece) {
            SCOPED_TRACE(piece);
            CodePageSniffer sniffer;
            for (std::size_t at = 0; at < c.text.size(); at += piece) {
                sniffer.feed(std::string_view(c.text).substr(at, piece));
            }
            EXPECT_EQ(sniffer.guess(), c.guess);
        }
    }
}

} // namespace
} // namespace velmora

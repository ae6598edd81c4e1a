#include "cli/CodePageText.h"

#include "core/text/CodePage.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace velmora {
namespace {

// What the sniffer tells of a text is the same however the text is cut into
// pieces, a character of UTF-8 cut between two of them included.
TEST(CodePageSniffer, TellsTheSameWhereverPiecesEnd) {
    const CodePage& windows1251 = CodePage::windows1251();
    const CodePage& cp866 = CodePage::cp866();
    // "Писмо до мама\r\n" in UTF-16LE and UTF-16BE, whose bytes 0x04 and
    // 0x3F..0x4F alone would look like nothing, and the mark FF FE like a
    // Windows-1251 word.
    const std::string utf16le("\xFF\xFE\x1F\x04\x38\x04\x41\x04\x3C\x04\x3E\x04\x20\x00"
                              "\x34\x04\x3E\x04\x20\x00\x3C\x04\x30\x04\x3C\x04\x30\x04"
                              "\x0D\x00\x0A\x00",
                              32);
    std::string utf16be;
    for (std::size_t i = 2; i < utf16le.size(); i += 2) {
        utf16be += {utf16le[i + 1], utf16le[i]};
    }
    const struct {
        const char* name;
        std::string text;
        const CodePage* guess;
        std::optional<ByteOrder> utf16 = std::nullopt;
    } cases[] = {
        {"Windows-1251", windows1251.fromUtf8("Писмо до мама\r\n").value(), &windows1251},
        {"CP866, whose \"смо\" is well-formed UTF-8 too",
         cp866.fromUtf8("Писмо до мама\r\n").value(), &cp866},
        {"UTF-8 Bulgarian", "Писмо до мама\r\n", nullptr},
        {"UTF-8 of three and four bytes", "中文字 😀😀 ابجد", nullptr},
        {"UTF-8 with broken pieces", "Жаба \xD0\xD0 Жаба \xE4\xB8", nullptr},
        {"UTF-16LE with its mark", utf16le, nullptr, ByteOrder::Little},
        {"UTF-16BE without a mark", utf16be, nullptr, ByteOrder::Big},
        {"zero bytes at both parities are no UTF-16", std::string("\xC6\xE0\0\0\xE1\xE0\0\0", 8),
         &windows1251},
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
            EXPECT_EQ(sniffer.utf16Guess(), c.utf16);
        }
    }
}

} // namespace
} // namespace velmora

/*
 * Checks the exact text that appendReadyBlock leaves behind. Each case starts from text already
 * gathered and appends one input with its ready-made output. The whole result is compared, so a
 * lost or extra line break anywhere fails the case.
 */
#include "core/ReadyText.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Items 1 to 6 of the block, one per line; the input follows as item 7.
const std::string kHeading = "Ako ne chetete kirilica po-dolu e teksta na latinica\n"
                             "\n"
                             "---\n"
                             "KIRILICA\n"
                             "---\n"
                             "\n";
const std::string kSecondHeading = "\n"
                                   "---\n"
                                   "LATINICA\n"
                                   "---\n"
                                   "\n";

TEST(ReadyText, AppendsOneBlockOfFourteenItems) {
    struct Case {
        const char* name;
        std::string accumulated;
        std::string input;
        std::string output;
        std::string expected;
    };
    const std::string output = "Zhaba\nda\n\n\nконвертирано с\nVelmora\n";
    const std::string emptyOutput = "\n\nконвертирано с\nVelmora\n";
    // Items 8 to 12 are the second heading and item 13 is the output, whose own final line break
    // and the item's leave one empty line; the empty item 14 adds another.
    const std::string block = kHeading + "Жаба\nда\n" + kSecondHeading + output + "\n\n";
    const Case cases[] = {
        {"first block", "", "Жаба\nда", output, block},
        {"an input that ends in a line break is followed by an empty line", "", "Жаба\nда\n",
         output, kHeading + "Жаба\nда\n\n" + kSecondHeading + output + "\n\n"},
        {"empty input: item 7 is one empty line", "", "", emptyOutput,
         kHeading + "\n" + kSecondHeading + emptyOutput + "\n\n"},
        {"a second block goes under the first", block, "Жаба\nда", output, block + block},
        // The box's rule: the first item goes on a line of its own, and the
        // empty item after it only ends that line.
        {"under text the user left without a final line break", "бележка", "Жаба\nда", output,
         "бележка\nAko ne chetete kirilica po-dolu e teksta na latinica\n" +
             kHeading.substr(kHeading.find("---")) + "Жаба\nда\n" + kSecondHeading + output +
             "\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The call appends in place, so each case works on its own copy.
        std::string text = c.accumulated;
        velmora::appendReadyBlock(text, c.input, c.output);
        EXPECT_EQ(text, c.expected);
    }
}

} // namespace

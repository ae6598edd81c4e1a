/*
 * Checks the two forms of a text, one string and a list of lines, and that appending means the
 * same in both. Splitting forgets whether the last line was ended, since text() ends every line:
 * "a" comes back as "a\n". appendLine on a string does keep that difference, so the two are
 * compared only from strings that text() wrote.
 */
#include "core/text/TextLines.h"

#include "tests/core/LineModel.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using velmora::testing::TextLines;
using Lines = std::vector<std::string>;

namespace {

TEST(TextLines, SplitsATextAndWritesItBack) {
    struct Case {
        const char* name;
        std::string text;
        Lines lines;
        std::string written; // text() of those lines
    };
    // No lines and one empty line are different lists: "" splits into {} and "\n" into {""}, and
    // each is written back as it was.
    const Case cases[] = {
        {"empty", "", {}, ""},
        {"one line", "a", {"a"}, "a\n"},
        {"a final line break starts no line", "a\n", {"a"}, "a\n"},
        {"two lines", "a\nb", {"a", "b"}, "a\nb\n"},
        {"two lines, final break", "a\nb\n", {"a", "b"}, "a\nb\n"},
        {"an empty last line", "a\n\n", {"a", ""}, "a\n\n"},
        {"only a line break", "\n", {""}, "\n"},
        {"empty lines", "\n\n", {"", ""}, "\n\n"},
        {"a carriage return stays in its line", "a\r\nb\r\n", {"a\r", "b\r"}, "a\r\nb\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TextLines lines = TextLines::fromText(c.text);
        EXPECT_EQ(lines.lines(), c.lines);
        EXPECT_EQ(lines.count(), c.lines.size());
        EXPECT_EQ(lines.text(), c.written);
    }
}

TEST(TextLines, AppendLineOnAWholeText) {
    struct Case {
        const char* name;
        std::string text;
        std::string line;
        std::string expected;
    };
    // Where the text is empty or ends in a break, the line is added with a break after it; where
    // its last line is open, the break goes before the line and none after. So "x\n" and "a" give
    // "x\na\n", but "x" and "a" give "x\na".
    const Case cases[] = {
        {"to an empty text", "", "a", "a\n"},
        {"after a line break", "x\n", "a", "x\na\n"},
        {"without a final line break", "x", "a", "x\na"},
        {"an empty line", "", "", "\n"},
        {"an empty line after text", "x", "", "x\n"},
        {"several lines", "", "a\nb", "a\nb\n"},
        {"a text that ends in a line break", "", "a\n", "a\n\n"},
        {"the same without a final break before", "x", "a\n", "x\na\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        velmora::appendLine(text, c.line);
        EXPECT_EQ(text, c.expected);
    }
}

// The line list's append is the box's rule seen through the line model.
TEST(TextLines, AppendLineAgreesWithTheBoxRule) {
    const Lines starts[] = {{}, {"x"}, {"x", ""}, {""}};
    const char* appended[] = {"", "a", "a\nb", "a\n", "\n", "a\n\n"};
    for (const auto& start : starts) {
        for (const char* line : appended) {
            SCOPED_TRACE(TextLines(start).text() + " + " + line);
            TextLines lines(start);
            // Taken before the append, so that both sides start from the same content. Breaks
            // inside the appended string make further lines: "a\n" after {"x"} gives "x\na\n\n",
            // which is {"x", "a", ""}.
            std::string text = lines.text();
            lines.appendLine(line);
            velmora::appendLine(text, line);
            EXPECT_EQ(lines.lines(), TextLines::fromText(text).lines());
            EXPECT_EQ(lines.text(), text);
        }
    }
}

TEST(TextLines, SetLine) {
    TextLines lines = TextLines::fromText("a\nb\n");
    lines.setLine(1, "c");
    EXPECT_EQ(lines.text(), "a\nc\n");
    // Lines count from 0, so 2 is one past the last of the two lines: setLine throws there and
    // does not add a line.
    EXPECT_THROW(lines.setLine(2, "d"), std::out_of_range);
}

} // namespace

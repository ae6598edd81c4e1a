#include "platform/TextBox.h"

#include "tests/platform/QStringPrinter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>
#include <stdexcept>

namespace velmora::platform {
namespace {

QStringList linesOf(const TextBox& box) {
    QStringList lines;
    for (int i = 0; i < box.lineCount(); ++i) {
        lines << box.line(i);
    }
    return lines;
}

TEST(TextBox, LinesFollowTheLineModel) {
    struct Case {
        const char* name;
        QString text;
        QStringList lines;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"one line", "a", {"a"}},
        {"final line break starts no line", "a\n", {"a"}},
        {"two lines", "a\nb", {"a", "b"}},
        {"empty line before the final break", "a\n\n", {"a", ""}},
        {"only a line break", "\n", {""}},
        {"Cyrillic", "Жаба\nщастие", {"Жаба", "щастие"}},
    };
    TextBox box;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.setText(c.text);
        EXPECT_EQ(box.text(), c.text);
        EXPECT_EQ(linesOf(box), c.lines);
        EXPECT_EQ(box.hasOpenLastLine(), !c.text.isEmpty() && !c.text.endsWith(u'\n'));
    }
}

TEST(TextBox, AppendLineKeepsTextsThatEndALineEndingInOne) {
    struct Case {
        const char* name;
        QString text;
        QString line;
        QString expected;
    };
    const Case cases[] = {
        {"into an empty box", "", "x", "x\n"},
        {"after a final line break", "a\n", "x", "a\nx\n"},
        {"after an open last line", "a", "x", "a\nx"},
        {"several lines at once", "", "x\ny", "x\ny\n"},
        {"an empty line after an open one", "a", "", "a\n"},
        {"an empty line into an empty box", "", "", "\n"},
    };
    TextBox box;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.setText(c.text);
        box.appendLine(c.line);
        EXPECT_EQ(box.text(), c.expected);
    }
}

TEST(TextBox, SetLineReplacesOneLineAndRejectsOthers) {
    TextBox box;
    box.setText(QStringLiteral("one\ntwo\nthree\n"));
    box.setLine(1, QStringLiteral("2"));
    EXPECT_EQ(box.text(), "one\n2\nthree\n");
    EXPECT_THROW(box.setLine(3, QStringLiteral("x")), std::out_of_range);
    EXPECT_THROW((void)box.line(-1), std::out_of_range);
    EXPECT_EQ(box.text(), "one\n2\nthree\n");
}

TEST(TextBox, AssignLinesEndsEveryLineWithABreak) {
    TextBox source;
    TextBox target;
    source.setText(QStringLiteral("a\nb"));
    target.setText(QStringLiteral("old"));
    target.assignLines(source);
    EXPECT_EQ(target.text(), "a\nb\n");
}

TEST(TextBox, TextAndClipboardKeepEveryCharacter) {
    // No-break space, line separator and a character outside the BMP: Qt's
    // plain-text conversions would turn the first two into other characters.
    const QString text = QStringLiteral("a\u00A0b\u2028c \U0001F600\nд");
    TextBox box;
    box.setText(text);
    EXPECT_EQ(box.text(), text);
    box.selectAllText();
    box.copySelection();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
}

TEST(TextBox, InsertAtEndIsOneUndoableEdit) {
    TextBox box;
    box.setText(QStringLiteral("typed"));
    box.insertAtEnd(QStringLiteral("\nadded\nlines\n"));
    EXPECT_EQ(box.text(), "typed\nadded\nlines\n");
    box.undo();
    EXPECT_EQ(box.text(), "typed");
}

TEST(TextBox, KeyDownHandlerConsumesOrPassesKeys) {
    TextBox box;
    box.setText(QString());
    int seen = 0;
    box.setKeyDownHandler([&](QKeyEvent& key) {
        ++seen;
        return key.key() == Qt::Key_X;
    });
    QTest::keyClicks(&box, QStringLiteral("axb"));
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(box.text(), "ab");
}

TEST(TextBox, ReadOnlyTextTakesNoTypingButCopies) {
    TextBox box;
    box.setText(QStringLiteral("fixed"));
    box.setReadOnlyText(true);
    QTest::keyClicks(&box, QStringLiteral("xyz"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), "fixed");
    QTest::keyClick(&box, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "fixed");
}

} // namespace
} // namespace velmora::platform

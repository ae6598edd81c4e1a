/*
 * Checks the text box that the windows use: how its text divides into lines, how it is read out as
 * UTF-8 in pieces and written back, and what undo, the keyboard and the clipboard do with it.
 * Single lines are reached through the helpers of TextBoxLines.h, which build on the document's
 * blocks and hasOpenLastLine. Tests with a table of cases keep one box for all of them, so each
 * setText must also clear away what the case before left.
 */
#include "platform/TextBox.h"

#include "core/kernels/Scans.h"
#include "core/text/Utf8.h"
#include "tests/platform/QStringPrinter.h"
#include "tests/platform/TextBoxLines.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTextCursor>
#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace velmora::platform {
namespace {

// Collects the lines by the model, not the document's blocks: "a\n" has two blocks but gives one
// line, and an empty box has one block but gives none.
QStringList linesOf(const TextBox& box) {
    QStringList lines;
    for (int i = 0; i < test::lineCount(box); ++i) {
        lines << test::line(box, i);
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
        // The last line is open when text stands after the last line break: "a\nb" has an open
        // line, while "a\n" and the empty text have none.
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
    // The break goes before the new text if the last line is open, and after it otherwise. So "a"
    // becomes "a\nx", still open, while "a\n" becomes "a\nx\n". An empty line added to "a" only
    // closes it.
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
        test::appendLine(box, c.line);
        EXPECT_EQ(box.text(), c.expected);
    }
}

TEST(TextBox, SetLineReplacesOneLineAndRejectsOthers) {
    TextBox box;
    box.setText(QStringLiteral("one\ntwo\nthree\n"));
    // Only the characters of the line are replaced; its line break stays, so the lines around it
    // keep their places.
    test::setLine(box, 1, QStringLiteral("2"));
    EXPECT_EQ(box.text(), "one\n2\nthree\n");
    EXPECT_THROW(test::setLine(box, 3, QStringLiteral("x")), std::out_of_range);
    EXPECT_THROW((void)test::line(box, -1), std::out_of_range);
    EXPECT_EQ(box.text(), "one\n2\nthree\n");
}

TEST(TextBox, AssignLinesEndsEveryLineWithABreak) {
    TextBox source;
    TextBox target;
    source.setText(QStringLiteral("a\nb"));
    target.setText(QStringLiteral("old"));
    // The open line "b" gains a break on the way, and nothing of "old" stays.
    test::assignLines(target, source);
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

TEST(TextBox, ReadLinesUtf8GivesEveryLineWithALineBreakInPiecesOfWholeLines) {
    struct Case {
        const char* name;
        QString text;
        std::string expected;
    };
    // An open last line gains a break, a closed one gains no second, and an empty text gives
    // nothing at all. The characters a, Ж, € and the emoji take 1, 2, 3 and 4 bytes. Half a
    // surrogate pair has no UTF-8 form and is read as U+FFFD, the bytes EF BF BD; it is built from
    // QChar because a literal cannot name it.
    const Case cases[] = {
        {"empty", "", ""},
        {"only a line break", "\n", "\n"},
        {"open last line", "a\nb", "a\nb\n"},
        {"final line break", "a\n", "a\n"},
        {"empty lines", "\n\na\n\n", "\n\na\n\n"},
        {"one to four bytes", QStringLiteral("aЖ€\U0001F600"),
         "a\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80\n"},
        {"lone surrogates", QString(QChar(0xD800)) + u'x' + QChar(0xDC00),
         "\xEF\xBF\xBDx\xEF\xBF\xBD\n"},
    };
    TextBox box;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.setText(c.text);
        std::string read;
        box.readLinesUtf8([&](std::string_view piece) { read += piece; });
        EXPECT_EQ(read, c.expected);
    }
}

TEST(TextBox, LargeTextIsReadInPiecesEndingInLineBreaks) {
    QString text;
    for (int i = 0; i < 20000; ++i) {
        text += QStringLiteral("ред %1 от текста\n").arg(i);
    }
    text += QString(100000, QChar(u'ж')); // one line longer than a piece
    TextBox box;
    box.setText(text);
    std::string read;
    int pieces = 0;
    box.readLinesUtf8([&](std::string_view piece) {
        ++pieces;
        // A piece must not be empty, since back() needs a last character. The long line has no
        // break inside it, so it has to come whole, however large its piece becomes.
        EXPECT_EQ(piece.back(), '\n');
        read += piece;
    });
    EXPECT_GT(pieces, 1);
    EXPECT_EQ(read, (text + u'\n').toStdString());
}

// The main window reads in pieces of a size it chooses, so that a line of
// any length costs no more: a piece never passes that size by more than its
// line break, nor parts a character, even the two halves of a surrogate pair.
TEST(TextBox, ReadUtf8GivesPiecesOfAtMostTheSizeAskedForCutBetweenCharacters) {
    QString text;
    for (int i = 0; i < 3000; ++i) {
        text += QStringLiteral("ред %1 от текста 😀€\n").arg(i);
    }
    text += QStringLiteral("😀ж€a").repeated(20000); // one line of 180,000 bytes
    TextBox box;
    box.setText(text);
    const std::string expected = (text + u'\n').toStdString();
    // The smallest sizes hardly hold one character and force cuts at awkward places. In 😀ж€a the €
    // takes bytes 7 to 9, so a piece of size 7 starting at the emoji has to end before it, after 6
    // bytes.
    for (const std::size_t pieceSize : {6, 7, 8, 100, 512, 64 * 1024}) {
        SCOPED_TRACE(pieceSize);
        std::string read;
        std::size_t largest = 0;
        box.readUtf8(pieceSize, [&](std::string_view piece) {
            largest = std::max(largest, piece.size());
            // This finds a character cut between its bytes. A surrogate pair cut in two would come
            // out as replacement characters, which are valid UTF-8, and only the comparison with
            // the whole text finds that.
            EXPECT_EQ(velmora::utf8::validPrefixLength(piece), piece.size());
            read += piece;
        });
        // The one byte more is for the line break that ends a line.
        EXPECT_LE(largest, pieceSize + 1);
        EXPECT_EQ(read, expected);
    }
}

TEST(TextBox, WriterReplacesTheTextLeavingNothingToUndo) {
    TextBox box;
    box.setText(QString());
    // Typing gives the box something to undo; without it, the check after the writer would prove
    // nothing.
    QTest::keyClicks(&box, QStringLiteral("typed"));
    ASSERT_TRUE(box.document()->isUndoAvailable());
    {
        // The writer lives only in this block, so the checks below see the box after its
        // destructor has run. The text may come in any number of pieces, empty ones included.
        TextBox::Writer writer(box);
        writer.appendUtf8("first\xD0\xB6\n");
        writer.appendUtf8("");
        writer.appendUtf8("second");
    }
    EXPECT_EQ(box.text(), QStringLiteral("firstж\nsecond"));
    // The old edits are gone, but undo itself must be switched on again, or the typing below could
    // not be taken back.
    EXPECT_FALSE(box.document()->isUndoAvailable());
    EXPECT_TRUE(box.document()->isUndoRedoEnabled());
    // The cursor is at the start, not after the last piece, which is why the x typed next lands
    // before "first".
    EXPECT_EQ(box.textCursor().position(), 0);
    // Typing goes on as usual afterwards.
    QTest::keyClicks(&box, QStringLiteral("x"));
    EXPECT_EQ(box.text(), QStringLiteral("xfirstж\nsecond"));
    box.undo();
    EXPECT_EQ(box.text(), QStringLiteral("firstж\nsecond"));
}

TEST(TextBox, InsertAtEndIsOneUndoableEdit) {
    TextBox box;
    box.setText(QStringLiteral("typed"));
    box.insertAtEnd(QStringLiteral("\nadded\nlines\n"));
    EXPECT_EQ(box.text(), "typed\nadded\nlines\n");
    // A single undo takes back all the added lines together and leaves the text that was there
    // before.
    box.undo();
    EXPECT_EQ(box.text(), "typed");
}

TEST(TextBox, KeyDownHandlerConsumesOrPassesKeys) {
    TextBox box;
    box.setText(QString());
    int seen = 0;
    box.setKeyDownHandler([&](QKeyEvent& key) {
        ++seen;
        // True means that the key is used up and the box never sees it, so the x is missing from
        // the text. The count of 3 includes that x and shows that releasing a key does not call
        // the handler.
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
    // Selecting with the keyboard must still work in a read-only box. Shift+End reaches from the
    // cursor, at the start after setText, to the end of the line, so the copy holds the whole
    // word.
    QTest::keyClick(&box, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "fixed");
}

} // namespace
} // namespace velmora::platform

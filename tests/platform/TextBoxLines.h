// The line operations of a text box that no window uses: its lines by the
// line model of core/text/TextLines.h (a line break at the very end of the text
// starts no new line), read and changed one by one. The tests check the
// box's line model through them.
#pragma once

#include "platform/TextBox.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <stdexcept>
#include <string>

namespace velmora::test {

inline int lineCount(const platform::TextBox& box) {
    // An empty last block is the place after a final line break, not a line.
    const int blocks = box.document()->blockCount();
    return box.hasOpenLastLine() ? blocks : blocks - 1;
}

inline void checkLineIndex(const platform::TextBox& box, int index) {
    if (index < 0 || index >= lineCount(box)) {
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    }
}

inline QString line(const platform::TextBox& box, int index) {
    checkLineIndex(box, index);
    return box.document()->findBlockByNumber(index).text();
}

inline void setLine(platform::TextBox& box, int index, const QString& text) {
    checkLineIndex(box, index);
    const QTextBlock block = box.document()->findBlockByNumber(index);
    QTextCursor cursor(box.document());
    cursor.setPosition(block.position());
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    cursor.insertText(text);
}

// Adds text as the new last line(s) by the append-a-line rule.
inline void appendLine(platform::TextBox& box, const QString& text) {
    box.insertAtEnd(box.hasOpenLastLine() ? u'\n' + text : text + u'\n');
}

// Gives box the lines of other, each ending in a line break.
inline void assignLines(platform::TextBox& box, const platform::TextBox& other) {
    QString text = other.text();
    if (other.hasOpenLastLine()) {
        text += u'\n';
    }
    box.setText(text);
}

} // namespace velmora::test

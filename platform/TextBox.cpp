#include "platform/TextBox.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <stdexcept>
#include <string>

namespace velmora::platform {

namespace {

// The document keeps line breaks as paragraph separators; our texts use "\n".
QString withLineBreaks(QString text) {
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

} // namespace

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus on, as in the other controls of the windows.
    setTabChangesFocus(true);
}

int TextBox::lineCount() const {
    // An empty last block is the place after a final line break, not a line.
    return hasOpenLastLine() ? document()->blockCount() : document()->blockCount() - 1;
}

QString TextBox::line(int index) const {
    if (index < 0 || index >= lineCount()) {
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    }
    return document()->findBlockByNumber(index).text();
}

void TextBox::setLine(int index, const QString& text) {
    if (index < 0 || index >= lineCount()) {
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    }
    const QTextBlock block = document()->findBlockByNumber(index);
    QTextCursor cursor(document());
    cursor.setPosition(block.position());
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    cursor.insertText(text);
}

void TextBox::appendLine(const QString& text) {
    insertAtEnd(hasOpenLastLine() ? u'\n' + text : text + u'\n');
}

void TextBox::assignLines(const TextBox& other) {
    QString text = other.text();
    if (other.hasOpenLastLine()) {
        text += u'\n';
    }
    setText(text);
}

QString TextBox::text() const {
    // Not toPlainText(): it would also turn no-break spaces into spaces.
    return withLineBreaks(document()->toRawText());
}

void TextBox::setText(const QString& text) {
    setPlainText(text);
}

void TextBox::insertAtEnd(const QString& text) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

bool TextBox::hasOpenLastLine() const {
    // A block's length counts its separator, so an empty block has length 1.
    return document()->lastBlock().length() > 1;
}

void TextBox::setReadOnlyText(bool readOnly) {
    setReadOnly(readOnly);
    if (readOnly) {
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
}

void TextBox::selectAllText() {
    selectAll();
}

void TextBox::copySelection() {
    copy();
}

void TextBox::pasteAtCaret() {
    paste();
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    if (m_keyDown && m_keyDown(*event)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

QMimeData* TextBox::createMimeDataFromSelection() const {
    // The selection as it stands: Qt's own version would turn no-break spaces
    // into spaces on the clipboard.
    auto* data = new QMimeData;
    data->setText(withLineBreaks(textCursor().selectedText()));
    return data;
}

} // namespace velmora::platform

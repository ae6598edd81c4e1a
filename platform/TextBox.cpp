#include "platform/TextBox.h"

#include "core/kernels/Scans.h"
#include "core/text/Utf8.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <string>
#include <vector>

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

QString TextBox::text() const {
    // Not toPlainText(): it would also turn no-break spaces into spaces.
    return withLineBreaks(document()->toRawText());
}

void TextBox::setText(const QString& text) {
    setPlainText(text);
}

std::size_t TextBox::textLength() const {
    return static_cast<std::size_t>(document()->characterCount());
}

std::size_t TextBox::longestLineLength() const {
    int longest = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        longest = std::max(longest, block.length());
    }
    return static_cast<std::size_t>(longest);
}

void TextBox::readLinesUtf8(const std::function<void(std::string_view)>& sink) const {
    // Large enough to make the calls few, small enough to stay in the cache.
    constexpr std::size_t PieceSize = 64 * 1024;
    readUtf8(PieceSize, true, sink);
}

void TextBox::readUtf8(std::size_t pieceSize,
                       const std::function<void(std::string_view)>& sink) const {
    readUtf8(std::max<std::size_t>(pieceSize, 6), false, sink);
}

void TextBox::readUtf8(std::size_t pieceSize, bool wholeLines,
                       const std::function<void(std::string_view)>& sink) const {
    const QTextDocument& document = *this->document();
    const QTextBlock last = document.lastBlock();
    // Never cleared, as the encoder writes every byte that a piece holds;
    // for whole lines, grown only for a line longer than any before.
    std::vector<char> buffer(pieceSize + 1);
    std::size_t used = 0;
    const auto handOver = [&] {
        if (used != 0) {
            sink(std::string_view(buffer.data(), used));
            used = 0;
        }
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block == last && block.length() == 1) {
            break; // the place after a final line break, not a line
        }
        const QString line = block.text();
        // Not Qt's encoder: it is fast only for ASCII, and the bulk of these
        // texts is Cyrillic.
        std::u16string_view units(reinterpret_cast<const char16_t*>(line.utf16()),
                                  static_cast<std::size_t>(line.size()));
        for (;;) {
            // At most three bytes a unit.
            std::size_t take = units.size();
            if (wholeLines) {
                const std::size_t room = 3 * take + 1;
                if (buffer.size() - used < room) {
                    buffer.resize(std::max(2 * buffer.size(), used + room));
                }
            } else {
                take = std::min(take, (pieceSize - used) / 3);
                if (take < units.size() && take > 0 && QChar::isHighSurrogate(units[take - 1])) {
                    --take; // a pair is one character
                }
            }
            used = static_cast<std::size_t>(
                utf8::fromUtf16(units.substr(0, take), buffer.data() + used) - buffer.data());
            units.remove_prefix(take);
            if (units.empty()) {
                break;
            }
            handOver();
        }
        buffer[used++] = '\n';
        if (used >= pieceSize) {
            handOver();
        }
    }
    handOver();
}

TextBox::Writer::Writer(TextBox& box)
    : m_box(box), m_undoRedo(box.document()->isUndoRedoEnabled()) {
    QTextDocument& document = *box.document();
    document.setUndoRedoEnabled(false);
    document.clear();
    m_cursor = QTextCursor(&document);
    // One edit: the layout and the listeners hear of the new text once.
    m_cursor.beginEditBlock();
}

TextBox::Writer::~Writer() {
    m_cursor.endEditBlock();
    m_box.document()->setUndoRedoEnabled(m_undoRedo);
    m_box.moveCursor(QTextCursor::Start);
}

void TextBox::Writer::appendUtf8(std::string_view text) {
    // In the plain format: the cursor would take that of the text before it.
    appendUtf8(text, m_plain);
}

void TextBox::Writer::appendUtf8(std::string_view text, const QTextCharFormat& format) {
    m_cursor.insertText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                        format);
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
    // Ctrl+A is the box's own select-all (QKeySequence::SelectAll); with
    // Shift or Alt held as well it selects all too, rather than nothing.
    if (!event->matches(QKeySequence::SelectAll) && event->key() == Qt::Key_A &&
        event->modifiers().testFlag(Qt::ControlModifier)) {
        selectAll();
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

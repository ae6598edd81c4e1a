#pragma once

#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTextCursor>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class QKeyEvent;

namespace velmora::platform {

// The Unicode multi-line text box of the windows.
// Lines follow the line model of core/text/TextLines.h: a line break at the very
// end of the text does not start a new line.
class TextBox : public QPlainTextEdit {
    Q_OBJECT

public:
    // Returns true when it consumed the key, so the box does not process it.
    using KeyDownHandler = std::function<bool(QKeyEvent&)>;

    explicit TextBox(QWidget* parent = nullptr);

    // The whole text, with the line break at its end where there is one.
    QString text() const;
    void setText(const QString& text);

    // The text's length and that of its longest line in UTF-16 units, a
    // line break counted as one, without reading the text.
    std::size_t textLength() const;
    std::size_t longestLineLength() const;

    // The box's lines, each followed by a line break, in UTF-8 (the engine's
    // form), handed over in pieces of whole lines so that a large text is
    // never copied whole. Nothing for an empty box.
    void readLinesUtf8(const std::function<void(std::string_view)>& sink) const;
    // The same text in pieces of at most pieceSize + 1 bytes (pieceSize at
    // least 6), which may end inside a line but never inside a character:
    // a line of any length is encoded a piece at a time.
    void readUtf8(std::size_t pieceSize, const std::function<void(std::string_view)>& sink) const;

    // Replaces the whole text by the UTF-8 pieces appended to it, as setText
    // does: one edit, nothing left to undo, the caret at the start. The pieces
    // are written straight into the box, never joined first.
    class Writer {
    public:
        explicit Writer(TextBox& box);
        ~Writer();
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;

        void appendUtf8(std::string_view text);
        // The text in a format of its own, e.g. marked by a background; the
        // format covers this text only.
        void appendUtf8(std::string_view text, const QTextCharFormat& format);

    private:
        TextBox& m_box;
        QTextCursor m_cursor;
        QTextCharFormat m_plain;
        bool m_undoRedo;
    };

    // Adds text at the very end as one undoable edit, without the
    // append-a-line rule and without reading the whole text.
    void insertAtEnd(const QString& text);
    // True when the text is not empty and does not end in a line break, i.e.
    // the next appended line must first break the last one.
    bool hasOpenLastLine() const;

    // Read-only that still lets mouse and keyboard select and copy.
    void setReadOnlyText(bool readOnly);

    void selectAllText();
    void copySelection();
    void pasteAtCaret();

    void setKeyDownHandler(KeyDownHandler handler) { m_keyDown = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    // Both readers: pieces of whole lines, or of at most pieceSize + 1 bytes.
    void readUtf8(std::size_t pieceSize, bool wholeLines,
                  const std::function<void(std::string_view)>& sink) const;

    KeyDownHandler m_keyDown;
};

} // namespace velmora::platform

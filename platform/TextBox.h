#pragma once

#include <QPlainTextEdit>
#include <functional>

class QKeyEvent;

namespace velmora::platform {

// The Unicode multi-line text box with the line operations the windows use.
// Lines follow the line model of core/TextLines.h: a line break at the very
// end of the text does not start a new line.
class TextBox : public QPlainTextEdit {
    Q_OBJECT

public:
    // Returns true when it consumed the key, so the box does not process it.
    using KeyDownHandler = std::function<bool(QKeyEvent&)>;

    explicit TextBox(QWidget* parent = nullptr);

    int lineCount() const;
    QString line(int index) const;
    void setLine(int index, const QString& text);
    // Adds text as the new last line(s) by the append-a-line rule.
    void appendLine(const QString& text);
    void assignLines(const TextBox& other);

    // The whole text, with the line break at its end where there is one.
    QString text() const;
    void setText(const QString& text);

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
    KeyDownHandler m_keyDown;
};

} // namespace velmora::platform

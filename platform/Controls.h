// What the windows are built from, made one way for all four: controls named
// (tests and screenshots find them by name) and placed at fixed pixel
// geometry, their fonts and text colours, centring on the screen, and event
// handlers connected so that an exception escaping them reaches the default
// exception report.
#pragma once

#include "platform/ExceptionReport.h"
#include "platform/TextBox.h"

#include <QColor>
#include <QDialog>
#include <QObject>
#include <QPushButton>
#include <QRect>
#include <QString>

class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QWidget;

namespace velmora::platform {

// A push button that Enter clicks while it has the focus, as Space does: a
// user who moves to a button with Tab and presses Enter gets its command,
// whichever of the two keys they are used to. It is never a default button,
// so Enter typed in a text box or a field stays there.
class Button : public QPushButton {
    Q_OBJECT

public:
    Button(const QString& caption, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A dialog that Escape leaves open: it closes only by its own commands or the
// title bar's close box, so a stray Escape (say, after Ctrl+A) ends nothing.
class Dialog : public QDialog {
    Q_OBJECT

public:
    explicit Dialog(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

Button* makeButton(QWidget* parent, const char* name, const QString& caption,
                   const QRect& geometry);
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry);
QCheckBox* makeCheckBox(QWidget* parent, const char* name, const QString& caption,
                        const QRect& geometry);
TextBox* makeTextBox(QWidget* parent, const char* name, const QString& text, const QRect& geometry);

// A sunken separator line, horizontal or vertical by its longer side.
QFrame* makeBevel(QWidget* parent, const char* name, const QRect& geometry);

// Changes to the font the control has from its window; a pixel height of 0
// keeps the window's.
struct FontStyle {
    int pixelHeight = 0;
    bool bold = false;
    bool italic = false;
    bool fixedPitch = false;
};
void setFontStyle(QWidget* control, const FontStyle& style);

// The colour of the control's text (a button's caption, a label's text).
void setTextColour(QWidget* control, const QColor& colour);

// Places the window in the middle of its screen's free area (the desktop, not
// over another window).
void centreOnScreen(QWidget* window);

// Calls the window's handler on every emission of the signal, guarded.
template <class Sender, class Signal, class Window>
void connectHandler(Sender* sender, Signal signal, Window* window, void (Window::*handler)()) {
    QObject::connect(sender, signal, window,
                     [window, handler] { guarded([&] { (window->*handler)(); }); });
}

// The window's key-down handler for a text box, guarded; a key whose handler
// failed is not consumed.
template <class Window>
TextBox::KeyDownHandler keyDownHandler(Window* window, bool (Window::*handler)(QKeyEvent&)) {
    return [window, handler](QKeyEvent& key) {
        bool consumed = false;
        guarded([&] { consumed = (window->*handler)(key); });
        return consumed;
    };
}

} // namespace velmora::platform

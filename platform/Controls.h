// Pieces the windows share: separator lines, and event handlers connected so
// that an exception escaping them reaches the default exception report.
#pragma once

#include "platform/Platform.h"
#include "platform/TextBox.h"

#include <QObject>
#include <QRect>
#include <QString>

class QFrame;
class QWidget;

namespace velmora::platform {

// A sunken separator line, horizontal or vertical by its longer side.
QFrame* makeBevel(QWidget* parent, const QString& name, const QRect& geometry);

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

#include "platform/Controls.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>

namespace velmora::platform {

Button::Button(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    // In a dialog Qt would make the focused button the default one, and the
    // first of them the default when the dialog shows: Enter in a field would
    // press it behind the user's back.
    setAutoDefault(false);
}

void Button::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

Dialog::Dialog(QWidget* parent) : QDialog(parent) {}

void Dialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

namespace {

template <class Control> Control* place(Control* control, const char* name, const QRect& geometry) {
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    return control;
}

} // namespace

Button* makeButton(QWidget* parent, const char* name, const QString& caption,
                   const QRect& geometry) {
    return place(new Button(caption, parent), name, geometry);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    return place(new QLabel(text, parent), name, geometry);
}

QCheckBox* makeCheckBox(QWidget* parent, const char* name, const QString& caption,
                        const QRect& geometry) {
    return place(new QCheckBox(caption, parent), name, geometry);
}

TextBox* makeTextBox(QWidget* parent, const char* name, const QString& text,
                     const QRect& geometry) {
    auto* box = place(new TextBox(parent), name, geometry);
    box->setText(text);
    return box;
}

QFrame* makeBevel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* bevel = place(new QFrame(parent), name, geometry);
    bevel->setFrameShape(geometry.width() > geometry.height() ? QFrame::HLine : QFrame::VLine);
    bevel->setFrameShadow(QFrame::Sunken);
    return bevel;
}

void setFontStyle(QWidget* control, const FontStyle& style) {
    QFont font = control->font();
    if (style.pixelHeight > 0) {
        font.setPixelSize(style.pixelHeight);
    }
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setFixedPitch(style.fixedPitch);
    control->setFont(font);
}

void setTextColour(QWidget* control, const QColor& colour) {
    QPalette palette = control->palette();
    palette.setColor(control->foregroundRole(), colour);
    control->setPalette(palette);
}

void centreOnScreen(QWidget* window) {
    if (const QScreen* screen = window->screen()) {
        window->move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(),
                                         screen->availableGeometry())
                         .topLeft());
    }
}

} // namespace velmora::platform

#include "WindowsFixture.h"

#include <QPushButton>
#include <QTest>

void WindowsFixture::pasteIntoInput(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(Form1->Input, Qt::Key_A, Qt::ControlModifier);
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
}

QStringList WindowsFixture::tabOrder(QWidget* first) {
    const QWidget* window = first->window();
    QStringList order;
    QWidget* widget = first;
    do {
        if (widget->window() == window && (widget->focusPolicy() & Qt::TabFocus) &&
            widget->isVisibleTo(window)) {
            order << widget->objectName();
        }
        widget = widget->nextInFocusChain();
    } while (widget != first);
    return order;
}

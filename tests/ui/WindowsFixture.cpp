#include "WindowsFixture.h"

#include <QPushButton>
#include <QTest>

void WindowsFixture::pasteIntoInput(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(Form1->Input, Qt::Key_A, Qt::ControlModifier);
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
}

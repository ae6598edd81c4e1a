// The windows as start-up creates them, with the main window shown, and a
// Recorder so that message boxes, file dialogs, modal showing and URLs are
// recorded instead of blocking.
#pragma once

#include "platform/Recorder.h"
#include "platform/TextBox.h"
#include "tests/platform/QStringPrinter.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Windows.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextCursor>
#include <gtest/gtest.h>

class WindowsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        QGuiApplication::clipboard()->clear();
        velmora::ui::createWindows(velmora::ui::showMainWindow);
    }

    void TearDown() override { velmora::ui::destroyWindows(); }

    // A widget of a window by its objectName; fails the test when missing.
    template <class T> static T* child(QWidget* window, const char* name) {
        T* widget = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << "no widget named " << name;
        return widget;
    }

    // The names of the controls Tab walks through, from the first round to
    // it again: those of its window that take Tab focus and are not hidden
    // (labels and separators are passed over).
    static QStringList tabOrder(QWidget* first);

    // What the user does to put text into the input box: copy it elsewhere,
    // select all in the box and paste with "от".
    static void pasteIntoInput(const QString& text);

    static QString selectedText(const velmora::platform::TextBox& box) {
        return box.textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
    }

    velmora::platform::Recorder recorder;
};

// Enter and Escape in every window, pressed as the user presses them: on the
// control that has the focus.
#include "WindowsFixture.h"
#include "platform/Modal.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <vector>

namespace {

class KeyboardTest : public WindowsFixture {
protected:
    static QList<QDialog*> dialogs() { return {Form2, Form3, Form4}; }

    static QList<QWidget*> windows() { return {Form1, Form2, Form3, Form4}; }

    // The window's own controls of a kind (the main window also holds the
    // other three windows).
    template <class T> static QList<T*> controls(QWidget* window) {
        QList<T*> own;
        for (T* control : window->findChildren<T*>()) {
            if (control->window() == window && control->isVisibleTo(window)) {
                own << control;
            }
        }
        return own;
    }

    // The controls that Tab stops at.
    static QList<QWidget*> tabStops(QWidget* window) {
        QList<QWidget*> stops;
        for (QWidget* control : controls<QWidget>(window)) {
            if (control->focusPolicy() & Qt::TabFocus) {
                stops << control;
            }
        }
        return stops;
    }

    // Gives the control the focus and presses the key on it.
    static void press(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        control->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(control->window()->focusWidget(), control);
        QTest::keyClick(control, key, modifiers);
    }

    // Counts the clicks of every button of the four windows.
    struct ClickCounter {
        ClickCounter() {
            for (QWidget* window : windows()) {
                for (QPushButton* button : controls<QPushButton>(window)) {
                    spies.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
                }
            }
        }
        qsizetype total() const {
            qsizetype clicks = 0;
            for (const auto& spy : spies) {
                clicks += spy->count();
            }
            return clicks;
        }
        std::vector<std::unique_ptr<QSignalSpy>> spies;
    };
};

TEST_F(KeyboardTest, EnterOrKeypadEnterClicksTheFocusedButtonInEveryWindow) {
    for (QDialog* dialog : dialogs()) {
        velmora::platform::showModal(*dialog);
    }
    int buttons = 0;
    for (QWidget* window : windows()) {
        for (QPushButton* button : controls<QPushButton>(window)) {
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
                SCOPED_TRACE(window->objectName().toStdString() + "." +
                             button->objectName().toStdString() +
                             (key == Qt::Key_Enter ? ", keypad" : ""));
                window->show(); // "Изход" hides the options window
                QSignalSpy clicked(button, &QPushButton::clicked);
                press(button, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
                EXPECT_EQ(clicked.count(), 1);
            }
            ++buttons;
        }
    }
    EXPECT_EQ(buttons, 7); // all of them: the about window has none
}

TEST_F(KeyboardTest, EnterOnAButtonDoesWhatItsClickDoes) {
    Form1->Input->setText(QStringLiteral("Жаба"));
    press(Form1->Button1, Qt::Key_Return);
    EXPECT_EQ(Form1->Output->text(), "Zhaba\n\n\nконвертирано с\nVelmora\n");

    velmora::platform::showModal(*Form2);
    press(Form2->Button1, Qt::Key_Return);
    ASSERT_EQ(recorder.fileDialogs.size(), 1);
    EXPECT_EQ(recorder.fileDialogs[0].title, "Запази профил с настройки");
    press(Form2->Button2, Qt::Key_Return);
    EXPECT_FALSE(Form2->isVisible());
}

// No button is a default one that Enter reaches from elsewhere: in a text box
// Enter breaks the line, in a field or on a check box it does nothing.
TEST_F(KeyboardTest, EnterElsewhereClicksNoButton) {
    for (QDialog* dialog : dialogs()) {
        velmora::platform::showModal(*dialog);
    }
    const ClickCounter clicks;
    for (QWidget* window : windows()) {
        for (QWidget* control : tabStops(window)) {
            if (qobject_cast<QPushButton*>(control) != nullptr) {
                continue;
            }
            SCOPED_TRACE(window->objectName().toStdString() + "." +
                         control->objectName().toStdString());
            press(control, Qt::Key_Return);
            press(control, Qt::Key_Enter, Qt::KeypadModifier);
            EXPECT_EQ(clicks.total(), 0);
            EXPECT_TRUE(window->isVisible());
        }
    }
    EXPECT_TRUE(recorder.fileDialogs.isEmpty());
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(Form2->table(), velmora::TMappingTable());

    Form1->Input->setText(QStringLiteral("ред"));
    Form1->Input->moveCursor(QTextCursor::End);
    press(Form1->Input, Qt::Key_Return);
    EXPECT_EQ(Form1->Input->text(), "ред\n");
}

// Only their own commands and the close box close the dialogs.
TEST_F(KeyboardTest, EscapeLeavesEveryDialogOpen) {
    for (QDialog* dialog : dialogs()) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        velmora::platform::showModal(*dialog);
        QList<QWidget*> targets = tabStops(dialog);
        targets << dialog;
        for (QWidget* target : targets) {
            SCOPED_TRACE(target->objectName().toStdString());
            press(target, Qt::Key_Escape);
            EXPECT_TRUE(dialog->isVisible());
        }
        dialog->close();
        EXPECT_FALSE(dialog->isVisible());
    }

    // The ready text right after Ctrl+A, as a user about to copy it does.
    Form1->CheckBox1->setChecked(true);
    pasteIntoInput(QStringLiteral("Жаба"));
    press(Form1->Button1, Qt::Key_Return);
    ASSERT_TRUE(Form4->isVisible());
    const QString text = Form4->NewWindow->text();
    press(Form4->NewWindow, Qt::Key_A, Qt::ControlModifier);
    press(Form4->NewWindow, Qt::Key_Escape);
    EXPECT_TRUE(Form4->isVisible());
    EXPECT_EQ(Form4->NewWindow->text(), text);
    EXPECT_EQ(selectedText(*Form4->NewWindow), text);
}

} // namespace

#include "WindowsFixture.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QTest>

namespace {

using velmora::platform::TextBox;

// One block as the ready-text window appends it to a box whose text ends a
// line, for an input without a final line break and the default options.
QString block(const QString& input, const QString& converted) {
    return QStringLiteral("Ako ne chetete kirilica po-dolu e teksta na latinica\n\n---\n"
                          "KIRILICA\n---\n\n") +
           input + QStringLiteral("\n\n---\nLATINICA\n---\n\n") + converted +
           QStringLiteral("\n\n\nконвертирано с\nVelmora\n\n\n");
}

class ReadyTextWindowTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        Form1->CheckBox1->setChecked(true);
    }

    void convert(const QString& input) {
        pasteIntoInput(input);
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    }
};

TEST_F(ReadyTextWindowTest, EachConversionShowsTheWindowAndAppendsOneBlock) {
    convert(QStringLiteral("Жаба"));
    EXPECT_EQ(recorder.modalDialogs, QList<QDialog*>{Form4});
    EXPECT_TRUE(Form4->isVisible());
    EXPECT_EQ(Form4->NewWindow->text(), block("Жаба", "Zhaba"));

    Form4->close();
    convert(QStringLiteral("Юлия\nДжоб"));
    EXPECT_EQ(recorder.modalDialogs.size(), 2);
    EXPECT_EQ(Form4->NewWindow->text(),
              block("Жаба", "Zhaba") + block("Юлия\nДжоб", "Yuliya\nDzhob"));
}

TEST_F(ReadyTextWindowTest, InputEndingInALineBreakGetsAnEmptyLineAfterIt) {
    convert(QStringLiteral("Жаба\n"));
    EXPECT_EQ(Form4->NewWindow->text(), block("Жаба\n", "Zhaba"));
}

TEST_F(ReadyTextWindowTest, UserEditsStayAndTheNextBlockGoesBelowThem) {
    convert(QStringLiteral("Жаба"));
    Form4->close();
    TextBox& box = *Form4->NewWindow;
    box.moveCursor(QTextCursor::End);
    QTest::keyClicks(&box, QStringLiteral("note"));

    convert(QStringLiteral("Юлия"));
    // The edited text does not end a line, so the heading first breaks it,
    // and the empty line after the heading only ends the heading's line.
    const QString second = block("Юлия", "Yuliya");
    const QString heading =
        QStringLiteral("Ako ne chetete kirilica po-dolu e teksta na latinica\n");
    ASSERT_TRUE(second.startsWith(heading + u'\n'));
    EXPECT_EQ(box.text(),
              block("Жаба", "Zhaba") + "note\n" + heading + second.mid(heading.size() + 1));

    // The copy button copies all of it and leaves all of it selected.
    QTest::mouseClick(Form4->Button1, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), box.text());
    EXPECT_EQ(selectedText(box), box.text());
}

TEST_F(ReadyTextWindowTest, CtrlASelectsAllAndOtherKeysType) {
    convert(QStringLiteral("Жаба"));
    TextBox& box = *Form4->NewWindow;
    const QString text = box.text();
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        box.moveCursor(QTextCursor::Start);
        QTest::keyClick(&box, Qt::Key_A, modifiers);
        EXPECT_EQ(selectedText(box), text);
        EXPECT_EQ(box.text(), text);
    }
    box.moveCursor(QTextCursor::End);
    QTest::keyClick(&box, Qt::Key_A);
    EXPECT_EQ(box.text(), text + "a");
}

TEST_F(ReadyTextWindowTest, WindowIsNotShownWithoutTheNewWindowOption) {
    Form1->CheckBox1->setChecked(false);
    convert(QStringLiteral("Жаба"));
    EXPECT_TRUE(recorder.modalDialogs.isEmpty());
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_EQ(Form4->NewWindow->text(), QString());
}

TEST_F(ReadyTextWindowTest, WindowLayout) {
    EXPECT_EQ(Form4->windowTitle(), "Готов текст");
    EXPECT_EQ(Form4->size(), QSize(857, 636));
    EXPECT_EQ(Form4->minimumSize(), Form4->maximumSize());

    struct Control {
        const char* name;
        QRect geometry;
        QColor colour = {}; // none: the theme's
    };
    const Control controls[] = {
        {"NewWindow", {0, 0, 857, 609}},
        {"Bevel1", {0, 612, 857, 2}},
        {"Button1", {0, 616, 857, 16}, QColor(0xFF, 0x00, 0x00)},
        {"Bevel2", {0, 634, 857, 2}},
    };
    for (const Control& control : controls) {
        SCOPED_TRACE(control.name);
        const QWidget* widget = child<QWidget>(Form4, control.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), control.geometry);
        const QPalette::ColorRole role = widget->foregroundRole();
        EXPECT_EQ(widget->palette().color(role),
                  control.colour.isValid() ? control.colour : Form4->palette().color(role));
        if (const auto* bevel = qobject_cast<const QFrame*>(widget);
            bevel != nullptr && qobject_cast<const TextBox*>(widget) == nullptr) {
            EXPECT_EQ(bevel->frameShape(), QFrame::HLine);
            EXPECT_EQ(bevel->frameShadow(), QFrame::Sunken);
        }
    }
    EXPECT_EQ(Form4->Button1->text(), "Копирай текста в клипборда");
    EXPECT_EQ(Form4->NewWindow->text(), QString());

    // The copy button has the focus first; Tab goes to the text and back.
    EXPECT_EQ(Form4->focusWidget(), Form4->Button1);
    EXPECT_EQ(tabOrder(Form4->Button1), (QStringList{"Button1", "NewWindow"}));
}

} // namespace

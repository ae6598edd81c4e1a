#include "WindowsFixture.h"
#include "core/TextConversion.h"
#include "core/tolatin/CyrillicToLatin.h"
#include "platform/ExceptionReport.h"
#include "tests/core/TableEdits.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <stdexcept>

namespace {

using velmora::platform::MessageKind;
using velmora::platform::TextBox;

class MainWindowTest : public WindowsFixture {};

TEST_F(MainWindowTest, ConvertWritesTheConversionAndTheSignature) {
    struct Case {
        const char* name;
        bool signatureOption;
        QString expected;
    };
    const Case cases[] = {
        {"signature option on", true,
         "Balgariya\nZhABA i Dzhob, 2024!\n\n\nконвертирано с\nVelmora\n"},
        {"signature option off", false,
         "Balgariya\nZhABA i Dzhob, 2024!\n\nконвертирано с\nVelmora\n"},
    };
    auto* option = child<QCheckBox>(Form2, "CheckBox1");
    ASSERT_NE(option, nullptr);
    pasteIntoInput(QStringLiteral("България\nЖАБА и Джоб, 2024!"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        option->setChecked(c.signatureOption);
        // Twice: each conversion starts again from the input.
        for (int round = 0; round < 2; ++round) {
            QTest::mouseClick(Form1->Button1, Qt::LeftButton);
            EXPECT_EQ(Form1->Output->text(), c.expected);
        }
    }
    EXPECT_EQ(Form1->Input->text(), "България\nЖАБА и Джоб, 2024!");
    EXPECT_TRUE(recorder.modalDialogs.isEmpty()); // "в нов прозорец" is off
}

TEST_F(MainWindowTest, InitialInputIsOrdinaryTextAndEmptyInputGivesOnlyTheSignature) {
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    EXPECT_EQ(Form1->Output->text(), "tuk vavedete teksta koyto zhelaete da konvertirate...\n\n\n"
                                     "конвертирано с\nVelmora\n");
    Form1->Input->setText(QString());
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    EXPECT_EQ(Form1->Output->text(), "\n\nконвертирано с\nVelmora\n");
}

TEST_F(MainWindowTest, ConvertGivesTheEngineResultForAnyInput) {
    // The window hands the text to the engine in pieces, long lines too; the
    // result must be the engine's result for the whole text, with the
    // official rules as well.
    QString large;
    QString longLine;
    for (int i = 0; i < 5000; ++i) {
        large += QStringLiteral("Джоб %1: Щастие, ЖАБА и Юлия.\n").arg(i);
        longLine += QStringLiteral("Юлия\u00A0Мария—„БЪЛГАРИЯ“… 😀");
    }
    struct Case {
        const char* name;
        QString input;
    };
    const Case cases[] = {
        {"empty", ""},
        {"only a line break", "\n"},
        {"final line break", "Жаба\n"},
        {"empty lines between", "а\n\n\nб"},
        {"more than one piece", large},
        {"more than one piece, open last line", large + "край"},
        {"a line longer than a piece", longLine + "\n" + longLine},
    };
    for (const bool official : {false, true}) {
        child<QCheckBox>(Form2, "CheckBox2")->setChecked(official);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (official ? ", official rules" : ""));
            Form1->Input->setText(c.input);
            QTest::mouseClick(Form1->Button1, Qt::LeftButton);
            const std::string expected = velmora::convertText(
                c.input.toStdString(), Form2->table(), Form2->signatureOption(), Form2->rules());
            EXPECT_EQ(Form1->Output->text().toStdString(), expected);
        }
    }
}

// The output box must hold the whole result. With the worst table the
// growth limit accepts (16,376 bytes a letter), 40,000 short lines would
// make 625 MB: refused before anything converts, with a message that names
// the size and points to velmora-convert. A word too long to hold for the
// official rules (with that table, 512 bytes) is refused too. Both boxes
// stay as they were.
TEST_F(MainWindowTest, ConvertRefusesWhatTheOutputCannotHold) {
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    const QString output = Form1->Output->text();
    Form2->table() = velmora::testing::worstAcceptedTable();
    Form2->refreshFields();
    const QString tooLarge = QStringLiteral("Конвертираният текст би бил 624,8 МБ, а в "
                                            "прозореца се побират до 512 МБ.");
    const struct {
        const char* name;
        bool official;
        QString input;
        QString message;
    } cases[] = {
        {"past 512 MB", false, QStringLiteral("а\n").repeated(40000), tooLarge},
        {"past 512 MB, official rules", true, QStringLiteral("а\n").repeated(40000), tooLarge},
        {"a word too long, official rules", true, "Иван " + QString(2000, u'z'),
         QStringLiteral("Текстът съдържа дума, по-дълга от 512 байта.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        child<QCheckBox>(Form2, "CheckBox2")->setChecked(c.official);
        Form1->Input->setText(c.input);
        recorder.messages.clear();
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
        EXPECT_TRUE(recorder.messages[0].text.startsWith(c.message))
            << recorder.messages[0].text.toStdString();
        EXPECT_EQ(recorder.messages[0].text.contains("velmora-convert"), c.message == tooLarge);
        EXPECT_EQ(Form1->Input->text(), c.input);
        EXPECT_EQ(Form1->Output->text(), output);
    }
    // Within the limit, the same table converts.
    child<QCheckBox>(Form2, "CheckBox2")->setChecked(false);
    const QString within = QStringLiteral("а\n").repeated(100);
    Form1->Input->setText(within);
    recorder.messages.clear();
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(Form1->Output->text().toStdString(),
              velmora::convertText(within.toStdString(), Form2->table(), Form2->signatureOption()));
}

// A table whose values double the text at every step would freeze the
// window: it is refused with a message naming the letter, before anything is
// converted, and the options keep the values for the user to mend.
TEST_F(MainWindowTest, ConvertRefusesATableThatGrowsWithoutEnd) {
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    const QString output = Form1->Output->text();
    velmora::TMappingTable& table = Form2->table();
    for (std::size_t i = 0; i < 24; ++i) {
        table.setValue(i, table[i + 1].Key + table[i + 1].Key); // А -> ББ, Б -> ВВ, ...
    }
    Form2->refreshFields();
    const velmora::TMappingTable values = table;
    Form1->CheckBox1->setChecked(true);
    for (const bool official : {false, true}) {
        SCOPED_TRACE(official);
        child<QCheckBox>(Form2, "CheckBox2")->setChecked(official);
        recorder.messages.clear();
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
        EXPECT_TRUE(recorder.messages[0].text.startsWith(
            QStringLiteral("Стойността на „А“ (Edit1Caps) расте твърде много")))
            << recorder.messages[0].text.toStdString();
        EXPECT_EQ(Form1->Output->text(), output);
        EXPECT_TRUE(recorder.modalDialogs.isEmpty());
        EXPECT_EQ(Form2->table(), values);
        EXPECT_EQ(Form2->Fields[0]->text(), QStringLiteral("ББ"));
    }
}

TEST_F(MainWindowTest, OutputTakesTypingOnlyUntilTheFirstConversion) {
    TextBox& output = *Form1->Output;
    output.setText(QString());
    QTest::keyClicks(&output, QStringLiteral("ok"));
    EXPECT_EQ(output.text(), "ok");

    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    const QString converted = output.text();
    EXPECT_TRUE(output.isReadOnly());
    QTest::keyClicks(&output, QStringLiteral("typed"));
    QTest::keyClick(&output, Qt::Key_Delete);
    QTest::keyClick(&output, Qt::Key_Return);
    EXPECT_EQ(output.text(), converted);

    // Later conversions still write into it, and it stays read-only.
    Form1->Input->setText(QStringLiteral("друго"));
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    EXPECT_TRUE(output.text().startsWith(QStringLiteral("drugo\n")));
    EXPECT_TRUE(output.isReadOnly());
}

TEST_F(MainWindowTest, FromClipboardReplacesOnlyTheSelection) {
    TextBox& input = *Form1->Input;
    input.setText(QStringLiteral("абвгде"));
    QTextCursor cursor = input.textCursor();
    cursor.setPosition(2);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    input.setTextCursor(cursor);
    QGuiApplication::clipboard()->setText(QStringLiteral("XY"));

    QTest::mouseClick(Form1->Button2, Qt::LeftButton);

    EXPECT_EQ(input.text(), "абXYде");
    EXPECT_TRUE(recorder.messages.isEmpty());
}

// Started, text copied elsewhere, "от", "конвертирай": the input's prompt
// is replaced, not joined; later pastes go where the caret is.
TEST_F(MainWindowTest, TheFirstPasteReplacesThePrompt) {
    EXPECT_EQ(selectedText(*Form1->Input), Form1->Input->text());
    QGuiApplication::clipboard()->setText(QStringLiteral("Жаба"));
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    EXPECT_TRUE(Form1->Output->text().startsWith("Zhaba\n"));
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    EXPECT_EQ(Form1->Input->text(), "ЖабаЖаба");
}

// Letters of other Cyrillic alphabets left in Output have a background of
// their own, and nothing else has.
TEST_F(MainWindowTest, ConvertMarksTheCyrillicLettersItLeft) {
    pasteIntoInput(QStringLiteral("Ёлка, сын\nДадох ѝ Сергеи\u0306 ыы"));
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    const QString output = Form1->Output->text();
    ASSERT_TRUE(output.startsWith("Ёlka, sыn\nDadoh i Sergey ыы\n"));
    const QBrush marked = TForm1::leftLetterFormat().background();
    for (qsizetype i = 0; i < output.size(); ++i) {
        QTextCursor cursor(Form1->Output->document());
        cursor.setPosition(int(i + 1)); // the format of the character before
        const bool left = output[i] == u'Ё' || output[i] == u'ы';
        EXPECT_EQ(cursor.charFormat().background() == marked, left) << i;
    }
    // With ISO 9 they are converted, and nothing is marked.
    Form2->CheckBox3->setChecked(true);
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    EXPECT_TRUE(Form1->Output->text().startsWith("Ëlka, syn\nDadoh i Sergey yy\n"));
    QTextCursor cursor(Form1->Output->document());
    cursor.setPosition(1);
    EXPECT_NE(cursor.charFormat().background(), marked);
}

TEST_F(MainWindowTest, FromClipboardWithoutTextReportsAndChangesNothing) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    struct Case {
        const char* name;
        std::function<void()> fill;
    };
    const Case cases[] = {
        {"empty clipboard", [&] { clipboard->clear(); }},
        {"picture only", [&] { clipboard->setImage(picture); }},
        {"empty text", [&] { clipboard->setText(QString()); }},
    };
    const QString before = Form1->Input->text();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.messages.clear();
        c.fill();
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
        EXPECT_EQ(recorder.messages[0].title, "Error");
        EXPECT_EQ(recorder.messages[0].text, "Клипборда не съдържа текст!");
        EXPECT_EQ(Form1->Input->text(), before);
    }
}

TEST_F(MainWindowTest, ToClipboardCopiesTheWholeOutputAndLeavesItSelected) {
    QTest::mouseClick(Form1->Button3, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "тук ще се появи конвертирания текст...");

    // Also once the box is read-only.
    pasteIntoInput(QStringLiteral("Щастие"));
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QTest::mouseClick(Form1->Button3, Qt::LeftButton);
    const QString expected = QStringLiteral("Shtastie\n\n\nконвертирано с\nVelmora\n");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    EXPECT_EQ(selectedText(*Form1->Output), expected);
}

TEST_F(MainWindowTest, CtrlASelectsAllInEitherBox) {
    struct Case {
        const char* name;
        TextBox* box;
        Qt::KeyboardModifiers modifiers;
    };
    QTest::mouseClick(Form1->Button1, Qt::LeftButton); // Output is now read-only
    const Case cases[] = {
        {"Input, Ctrl", Form1->Input, Qt::ControlModifier},
        {"Input, Ctrl+Shift", Form1->Input, Qt::ControlModifier | Qt::ShiftModifier},
        {"Input, Ctrl+Alt", Form1->Input, Qt::ControlModifier | Qt::AltModifier},
        {"Output, Ctrl", Form1->Output, Qt::ControlModifier},
        {"Output, Ctrl+Shift", Form1->Output, Qt::ControlModifier | Qt::ShiftModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.box->moveCursor(QTextCursor::Start);
        const QString text = c.box->text();
        QTest::keyClick(c.box, Qt::Key_A, c.modifiers);
        EXPECT_EQ(selectedText(*c.box), text);
        EXPECT_EQ(c.box->text(), text);
    }
    // Without Ctrl, A is just a letter.
    Form1->Input->setText(QString());
    QTest::keyClick(Form1->Input, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(Form1->Input->text(), "a");
}

TEST_F(MainWindowTest, MenuItems) {
    auto* n7 = child<QAction>(Form1, "N7");
    ASSERT_NE(n7, nullptr);
    n7->trigger();
    EXPECT_EQ(recorder.urls, QStringList{"http://" VELMORA_WEBSITE_HOST "/"});

    struct Case {
        const char* item;
        QDialog* window;
    };
    for (const Case& c : {Case{"N4", Form2}, Case{"N9", Form3}}) {
        SCOPED_TRACE(c.item);
        recorder.modalDialogs.clear();
        child<QAction>(Form1, c.item)->trigger();
        EXPECT_EQ(recorder.modalDialogs, QList<QDialog*>{c.window});
        c.window->hide();
    }

    child<QAction>(Form1, "N2")->trigger();
    EXPECT_FALSE(Form1->isVisible());
}

TEST_F(MainWindowTest, MenuHoldsTheItemsUnderTheirMenus) {
    struct Case {
        const char* menu;
        QStringList items;
    };
    const Case cases[] = {
        {"N1", {"Изход"}},
        {"N3", {"Опции", "Латиница → кирилица"}},
        {"N5", {"Проверка за нова версия", "За програмата"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        auto* menu = child<QMenu>(Form1, c.menu);
        ASSERT_NE(menu, nullptr);
        QStringList items;
        for (const QAction* action : menu->actions()) {
            items << action->text();
        }
        EXPECT_EQ(items, c.items);
    }
}

TEST_F(MainWindowTest, WindowHasFixedSizeNoMaximiseAndButton1FocusedFirst) {
    EXPECT_EQ(Form1->windowTitle(), "Velmora v0.1");
    EXPECT_EQ(Form1->centralWidget()->size(), QSize(657, 409));
    EXPECT_EQ(Form1->minimumSize(), Form1->maximumSize());
    EXPECT_FALSE(Form1->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(Form1->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

    EXPECT_EQ(Form1->focusWidget(), Form1->Button1);
    EXPECT_EQ(tabOrder(Form1->Button1),
              (QStringList{"Button1", "CheckBox1", "Button2", "Button3", "Output", "Input"}));
}

TEST_F(MainWindowTest, WindowLayout) {
    // Geometry in the client area below the menu; no colour: the theme's.
    struct Control {
        const char* name;
        QRect geometry;
        QString text;
        bool bold = false;
        QColor colour = {};
        QString hint = {};
    };
    const Control controls[] = {
        {.name = "Input",
         .geometry = {0, 8, 657, 185},
         .text = "тук въведете текста който желаете да конвертирате..."},
        {.name = "CheckBox1", .geometry = {8, 200, 97, 17}, .text = "в нов прозорец"},
        {.name = "Button2",
         .geometry = {120, 200, 33, 17},
         .text = "от",
         .bold = true,
         .colour = QColor(0x00, 0xFF, 0x00),
         .hint = "Извлечи текст от клипборда (Ctrl+v)"},
        {.name = "StaticText1", .geometry = {168, 200, 52, 17}, .text = "клипборд"},
        {.name = "Button3",
         .geometry = {232, 200, 33, 17},
         .text = "към",
         .bold = true,
         .colour = QColor(0xFF, 0x00, 0x00),
         .hint = "Добави текста в клипборда (Ctrl+c)"},
        {.name = "Button1", .geometry = {576, 200, 75, 17}, .text = "конвертирай"},
        {.name = "Output",
         .geometry = {0, 224, 657, 185},
         .text = "тук ще се появи конвертирания текст..."},
    };
    QWidget* client = Form1->centralWidget();
    for (const Control& control : controls) {
        SCOPED_TRACE(control.name);
        QWidget* widget = child<QWidget>(Form1, control.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget(), client);
        EXPECT_EQ(widget->geometry(), control.geometry);
        EXPECT_EQ(widget->font().bold(), control.bold);
        EXPECT_EQ(widget->toolTip(), control.hint);
        const QColor themeColour = Form1->palette().color(widget->foregroundRole());
        EXPECT_EQ(widget->palette().color(widget->foregroundRole()),
                  control.colour.isValid() ? control.colour : themeColour);

        QString text;
        if (const auto* box = qobject_cast<const TextBox*>(widget)) {
            text = box->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            text = button->text();
        } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            text = label->text();
        }
        // A caption must be readable in its fixed box (the ink's box is
        // rounded outwards, hence the 1). The check box's caption is left
        // out: its measured ink is a pixel or two wider than it draws, and in
        // the stand-in font it ends just at the box's edge.
        if (qobject_cast<const QPushButton*>(widget) || qobject_cast<const QLabel*>(widget)) {
            const QRect ink = QFontMetrics(widget->font()).tightBoundingRect(text);
            EXPECT_LE(ink.width(), widget->width() + 1);
        }
        EXPECT_EQ(text, control.text);
    }

    // The line under the menu and the row of short separators around the
    // commands, all sunken.
    struct Separator {
        const char* name;
        QRect geometry;
    };
    const Separator separators[] = {
        {"Bevel1", {0, 0, 657, 2}},    {"Bevel2", {0, 200, 2, 17}},   {"Bevel6", {112, 200, 2, 17}},
        {"Bevel5", {160, 200, 2, 17}}, {"Bevel7", {224, 200, 2, 17}}, {"Bevel8", {272, 200, 2, 17}},
        {"Bevel4", {568, 200, 2, 17}}, {"Bevel3", {656, 200, 2, 17}},
    };
    for (const Separator& separator : separators) {
        SCOPED_TRACE(separator.name);
        const auto* frame = child<QFrame>(Form1, separator.name);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->geometry(), separator.geometry);
        EXPECT_EQ(frame->frameShape(),
                  separator.geometry.width() > 2 ? QFrame::HLine : QFrame::VLine);
        EXPECT_EQ(frame->frameShadow(), QFrame::Sunken);
    }
}

TEST_F(MainWindowTest, ExceptionInAHandlerIsReportedUnderTheTitleAndTheProgramGoesOn) {
    auto* failing = new QPushButton(Form1);
    QObject::connect(failing, &QPushButton::clicked, [] {
        velmora::platform::guarded([] { throw std::runtime_error("Сбой при запис"); });
    });
    QTest::mouseClick(failing, Qt::LeftButton);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(recorder.messages[0].title, "Velmora v0.1");
    EXPECT_EQ(recorder.messages[0].text, "Сбой при запис.");

    pasteIntoInput(QStringLiteral("Юлия"));
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    EXPECT_TRUE(Form1->Output->text().startsWith(QStringLiteral("Yuliya\n")));
}

} // namespace

#include "WindowsFixture.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

namespace {

class AboutWindowTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        Form3->show();
    }
};

TEST_F(AboutWindowTest, WindowLayoutAndTexts) {
    EXPECT_EQ(Form3->windowTitle(), "За програмата");
    EXPECT_EQ(Form3->size(), QSize(482, 250));
    EXPECT_EQ(Form3->minimumSize(), Form3->maximumSize());
    EXPECT_TRUE(Form3->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(Form3->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(Form3->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    struct Place {
        const char* name;
        QRect geometry;
        QString text; // for the labels
    };
    const Place places[] = {
        {"Label1", {0, 0, 481, 25}, "Velmora"},
        {"Label2", {0, 24, 481, 13}, "v0.1"},
        {"Bevel1", {0, 40, 481, 2}, {}},
        {"Bevel2", {0, 0, 2, 33}, {}},
        {"Bevel3", {480, 0, 2, 33}, {}},
        {"Memo1", {0, 48, 481, 137}, {}},
        {"Label3", {0, 184, 481, 13}, VELMORA_SUPPORT_EMAIL},
        {"Label4", {160, 200, 49, 13}, "Уеб сайт:"},
        {"Label5", {216, 200, 88, 13}, VELMORA_WEBSITE_HOST},
        {"Label6", {196, 232, 146, 13}, "Поздрави и успешна работа:"},
        {"Label7", {348, 232, 132, 16}, "екипът на Velmora"},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        const QWidget* widget = child<QWidget>(Form3, place.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), place.geometry);
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            if (!place.text.isEmpty()) {
                EXPECT_EQ(label->text(), place.text);
            }
            // Every label has a fixed box: the drawn text must fit in it (the
            // ink's box is rounded outwards to whole pixels, hence the 1).
            const QFontMetrics metrics(label->font());
            const QRect ink = metrics.tightBoundingRect(label->text());
            EXPECT_LE(ink.width(), label->width() + 1);
            EXPECT_LE(metrics.ascent() + ink.bottom(), label->height());
        }
    }
    // The signature in bold italic, dark red, larger than the window's font.
    const QFont signature = Form3->Label7->font();
    EXPECT_TRUE(signature.bold());
    EXPECT_TRUE(signature.italic());
    EXPECT_EQ(signature.pixelSize(), 13);
    EXPECT_EQ(Form3->Label7->palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x00));

    EXPECT_EQ(Form3->Memo1->toPlainText(),
              "Конвертора е създаден с цел да улесни потребителите на които често се налага да \n"
              "разполагат с два варианта на един и същи текст (на кирилица и на латиница).\n"
              "\n"
              "Програмата предлага бързо и лесно конвертиране от кирилица на латиница като \n"
              "предоставя възможност за коригиране на буквената подредба според нуждите и \n"
              "изискванията на потребителя.\n"
              "\n"
              "Това е първа версия на конвертора и е възможна появата на непредвидени грешки и \n"
              "некоректна работа на програмата, за които бих се радвал да ме уведомявате, за да\n"
              "могат да бъдат премахнати в следващи версии. Това можете да направите на имейл "
              "адрес:");
    EXPECT_TRUE(Form3->Memo1->isReadOnly());
}

// The description has no scroll bar: each of its ten lines must stay one line
// on screen and all of them must fit in the box.
TEST_F(AboutWindowTest, DescriptionFitsItsBoxLineForLine) {
    QTextDocument* document = Form3->Memo1->document();
    document->documentLayout()->documentSize(); // lays the text out
    int lines = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        SCOPED_TRACE(block.text().toStdString());
        ASSERT_NE(block.layout(), nullptr);
        EXPECT_EQ(block.layout()->lineCount(), 1);
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        ++lines;
    }
    EXPECT_EQ(lines, 10);
    EXPECT_LE(document->size().height(), Form3->Memo1->viewport()->height());
}

TEST_F(AboutWindowTest, LinksOpenTheMailAndTheWebAddresses) {
    QTest::mouseClick(Form3->Label3, Qt::LeftButton);
    QTest::mouseClick(Form3->Label5, Qt::LeftButton);
    EXPECT_EQ(recorder.urls,
              QStringList({"mailto:" VELMORA_SUPPORT_EMAIL "?subject=Velmora Mail Form&body=",
                           "http://" VELMORA_WEBSITE_HOST}));
    EXPECT_TRUE(Form3->isVisible());
    EXPECT_EQ(Form3->Label3->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(Form3->Label5->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(AboutWindowTest, OnlyAClickOnTheFreeAreaClosesTheWindow) {
    struct Case {
        const char* name;
        QWidget* target;
    };
    const Case cases[] = {
        {"title", Form3->Label1},
        {"version", Form3->Label2},
        {"description", Form3->Memo1->viewport()},
        {"web site caption", Form3->Label4},
        {"greeting", Form3->Label6},
        {"signature", Form3->Label7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mouseClick(c.target, Qt::LeftButton);
        EXPECT_TRUE(Form3->isVisible());
    }
    EXPECT_TRUE(recorder.urls.isEmpty());

    // Left of "Уеб сайт:", between the links.
    QTest::mouseClick(Form3, Qt::LeftButton, {}, QPoint(40, 205));
    EXPECT_FALSE(Form3->isVisible());

    // A showing after that works as before.
    Form3->show();
    QTest::mouseClick(Form3, Qt::LeftButton, {}, QPoint(40, 240));
    EXPECT_FALSE(Form3->isVisible());
}

} // namespace

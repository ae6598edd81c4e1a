#include "WindowsFixture.h"
#include "ui/CyrillicDirection.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

namespace {

using velmora::platform::MessageKind;
using velmora::ui::CyrillicDirection;

class ToCyrillicWindowTest : public WindowsFixture {
protected:
    void SetUp() override {
        CyrillicDirection::setWordDataPath(std::filesystem::path(VELMORA_WORD_DATA));
        WindowsFixture::SetUp();
    }
    void TearDown() override {
        WindowsFixture::TearDown();
        CyrillicDirection::setWordDataPath(std::nullopt);
    }
};

TEST_F(ToCyrillicWindowTest, TheMenuItemTurnsTheDirectionAround) {
    QAction* item = Form1->N10;
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked()); // off at start
    EXPECT_EQ(Form1->windowTitle(), "Velmora v0.1");
    Form1->CheckBox1->setChecked(true);

    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(Form1->windowTitle(), "Velmora v0.1 — латиница → кирилица");
    EXPECT_FALSE(Form1->CheckBox1->isEnabled());
    Form1->Input->setText(QStringLiteral("Zdravey, ZHABA!\n6te doida utre: www.abv.bg\n"));
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    // No signature and no ready text in this direction.
    EXPECT_EQ(Form1->Output->text(), "Здравей, ЖАБА!\nще дойда утре: www.abv.bg");
    EXPECT_TRUE(recorder.modalDialogs.isEmpty());

    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(Form1->windowTitle(), "Velmora v0.1");
    EXPECT_TRUE(Form1->CheckBox1->isEnabled());
    Form1->Input->setText(QStringLiteral("Жаба"));
    Form1->CheckBox1->setChecked(false);
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    EXPECT_EQ(Form1->Output->text(), "Zhaba\n\n\nконвертирано с\nVelmora\n");
}

// The file is named in the system's own form, though its path is put
// together as the program's is: the folder as Qt gives it (forward slashes),
// joined with the name by std::filesystem (a backslash on Windows).
TEST_F(ToCyrillicWindowTest, AMissingWordListIsReportedAndTheDirectionStays) {
    const QString folder = QDir::tempPath() + QStringLiteral("/velmora-no-such-folder");
    CyrillicDirection::setWordDataPath(std::filesystem::path(folder.toStdU16String()) /
                                       "bulgarian-words.dat");
    Form1->N10->trigger();
    EXPECT_FALSE(Form1->N10->isChecked());
    EXPECT_EQ(Form1->windowTitle(), "Velmora v0.1");
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(recorder.messages[0].text,
              "Посоката латиница → кирилица не може да се използва: файлът с българските думи "
              "липсва:\n" +
                  QDir::toNativeSeparators(folder + QStringLiteral("/bulgarian-words.dat")));
}

} // namespace

#include "WindowsFixture.h"
#include "ui/CyrillicDirection.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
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
    EXPECT_EQ(Form1->Output->text(), "Здравей, ЖАБА!\nЩе дойда утре: www.abv.bg");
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

// The window reads what velmora-convert --to-cyrillic reads with -p of the
// profile open in the options window, and without -p while none was opened
// and the values are the defaults. A table's own readings make "a" nearly
// as likely ъ as а: "da mazhat" is then "да мъжът" (two ъ, used a little
// more than мажат; after "да" the noun with its article is not looked for).
enum class Options { Untouched, ProfileOpened, DefaultsSavedAndOpened, ValueTyped, TypedBack };

struct ReadingsCase {
    const char* name;
    Options options;
    const char* expected;
};

class ToCyrillicReadingsTest : public ToCyrillicWindowTest,
                               public testing::WithParamInterface<ReadingsCase> {
protected:
    void type(const char* fieldName, const QString& text) {
        QLineEdit* edit = child<QLineEdit>(Form2, fieldName);
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void open(const QString& fileName) {
        recorder.nextFileNames << fileName;
        QTest::mouseClick(Form2->Button3, Qt::LeftButton);
    }

    QTemporaryDir folder;
};

TEST_P(ToCyrillicReadingsTest, ReadsWhatVelmoraConvertReadsWithTheOpenProfile) {
    const QString fileName = folder.filePath(QStringLiteral("mine.ini"));
    switch (GetParam().options) {
    case Options::Untouched:
        break;
    case Options::ProfileOpened: {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Mappings]\r\nEdit7Caps=Zz\r\nEdit7Small=zz\r\n");
        file.close();
        open(fileName);
        break;
    }
    case Options::DefaultsSavedAndOpened:
        recorder.nextFileNames << fileName;
        QTest::mouseClick(Form2->Button1, Qt::LeftButton);
        open(fileName);
        break;
    case Options::ValueTyped:
        type("Edit7Caps", QStringLiteral("Zz"));
        type("Edit7Small", QStringLiteral("zz"));
        break;
    case Options::TypedBack:
        type("Edit7Small", QStringLiteral("zz"));
        type("Edit7Small", QStringLiteral("zh"));
        break;
    }
    ASSERT_EQ(recorder.messages.size(), GetParam().options == Options::DefaultsSavedAndOpened);
    Form1->N10->trigger();
    Form1->Input->setText(QStringLiteral("da mazhat zzaba Zzaba"));
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    EXPECT_EQ(Form1->Output->text(), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Options, ToCyrillicReadingsTest,
    // "zz" is no reading of the defaults: "zzaba" is a word in no list, spelled
    // by the letter model, "Zzaba" inside the sentence a name, spelled by the
    // cheapest letters.
    testing::Values(ReadingsCase{"Untouched", Options::Untouched, "да мажат ззъба Ззаба"},
                    // Only the keys it has: "a" is not one of its values.
                    ReadingsCase{"ProfileOpened", Options::ProfileOpened, "да мажат жаба Жаба"},
                    // The default values, but from a profile: as -p of that file.
                    ReadingsCase{"DefaultsSavedAndOpened", Options::DefaultsSavedAndOpened,
                                 "да мъжът ззъба Ззаба"},
                    // As -p of the table saved.
                    ReadingsCase{"ValueTyped", Options::ValueTyped, "да мъжът жаба Жаба"},
                    ReadingsCase{"TypedBack", Options::TypedBack, "да мажат ззъба Ззаба"}),
    [](const testing::TestParamInfo<ReadingsCase>& info) { return info.param.name; });

} // namespace

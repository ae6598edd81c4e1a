/*
 * Drives the options window, Form2, with simulated clicks and key presses and checks what the user
 * would see, what the mapping table holds and what lands on disk. A typical test edits a field or
 * opens a profile, then runs a conversion in Form1 to show that the new value counts. File dialogs
 * take their answers from a queue in the recorder, so an answer must be queued before the click
 * that opens the dialog. The recorder also keeps the options of the dialogs and the messages,
 * which the tests count and compare, clearing them where one test runs several cases.
 */
#include "WindowsFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

using velmora::TMappingTable;
using velmora::platform::MessageKind;

// Shared steps for the tests below. The helpers act through the widgets rather than through the
// program's functions, so the signal connections between button, dialog, table and fields are
// exercised too.
class OptionsWindowTest : public WindowsFixture {
protected:
    QLineEdit* field(const char* name) { return child<QLineEdit>(Form2, name); }

    // What the user does: select the field's text and type over it (an
    // empty text: delete it).
    void type(const char* fieldName, const QString& text) {
        QLineEdit* edit = field(fieldName);
        // A fatal assertion returns from this helper only; the calling test runs on after it.
        // ASSERT_ macros also need a function returning void, which is why the helpers that use
        // them return nothing.
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        if (text.isEmpty()) {
            // keyClicks with an empty text would send no key and leave the selected text in place,
            // so the selection is deleted with a key of its own.
            QTest::keyClick(edit, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(edit, text);
        }
    }

    // The answer is queued first because the dialog asks for it while the click is being handled.
    // An empty name stands for a cancelled dialog, which is still recorded with everything it
    // offered.
    void saveAs(const QString& fileName) {
        recorder.nextFileNames << fileName;
        QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    }

    void openFrom(const QString& fileName) {
        recorder.nextFileNames << fileName;
        QTest::mouseClick(Form2->Button3, Qt::LeftButton);
    }

    // A file that cannot be opened gives the same empty array as an empty file, so existence has
    // to be checked separately where it matters.
    static QByteArray contents(const QString& fileName) {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Opening for writing truncates an existing file. Text mode is left out on purpose of
    // exactness: the CR LF pairs in the test data reach the disk unchanged on every platform. The
    // file is closed when the helper returns, so the program can open it right away.
    static void write(const QString& fileName, const QByteArray& bytes) {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The 66 fields' texts, in application order.
    static QStringList fieldTexts() {
        QStringList texts;
        for (const QLineEdit* edit : Form2->Fields) {
            texts << edit->text();
        }
        return texts;
    }

    // Same order as fieldTexts(), so the two lists can be compared with one expected list. The
    // table holds UTF-8, which fromStdString decodes.
    static QStringList tableValues() {
        QStringList values;
        for (const velmora::TMapping& entry : Form2->table()) {
            values << QString::fromStdString(entry.Value);
        }
        return values;
    }

    // Returns the whole output, including the signature that follows the converted text. Callers
    // therefore compare only the start, up to and including the line end after their text.
    QString convert(const QString& input) {
        Form1->Input->setText(input);
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        return Form1->Output->text();
    }

    // GoogleTest builds a new fixture object for each test, so each one gets its own empty folder,
    // deleted with its contents afterwards. File names can be reused between tests without
    // clashing.
    QTemporaryDir folder;
};

TEST_F(OptionsWindowTest, WindowLayout) {
    EXPECT_EQ(Form2->windowTitle(), "Опции");
    EXPECT_EQ(Form2->size(), QSize(546, 349));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    EXPECT_EQ(Form2->minimumSize(), Form2->maximumSize());
    EXPECT_TRUE(Form2->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(Form2->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    struct Place {
        const char* name;
        QRect geometry;
    };
    // Neighbouring fields overlap by one pixel so that their borders coincide: Edit29Small starts
    // at 320 and is 25 wide, reaching one pixel into Edit30Small at 344. Likewise Edit31Caps to
    // Edit33Caps are 33 wide but only 32 apart.
    const Place places[] = {
        {"StaticText1", {8, 8, 84, 17}},     {"StaticText2", {8, 112, 80, 17}},
        {"StaticText3", {408, 8, 119, 17}},  {"StaticText4", {408, 112, 119, 17}},
        {"Edit1Caps", {8, 40, 25, 21}},      {"Edit15Caps", {344, 40, 25, 21}},
        {"Edit16Caps", {8, 80, 25, 21}},     {"Edit30Caps", {344, 80, 25, 21}},
        {"Edit1Small", {8, 144, 25, 21}},    {"Edit15Small", {344, 144, 25, 21}},
        {"Edit16Small", {8, 184, 25, 21}},   {"Edit29Small", {320, 184, 25, 21}},
        {"Edit30Small", {344, 184, 25, 21}}, {"Edit31Caps", {408, 40, 33, 21}},
        {"Edit32Caps", {440, 40, 33, 21}},   {"Edit33Caps", {472, 40, 33, 21}},
        {"Edit31Small", {408, 144, 33, 21}}, {"Edit33Small", {472, 144, 33, 21}},
        {"Bevel1", {0, 104, 545, 2}},        {"Bevel2", {1, 208, 545, 2}},
        {"Bevel3", {384, 8, 2, 90}},         {"Bevel4", {384, 112, 2, 90}},
        {"Label2", {392, 168, 140, 39}},     {"CheckBox1", {8, 320, 217, 25}},
        {"CheckBox2", {8, 272, 441, 34}},    {"CheckBox3", {8, 224, 441, 34}},
        {"Button3", {464, 280, 75, 17}},     {"Button1", {464, 304, 75, 17}},
        {"Button2", {464, 328, 75, 17}},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        const QWidget* widget = child<QWidget>(Form2, place.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), place.geometry);
    }
    EXPECT_EQ(Form2->Label1->text(), "*");
    EXPECT_EQ(Form2->Label1->pos(), QPoint(352, 168));
    EXPECT_EQ(Form2->Label2->text(),
              "* \"ия\", когато е в края на думата, на латиница ще се изписва като \"ia\"");
    EXPECT_EQ(Form2->Button1->text(), "Запази");
    EXPECT_EQ(Form2->Button2->text(), "Изход");
    EXPECT_EQ(Form2->Button3->text(), "Отвори");
    EXPECT_TRUE(Form2->CheckBox1->isChecked());
    EXPECT_EQ(Form2->CheckBox1Caption->text(), "добавяй 'Velmora' след конвертирания текст");
    EXPECT_FALSE(Form2->CheckBox2->isChecked());
    EXPECT_EQ(Form2->CheckBox2Caption->text(),
              "по Закона за транслитерацията: „ия“ в края на думата → „ia“, България → Bulgaria, "
              "ЖАБА → ZHABA");
    // In the free area: left of the buttons, above the signature option.
    EXPECT_LT(Form2->CheckBox2Caption->geometry().right(), Form2->Button3->x());
    // QRect::bottom() is the last row inside the rectangle, y + height - 1, and right() works the
    // same way. A strict comparison thus means that the two widgets share no pixel.
    EXPECT_LT(Form2->CheckBox2Caption->geometry().bottom(), Form2->CheckBox1->y());
    EXPECT_GT(Form2->CheckBox2->y(), Form2->Bevel2->geometry().bottom());
    EXPECT_EQ(Form2->CheckBox2Caption->font(), Form2->font());
    EXPECT_FALSE(Form2->CheckBox3->isChecked());
    EXPECT_LT(Form2->CheckBox3Caption->geometry().right(), Form2->Button3->x());
    EXPECT_LT(Form2->CheckBox3Caption->geometry().bottom(), Form2->CheckBox2->y());
    EXPECT_GT(Form2->CheckBox3->y(), Form2->Bevel2->geometry().bottom());

    // The texts must be readable in their fixed boxes.
    for (const QLabel* label :
         {Form2->StaticText1, Form2->StaticText2, Form2->StaticText3, Form2->StaticText4}) {
        SCOPED_TRACE(label->objectName().toStdString());
        const QRect ink = QFontMetrics(label->font()).tightBoundingRect(label->text());
        EXPECT_LE(ink.width(), label->width() + 1); // the ink's box is rounded outwards
    }
    for (const QLabel* wrapped : {Form2->Label2, Form2->CheckBox1Caption, Form2->CheckBox2Caption,
                                  Form2->CheckBox3Caption}) {
        SCOPED_TRACE(wrapped->objectName().toStdString());
        // heightForWidth gives the height the wrapped text needs at the label's present width;
        // anything above the label's own height would be cut off.
        EXPECT_LE(wrapped->heightForWidth(wrapped->width()), wrapped->height());
    }
}

TEST_F(OptionsWindowTest, EachEntryIsAFieldNamedAfterItWithItsKeyAbove) {
    // A freshly built table holds the default values, so comparing it with the window also proves
    // that the window starts with the defaults.
    const TMappingTable defaults;
    for (std::size_t index = 0; index < defaults.size(); ++index) {
        const velmora::TMapping& entry = defaults[index];
        SCOPED_TRACE(entry.Name);
        const auto* edit = Form2->findChild<QLineEdit*>(QString::fromStdString(entry.Name));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit, Form2->Fields[index]);
        EXPECT_EQ(edit->text().toStdString(), entry.Value);
        const QLabel* label = Form2->FieldLabels[index];
        EXPECT_EQ(label->text().toStdString(), entry.Key);
        EXPECT_EQ(label->buddy(), edit);
        EXPECT_EQ(label->x(), edit->x());
        // The label may end between 0 and 4 free rows above its field. For a field at y = 40 the
        // label's last row has to lie in 35 to 39; 39 means that they touch.
        EXPECT_LE(label->geometry().bottom(), edit->y() - 1);
        EXPECT_GE(label->geometry().bottom(), edit->y() - 5);
    }
    // Pins the order itself, which the loop cannot do because it takes the order from the table. A
    // list of 33 Caps names followed by the Small ones would put this name at 33 + 29 = 62, not
    // 45.
    EXPECT_EQ(Form2->Fields[45]->objectName(), "Edit30Small");
}

TEST_F(OptionsWindowTest, FocusMovesThroughTheFieldsInApplicationOrder) {
    QStringList expected{"CheckBox1", "Button1"};
    for (const velmora::TMapping& entry : Form2->table()) {
        expected << QString::fromStdString(entry.Name);
    }
    expected << "Button2"
             << "Button3"
             << "CheckBox3"
             << "CheckBox2";

    // Joined into one string, so that a failure prints both complete orders side by side.
    EXPECT_EQ(tabOrder(Form2->CheckBox1).join(u' '), expected.join(u' '));
}

TEST_F(OptionsWindowTest, TypedValueCountsFromTheNextConversion) {
    // The window has to be visible first, or the later check that closing hides it would pass
    // without proving anything.
    Form2->show();
    type("Edit7Caps", QStringLiteral("J"));
    // The table follows the field as it is typed in, with no save or confirmation between.
    // Edit7Caps is the seventh entry, hence index 6.
    EXPECT_EQ(Form2->table()[6].Value, "J");
    Form2->close(); // the close box only hides the window and keeps the edit
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_EQ(field("Edit7Caps")->text(), "J");

    // With the default value the capital letter gives "Zh"; "Jaba" shows that the edited table was
    // used although the options window is hidden by now.
    EXPECT_TRUE(convert(QStringLiteral("Жаба")).startsWith("Jaba\n"));

    // An emptied value deletes its key from the text.
    type("Edit27Small", QString());
    EXPECT_TRUE(convert(QStringLiteral("път")).startsWith("pt\n"));
}

TEST_F(OptionsWindowTest, ClickingTheOptionsCaptionDropsOneEmptyLineAboveTheSignature) {
    // The input has an empty line of its own, so the comparison below also shows that the option
    // leaves empty lines inside the text alone.
    const QString input = QStringLiteral("Юлия\n\nЩастие");
    const QString withOption = convert(input);
    // The caption is a label separate from the check box, so the click on it has to be passed on
    // to the box.
    QTest::mouseClick(Form2->CheckBox1Caption, Qt::LeftButton);
    EXPECT_FALSE(Form2->CheckBox1->isChecked());
    const QString withoutOption = convert(input);

    // The signature is there with the option off as well; only the line above it differs. The
    // match starts at the line break before the signature, so adding one more break at that place,
    // from "x\nsignature" to "x\n\nsignature", must give exactly the output with the option on.
    const qsizetype signature = withoutOption.indexOf(QStringLiteral("\nконвертирано с\n"));
    ASSERT_GT(signature, 0);
    EXPECT_EQ(withOption, withoutOption.left(signature) + '\n' + withoutOption.mid(signature));

    QTest::mouseClick(Form2->CheckBox1Caption, Qt::LeftButton);
    EXPECT_TRUE(Form2->CheckBox1->isChecked());
    EXPECT_EQ(convert(input), withOption);
}

// Off at start; from the next conversion on, the Act's rules; not saved in a
// profile.
TEST_F(OptionsWindowTest, TheOfficialRulesOptionCountsFromTheNextConversion) {
    const QString input = QStringLiteral("София, ЖАБА, България");
    // By default each letter is replaced by its own table value, so a capital Ж gives "Zh" even
    // inside a word in capitals. The official rules look at the whole word: "ZHABA", the ending
    // "ia" and the special spelling of the country's name.
    EXPECT_TRUE(convert(input).startsWith("Sofiya, ZhABA, Balgariya\n"));
    QTest::mouseClick(Form2->CheckBox2Caption, Qt::LeftButton);
    EXPECT_TRUE(Form2->CheckBox2->isChecked());
    EXPECT_EQ(Form2->rules(), velmora::Rules::Official);
    EXPECT_TRUE(convert(input).startsWith("Sofia, ZHABA, Bulgaria\n"));

    const QString fileName = folder.filePath(QStringLiteral("p.ini"));
    saveAs(fileName);
    // The first letter is left out so that the search finds the word with a capital or a small
    // "o".
    EXPECT_FALSE(contents(fileName).contains("fficial"));

    QTest::mouseClick(Form2->CheckBox2Caption, Qt::LeftButton);
    EXPECT_FALSE(Form2->CheckBox2->isChecked());
    EXPECT_TRUE(convert(input).startsWith("Sofiya, ZhABA, Balgariya\n"));
}

// Like the official rules: off at start, from the next conversion on, not
// saved in a profile.
TEST_F(OptionsWindowTest, TheOtherCyrillicLettersOptionCountsFromTheNextConversion) {
    const QString input = QStringLiteral("Ёлка, Київ, ѝ");
    // With the option off, Ё and ї have no entry and pass through unchanged, so the expected text
    // here contains the Cyrillic letters. The expected text after the click has the Latin Ë and ï,
    // which look the same but are different characters. The last letter, ѝ, gives "i" either way.
    EXPECT_TRUE(convert(input).startsWith("Ёlka, Kiїv, i\n"));
    QTest::mouseClick(Form2->CheckBox3Caption, Qt::LeftButton);
    EXPECT_EQ(Form2->otherLetters(), velmora::OtherLetters::Iso9);
    EXPECT_TRUE(convert(input).startsWith("Ëlka, Kiïv, i\n"));

    const QString fileName = folder.filePath(QStringLiteral("p.ini"));
    saveAs(fileName);
    EXPECT_FALSE(contents(fileName).toLower().contains("iso"));

    QTest::mouseClick(Form2->CheckBox3Caption, Qt::LeftButton);
    EXPECT_FALSE(Form2->CheckBox3->isChecked());
    EXPECT_TRUE(convert(input).startsWith("Ёlka, Kiїv, i\n"));
}

TEST_F(OptionsWindowTest, SaveWritesTheProfileAndConfirmsIt) {
    type("Edit7Caps", QStringLiteral("J"));
    // A name outside ASCII must reach the file of that name.
    const QString fileName = folder.filePath(QStringLiteral("моят профил.ini"));
    saveAs(fileName);

    ASSERT_EQ(recorder.fileDialogs.size(), 1);
    const velmora::platform::FileDialogOptions& dialog = recorder.fileDialogs.front();
    EXPECT_EQ(dialog.title, "Запази профил с настройки");
    EXPECT_EQ(dialog.filterName, "Ini File");
    EXPECT_EQ(dialog.filterPattern, "*.ini");
    EXPECT_EQ(dialog.defaultSuffix, "ini");
    EXPECT_EQ(dialog.proposedName, QString());

    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Information);
    EXPECT_EQ(recorder.messages[0].title, "Information");
    EXPECT_EQ(recorder.messages[0].text, "Записа на Вашия профил приключи успешно !");

    const QList<QByteArray> lines = contents(fileName).split('\n');
    ASSERT_EQ(lines.size(), 68); // 67 lines, each ended by CR LF
    EXPECT_EQ(lines[0], "[Mappings]\r");
    EXPECT_EQ(lines[1], "Edit1Caps=A\r");
    EXPECT_EQ(lines[7], "Edit7Caps=J\r");
    EXPECT_EQ(lines[46], "Edit30Small=ya\r");
    EXPECT_EQ(lines[66], "Edit33Small=yo\r");
    EXPECT_EQ(lines[67], "");

    // The next save offers the file chosen last.
    saveAs(QString());
    EXPECT_EQ(recorder.fileDialogs.back().proposedName, fileName);
}

// Both dialogs start in "profiles" below the current folder where there is
// one. Else "Отвори" starts in the ready profiles installed with the program
// (where they are), and "Запази" in the current folder, never in the
// installed one; neither proposes "profiles" as a name.
TEST_F(OptionsWindowTest, DialogsStartInTheProfilesFolderOrElseWhereTheyCan) {
    const QString previous = QDir::currentPath();
    // Goes back to the old folder on every way out, a failed assertion included. This happens
    // before the fixture deletes its temporary folder, which Windows would refuse while it is the
    // current one.
    struct Restore {
        QString folder;
        ~Restore() { QDir::setCurrent(folder); }
    } restore{previous};
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    // As the system spells it, which can differ from the temporary folder's
    // own spelling (short names on Windows).
    const QString current = QDir::currentPath();
    const QString profiles = current + QStringLiteral("/profiles");
    // Beside the test program, as beside an installed one; made for the test
    // where the build has none, and removed afterwards from the first folder
    // that was made.
    const QString ready = velmora::platform::readyProfilesFolder();
    QString made;
    // Walks up from the ready folder to the first one that exists, leaving the topmost missing
    // folder in "made". If only /a exists and the path is /a/b/profiles, "made" becomes
    // /a/b/profiles and then /a/b. It stays empty if the ready folder is already there.
    for (QString path = ready; !QFileInfo(path).isDir(); path = QFileInfo(path).path()) {
        made = path;
    }
    struct RemoveMade {
        QString folder;
        ~RemoveMade() {
            // The check is essential: QDir takes an empty path as the current folder, which would
            // then be deleted.
            if (!folder.isEmpty()) {
                QDir(folder).removeRecursively();
            }
        }
    } removeMade{made};

    struct Case {
        const char* name;
        // A plain function pointer accepts only lambdas that capture nothing. They can call
        // write() because it is static.
        void (*prepare)(const QString& profiles);
        bool readyInstalled;
        bool startsInProfiles;
    };
    const Case cases[] = {
        {"no profiles folder", [](const QString&) {}, false, false},
        {"a file named profiles", [](const QString& path) { write(path, "x"); }, false, false},
        {"no profiles folder, ready profiles installed", [](const QString&) {}, true, false},
        {"a profiles folder", [](const QString& path) { QDir().mkdir(path); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left a file or a folder of this name. Each call removes one of
        // the two kinds and leaves the other alone.
        QFile::remove(profiles);
        QDir(profiles).removeRecursively();
        if (c.readyInstalled) {
            ASSERT_TRUE(QDir().mkpath(ready));
        } else if (!made.isEmpty()) {
            QDir(made).removeRecursively();
        } else {
            continue; // the build holds them: they cannot be away
        }
        c.prepare(profiles);
        // Emptied for each case, so that index 0 is the save dialog and index 1 the open dialog.
        recorder.fileDialogs.clear();
        saveAs(QString());
        openFrom(QString());
        ASSERT_EQ(recorder.fileDialogs.size(), 2);
        EXPECT_EQ(recorder.fileDialogs[0].initialFolder, c.startsInProfiles ? profiles : current);
        EXPECT_EQ(recorder.fileDialogs[0].proposedName, QString());
        EXPECT_EQ(recorder.fileDialogs[1].initialFolder, c.startsInProfiles ? profiles
                                                         : c.readyInstalled ? QDir::cleanPath(ready)
                                                                            : current);
        EXPECT_EQ(recorder.fileDialogs[1].proposedName, "pers_pro");
    }
}

// Started in its own folder, as the Windows shortcut starts it, the program
// finds the installed ready profiles as its "profiles": they open from
// there, but nobody can save there, so saving starts in the documents.
TEST_F(OptionsWindowTest, SavingNeverStartsInTheInstalledReadyProfiles) {
    const QString ready = velmora::platform::readyProfilesFolder();
    ASSERT_EQ(QFileInfo(ready).fileName(), "profiles");
    // Made for the test where the build has none, and removed afterwards
    // from the first folder that was made.
    QString made;
    for (QString path = ready; !QFileInfo(path).isDir(); path = QFileInfo(path).path()) {
        made = path;
    }
    ASSERT_TRUE(QDir().mkpath(ready));
    const QString previous = QDir::currentPath();
    // From the parent folder, "profiles" below the current folder and the ready folder are the
    // same place, which is the situation under test.
    ASSERT_TRUE(QDir::setCurrent(QFileInfo(ready).path()));
    saveAs(QString());
    openFrom(QString());
    // The current folder and the disk are put back before the dialogs are checked, because a
    // failed ASSERT below would leave the test at once.
    QDir::setCurrent(previous);
    if (!made.isEmpty()) {
        QDir(made).removeRecursively();
    }
    ASSERT_EQ(recorder.fileDialogs.size(), 2);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Where the system's documents folder does not exist, the home folder is expected instead.
    EXPECT_EQ(recorder.fileDialogs[0].initialFolder,
              QFileInfo(documents).isDir() ? documents : QDir::homePath());
    EXPECT_EQ(QFileInfo(recorder.fileDialogs[1].initialFolder).canonicalFilePath(),
              QFileInfo(ready).canonicalFilePath());
}

TEST_F(OptionsWindowTest, CancellingEitherDialogChangesNothing) {
    const TMappingTable before = Form2->table();
    for (QPushButton* button : {Form2->Button1, Form2->Button3}) {
        SCOPED_TRACE(button->text().toStdString());
        // A null and an empty but non-null string must both count as cancelled. Two buttons with
        // two answers each make the four dialogs expected below.
        for (const QString& answer : {QString(), QString("")}) {
            recorder.nextFileNames << answer;
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    EXPECT_EQ(recorder.fileDialogs.size(), 4);
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(Form2->table(), before);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(OptionsWindowTest, OpenShowsTheLoadedValuesAndEmptiesTheMissingOnes) {
    const QString fileName = folder.filePath(QStringLiteral("partial.ini"));
    // "\xC4\xE6" is "Дж" in Windows-1251.
    write(fileName, "[other]\r\nEdit1Caps=X\r\n[mappings]\r\nEDIT7CAPS= J \r\n"
                    "Edit30Small=q\r\nEdit31Caps=\xC4\xE6\r\n");
    Form2->show();
    openFrom(fileName);

    ASSERT_EQ(recorder.fileDialogs.size(), 1);
    EXPECT_EQ(recorder.fileDialogs[0].title, "Отвори профил с настройки");
    EXPECT_EQ(recorder.fileDialogs[0].filterName, "Ini File");
    EXPECT_EQ(recorder.fileDialogs[0].filterPattern, "*.ini");
    EXPECT_EQ(recorder.fileDialogs[0].defaultSuffix, "ini");
    EXPECT_EQ(recorder.fileDialogs[0].proposedName, "pers_pro");
    EXPECT_TRUE(recorder.messages.isEmpty());

    // Section and key match regardless of case, and the blanks around "J" are dropped. Edit1Caps
    // stands in another section, so it counts as missing and its field is emptied like the rest.
    QStringList expected;
    for (const velmora::TMapping& entry : TMappingTable()) {
        const std::string& name = entry.Name;
        expected << (name == "Edit7Caps"     ? "J"
                     : name == "Edit30Small" ? "q"
                     : name == "Edit31Caps"  ? "Дж"
                                             : "");
    }
    // Fields and table are checked separately: a load that reached only one of them would show
    // values other than those used in conversions.
    EXPECT_EQ(fieldTexts(), expected);
    EXPECT_EQ(tableValues(), expected);
    EXPECT_TRUE(convert(QStringLiteral("Жя")).startsWith("Jq\n"));

    // The next showing offers the file chosen last.
    openFrom(QString());
    EXPECT_EQ(recorder.fileDialogs.back().proposedName, fileName);
}

TEST_F(OptionsWindowTest, OpeningAFileThatCannotBeReadChangesNothing) {
    // A value other than the default makes "before" distinguishable from a fresh table, so a
    // failed open that reset everything to the defaults would be noticed.
    type("Edit7Caps", QStringLiteral("J"));
    const QStringList before = tableValues();
    struct Case {
        const char* name;
        QString fileName;
    };
    const Case cases[] = {
        {"missing file", folder.filePath(QStringLiteral("missing.ini"))},
        {"a folder", folder.path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.messages.clear();
        openFrom(c.fileName);
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
        EXPECT_EQ(recorder.messages[0].title, "Error");
        EXPECT_TRUE(recorder.messages[0].text.startsWith(
            "Профилът „" + QDir::toNativeSeparators(c.fileName) + "“ не може да бъде отворен"))
            << recorder.messages[0].text.toStdString();
        EXPECT_EQ(tableValues(), before);
        EXPECT_EQ(fieldTexts(), before);
    }
}

TEST_F(OptionsWindowTest, FailedSaveGoesToTheDefaultReportAndTheProgramGoesOn) {
    struct Case {
        const char* name;
        QString fileName;
    };
    // These two fail also for root, who is not stopped by a read-only folder.
    std::vector<Case> cases = {
        {"folder that does not exist", folder.filePath(QStringLiteral("липсва/p.ini"))},
        {"a folder in the file's place", folder.path()},
    };
#ifndef _WIN32
    // The effective user matters here, since root may write in spite of the permissions. On
    // Windows a read-only mark on a folder does not stop files from being created in it, so the
    // case is left out there.
    if (geteuid() != 0) {
        const QString readOnly = folder.filePath(QStringLiteral("read-only"));
        ASSERT_TRUE(QDir().mkdir(readOnly));
        // Read and execute without write: the folder can be entered and listed, but no file can be
        // created in it.
        ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
        cases.push_back({"read-only folder", readOnly + QStringLiteral("/p.ini")});
    }
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.messages.clear();
        saveAs(c.fileName);
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
        EXPECT_EQ(recorder.messages[0].title, "Velmora v0.1");
        // Named in the system's own form, as the file dialog's name is not.
        EXPECT_EQ(recorder.messages[0].text,
                  "Unable to write to " + QDir::toNativeSeparators(c.fileName) + ".");
    }
    // A failed save must not create the missing folder on the way.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("липсва"))));

    // The program goes on: the window still saves.
    recorder.messages.clear();
    saveAs(folder.filePath(QStringLiteral("ok.ini")));
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Information);
}

TEST_F(OptionsWindowTest, LetterThatWindows1251LacksIsSavedInAUtf8Profile) {
    const QString fileName = folder.filePath(QStringLiteral("old.ini"));
    write(fileName, "[Mappings]\r\nEdit7Caps=Zh\r\n");
    // Pasted rather than typed: a key event carries one UTF-16 unit.
    field("Edit7Caps")->selectAll();
    field("Edit7Caps")->insert(QStringLiteral("Ő🙂"));
    saveAs(fileName);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Information);
    // The file starts with the UTF-8 byte order mark. Edit7Caps still comes directly after the
    // section line, whereas a new file has Edit1Caps there: saving over an existing profile keeps
    // the place of the keys it already has.
    EXPECT_TRUE(contents(fileName).startsWith("\xEF\xBB\xBF[Mappings]\r\nEdit7Caps=Ő🙂\r\n"));
}

TEST_F(OptionsWindowTest, ValueThatNoProfileCanHoldIsRefusedNamingTheCharacter) {
    const QString fileName = folder.filePath(QStringLiteral("old.ini"));
    const QByteArray old = "[Mappings]\r\nEdit7Caps=Zh\r\n";
    write(fileName, old);
    // A line break would split the value's line; it is named by its code.
    Form2->table().setValue(0, "A\nB");
    // The value went straight into the table, past the field. Index 0 is Edit1Caps, so that is the
    // name the message has to give.
    saveAs(fileName);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(recorder.messages.back().text.contains(QLatin1String("U+000A")))
        << recorder.messages.back().text.toStdString();
    EXPECT_TRUE(recorder.messages.back().text.contains(QLatin1String("Edit1Caps")))
        << recorder.messages.back().text.toStdString();
    // The refusal must come before the old file is touched, and the folder listing below shows
    // that no half-written or temporary file stays beside it.
    EXPECT_EQ(contents(fileName), old);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"old.ini"});
}

// A field takes as much as a profile keeps: 2047 bytes in the file, so 2047
// Cyrillic letters (Windows-1251) but 1023 "ž" (UTF-8). Typing or pasting past
// it changes nothing.
TEST_F(OptionsWindowTest, AFieldTakesNoMoreThanAProfileCanSave) {
    struct Case {
        const char* name;
        QString full;
        QString more;
    };
    // Each "full" text takes 2046 bytes in the file and "more" takes one: 2046 one-byte letters in
    // Windows-1251, or 1023 two-byte letters in UTF-8. One step therefore reaches the limit of
    // 2047 exactly, and the next would pass it.
    const Case cases[] = {
        {"Windows-1251", QString(2046, QChar(u'ж')), QStringLiteral("ж")},
        {"UTF-8", QString(1023, QChar(u'ž')), QStringLiteral("a")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit* edit = field("Edit7Caps");
        edit->selectAll();
        edit->insert(c.full);
        // Typed: a key event may carry any character.
        const auto typeMore = [&] {
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, c.more, Qt::NoModifier);
        };
        typeMore(); // the last byte that fits
        EXPECT_EQ(edit->text(), c.full + c.more);
        typeMore();
        edit->insert(QStringLiteral("xyz"));
        EXPECT_EQ(edit->text(), c.full + c.more);
        // The table's own string is UTF-8, where the 2047 Cyrillic letters take 4094 bytes. The
        // limit is thus on the bytes in the file and not on those in the table.
        EXPECT_EQ(Form2->table()[6].Value, (c.full + c.more).toStdString());
    }
}

// Where another field makes the file UTF-8, a value that only Windows-1251
// holds in 2047 bytes is refused on saving, naming its field.
TEST_F(OptionsWindowTest, AValueTooLongForTheFileIsRefusedNamingTheField) {
    const QString fileName = folder.filePath(QStringLiteral("long.ini"));
    field("Edit7Caps")->selectAll();
    // Allowed by the field, since 2047 letters are 2047 bytes in Windows-1251. The "ž" entered
    // next forces the file to UTF-8, where each of these letters takes two bytes: 2 * 2047 = 4094,
    // the number in the message.
    field("Edit7Caps")->insert(QString(2047, QChar(u'ж')));
    field("Edit8Small")->selectAll();
    field("Edit8Small")->insert(QStringLiteral("ž"));
    saveAs(fileName);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(recorder.messages[0].text.startsWith(
        QStringLiteral("Стойността в полето на „Ж“ (Edit7Caps) заема 4094 байта във файла")))
        << recorder.messages[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(fileName));
}

// Another program's settings file holds none of the 66 keys: opening it would
// empty every field, so it is refused.
TEST_F(OptionsWindowTest, OpeningAFileThatIsNoProfileChangesNothing) {
    const QString fileName = folder.filePath(QStringLiteral("other.ini"));
    // Unlike the partial profile above, which has some known keys and is loaded, this file has
    // none at all.
    write(fileName, "[General]\r\nfoo=bar\r\n");
    type("Edit7Caps", QStringLiteral("J"));
    const QStringList before = tableValues();
    openFrom(fileName);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(recorder.messages[0].text,
              "Файлът „" + QDir::toNativeSeparators(fileName) +
                  "“ не е профил: в него няма нито един от 66-те ключа (Edit1Caps … "
                  "Edit33Small) в раздел [Mappings]. Настройките не са променени.");
    // The edited "J" must survive in both places, so the file has to be judged before the first
    // value is replaced.
    EXPECT_EQ(tableValues(), before);
    EXPECT_EQ(fieldTexts(), before);
}

} // namespace

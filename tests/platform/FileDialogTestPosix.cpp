// The file dialogs as the program shows them elsewhere than on Windows: Qt's
// own dialog, answered here as a user would answer it.
#include "platform/FileDialog.h"
#include "tests/platform/QStringPrinter.h"
#include "tests/support/TempFolder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace velmora::platform {
namespace {

FileDialogOptions profileOptions(const QString& folder) {
    FileDialogOptions options;
    options.title = QStringLiteral("Профил");
    options.filterName = QStringLiteral("Ini File");
    options.filterPattern = QStringLiteral("*.ini");
    options.defaultSuffix = QStringLiteral("ini");
    options.initialFolder = folder;
    return options;
}

// Runs answer on the dialog once it is up; answer must close it.
void whenTheDialogIsUp(std::function<void(QFileDialog&)> answer) {
    QTimer::singleShot(0, [answer = std::move(answer)] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
}

void choose(QFileDialog& dialog, const QString& fileName) {
    dialog.selectFile(fileName);
    static_cast<QDialog&>(dialog).accept(); // public there
}

QStringList visibleWindows() {
    QStringList windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
            windows << QString::fromLatin1(widget->metaObject()->className()) + u' ' +
                           widget->objectName();
        }
    }
    windows.sort();
    return windows;
}

// Qt's file dialogs would keep their history in the user's Qt settings
// (~/.config/QtProject.conf); Velmora keeps nothing between runs but the
// profiles. Within a run a dialog still starts where it last was.
TEST(FileDialogs, KeepNothingInTheUsersSettings) {
    const test::TempFolder settingsFolder;
    const QString settingsPath = QString::fromStdString(settingsFolder.path().string());
    // Where Qt would find the user's settings, in every form.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsPath);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsPath);

    const test::TempFolder files;
    const QString folder = QString::fromStdString(files.path().string());
    const QString chosen = QDir(folder).filePath(QStringLiteral("mine.ini"));
    FileDialogOptions options = profileOptions(folder);
    whenTheDialogIsUp([&](QFileDialog& dialog) { choose(dialog, chosen); });
    EXPECT_EQ(QFileInfo(getSaveFileName(nullptr, options)), QFileInfo(chosen));
    whenTheDialogIsUp([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(getOpenFileName(nullptr, options), QString());

    // Without an initial folder, the save dialog starts where it was.
    options.initialFolder.clear();
    QString startedIn;
    whenTheDialogIsUp([&](QFileDialog& dialog) {
        startedIn = dialog.directory().absolutePath();
        dialog.reject();
    });
    EXPECT_EQ(getSaveFileName(nullptr, options), QString());
    EXPECT_EQ(QFileInfo(startedIn), QFileInfo(folder));

    EXPECT_EQ(QDir(settingsPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
}

// A name typed into the dialog brings up Qt's list of the matching files
// under the field; Enter takes the name typed, and nothing of the dialog
// stays on screen over the window that asked.
TEST(FileDialogs, LeaveNothingOnScreenWhenATypedNameIsEntered) {
    const test::TempFolder files;
    files.write("latin.ini", "");
    files.write("latinica.ini", "");
    const QString folder = QString::fromStdString(files.path().string());
    const QStringList before = visibleWindows();
    bool listShown = false;
    whenTheDialogIsUp([&listShown](QFileDialog& dialog) {
        // Typed once the dialog has the keyboard and shows the folder, as a
        // user types.
        auto* files = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (files == nullptr || name == nullptr || !QTest::qWaitForWindowActive(&dialog) ||
            !QTest::qWaitFor(
                [files] { return files->model()->rowCount(files->rootIndex()) == 2; })) {
            ADD_FAILURE() << "no file name field, or the folder's two files do not show";
            dialog.reject();
            return;
        }
        QTest::keyClicks(name, QStringLiteral("lat"));
        listShown = QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; });
        // The keyboard is the list's while it shows.
        QWidget* keyboard = listShown ? QApplication::activePopupWidget() : name;
        QTest::keyClick(keyboard, Qt::Key_Return);
    });
    EXPECT_EQ(getOpenFileName(nullptr, profileOptions(folder)),
              QDir(folder).filePath(QStringLiteral("lat.ini")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(listShown) << "the list of matching names never showed";
    EXPECT_EQ(visibleWindows(), before);
}

} // namespace
} // namespace velmora::platform

#include "platform/FileDialog.h"

#include "platform/Recorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>

namespace velmora::platform {

namespace {

// Qt's file dialog writes its history and last folder into the user's Qt
// settings (HKEY_CURRENT_USER\Software\QtProject on Windows,
// ~/.config/QtProject.conf elsewhere) when it is destroyed, even from the
// portable zip; but Velmora keeps nothing between runs except the profiles
// the user saves. So each kind of dialog is made once and never destroyed:
// it ends with the process, and until then it remembers where this run was.
QFileDialog& fileDialog(QFileDialog::AcceptMode mode) {
    static QFileDialog* dialogs[2] = {};
    QFileDialog*& dialog = dialogs[mode == QFileDialog::AcceptSave ? 1 : 0];
    if (dialog == nullptr) {
        dialog = new QFileDialog; // deliberately never deleted (see above)
        dialog->setAcceptMode(mode);
        // Neither dialog insists on an existing file; the caller decides.
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
    }
    return *dialog;
}

QString runFileDialog(QWidget* parent, const FileDialogOptions& options,
                      QFileDialog::AcceptMode mode) {
    if (Recorder* recorder = Recorder::active()) {
        recorder->fileDialogs.append(options);
        return recorder->nextFileNames.isEmpty() ? QString() : recorder->nextFileNames.takeFirst();
    }
    QFileDialog& dialog = fileDialog(mode);
    // Over the window that asks, as a dialog made for it would be; unparented
    // again afterwards, so that closing that window does not destroy it.
    dialog.setParent(parent, dialog.windowFlags());
    dialog.setWindowTitle(options.title);
    dialog.setNameFilter(options.filterName + QStringLiteral(" (") + options.filterPattern + u')');
    dialog.setDefaultSuffix(options.defaultSuffix);
    if (!options.initialFolder.isEmpty()) {
        dialog.setDirectory(options.initialFolder);
    }
    if (!options.proposedName.isEmpty()) {
        dialog.selectFile(options.proposedName);
    }
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const QString chosen = accepted ? dialog.selectedFiles().value(0) : QString();
    dialog.setParent(nullptr, dialog.windowFlags());
    return chosen;
}

} // namespace

QString getSaveFileName(QWidget* parent, const FileDialogOptions& options) {
    return runFileDialog(parent, options, QFileDialog::AcceptSave);
}

QString getOpenFileName(QWidget* parent, const FileDialogOptions& options) {
    return runFileDialog(parent, options, QFileDialog::AcceptOpen);
}

QString readyProfilesFolder() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QStringLiteral(VELMORA_READY_PROFILES_FROM_BINDIR));
}

} // namespace velmora::platform

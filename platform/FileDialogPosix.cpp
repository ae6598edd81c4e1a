// The file dialogs elsewhere than on Windows: Qt's own dialog (or the
// desktop's, where Qt's platform theme provides one).
#include "platform/SystemFileDialog.h"

#include <QFileDialog>
#include <QSettings>

namespace velmora::platform {

namespace {

// Qt's file dialog reads the user's Qt settings (~/.config/QtProject.conf)
// when it is made and writes its history and last folder there when it is
// destroyed; but Velmora keeps nothing between runs except the profiles the
// user saves. Qt's settings that name no file, which only Qt itself uses in
// this program, are therefore looked for inside the program's resources:
// they read as empty there, and a write is refused before any file or folder
// is made. Set before every dialog, whatever was set since.
void keepQtSettingsInside() {
    const QString nowhere = QStringLiteral(":/velmora/no-settings");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, nowhere);
}

} // namespace

FileDialogAnswer showSystemFileDialog(QWidget* parent, const FileDialogOptions& options,
                                      FileDialogKind kind) {
    keepQtSettingsInside();
    // Made for this use and destroyed with everything of it afterwards: a
    // dialog kept hidden for the next use kept its list of matching names
    // on screen after Enter closed it.
    QFileDialog dialog(parent);
    dialog.setAcceptMode(kind == FileDialogKind::Save ? QFileDialog::AcceptSave
                                                      : QFileDialog::AcceptOpen);
    // Neither dialog insists on an existing file; the caller decides.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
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
    return {accepted ? dialog.selectedFiles().value(0) : QString(),
            dialog.directory().absolutePath()};
}

} // namespace velmora::platform

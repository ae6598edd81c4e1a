#include "platform/FileDialog.h"

#include "platform/Recorder.h"
#include "platform/SystemFileDialog.h"

#include <QCoreApplication>
#include <QDir>

namespace velmora::platform {

namespace {

QString runFileDialog(QWidget* parent, const FileDialogOptions& options, FileDialogKind kind) {
    if (Recorder* recorder = Recorder::active()) {
        recorder->fileDialogs.append(options);
        return recorder->nextFileNames.isEmpty() ? QString() : recorder->nextFileNames.takeFirst();
    }
    // The dialogs keep nothing, so this run's memory of where each was is
    // here.
    static QString lastFolders[2];
    QString& lastFolder = lastFolders[kind == FileDialogKind::Save ? 1 : 0];
    FileDialogOptions shown = options;
    if (shown.initialFolder.isEmpty()) {
        shown.initialFolder = lastFolder;
    }
    const FileDialogAnswer answer = showSystemFileDialog(parent, shown, kind);
    if (!answer.folder.isEmpty()) {
        lastFolder = answer.folder;
    }
    return answer.chosen;
}

} // namespace

QString getSaveFileName(QWidget* parent, const FileDialogOptions& options) {
    return runFileDialog(parent, options, FileDialogKind::Save);
}

QString getOpenFileName(QWidget* parent, const FileDialogOptions& options) {
    return runFileDialog(parent, options, FileDialogKind::Open);
}

QString readyProfilesFolder() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QStringLiteral(VELMORA_READY_PROFILES_FROM_BINDIR));
}

} // namespace velmora::platform

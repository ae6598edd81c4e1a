// The file dialogs that open and save profiles, and the folder of the ready
// profiles they may start in. While a Recorder exists a dialog is recorded
// and answers with the Recorder's next queued file name.
#pragma once

#include <QString>

class QWidget;

namespace velmora::platform {

struct FileDialogOptions {
    QString title;
    QString filterName;    // shown as the file type, e.g. "Ini File"
    QString filterPattern; // e.g. "*.ini"
    QString defaultSuffix; // without the dot, e.g. "ini"
    QString initialFolder; // an existing folder: the dialog reads any other path as a file name
    QString proposedName;  // file name offered in the name field, may be empty
};

// The chosen file's full path, or an empty text when the user cancelled.
// Neither dialog asks before replacing a file or requires the file to exist.
// Each dialog starts where it was last in this run when no initial folder is
// given, and neither reads nor writes the user's Qt settings (the registry on
// Windows). The system's dialog behind them is in SystemFileDialog.h.
QString getSaveFileName(QWidget* parent, const FileDialogOptions& options);
QString getOpenFileName(QWidget* parent, const FileDialogOptions& options);

// The folder of the ready profiles installed with the program, whether or not
// it exists: share/velmora/profiles beside the program's bin folder, or
// "profiles" beside the executable on Windows.
QString readyProfilesFolder();

} // namespace velmora::platform

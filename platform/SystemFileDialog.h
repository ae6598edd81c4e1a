// The system's file dialog behind FileDialog.h, one for each system: Qt's
// own dialog in FileDialogPosix.cpp, the Windows dialog itself in
// FileDialogWindows.cpp. Each is made for one use, modal over parent, and
// keeps nothing afterwards.
#pragma once

#include "platform/FileDialog.h"

#include <QString>

class QWidget;

namespace velmora::platform {

enum class FileDialogKind { Open, Save };

struct FileDialogAnswer {
    QString chosen; // the chosen file's full path; empty when the user cancelled
    QString folder; // the folder the dialog showed last, empty when unknown
};

FileDialogAnswer showSystemFileDialog(QWidget* parent, const FileDialogOptions& options,
                                      FileDialogKind kind);

} // namespace velmora::platform

// The one test hook for everything that would block or leave the program.
// While a Recorder exists, the calls of MessageBox.h, FileDialog.h, Modal.h,
// Url.h and ExceptionReport.h record what they would show and return at
// once: message boxes, exception reports and URLs are recorded, file dialogs
// answer with the queued file names (an empty name, or none left, is a
// cancel), showModal shows the dialog without blocking. One Recorder at a
// time.
#pragma once

#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

#include <QList>
#include <QString>
#include <QStringList>

class QDialog;

namespace velmora::platform {

class Recorder {
public:
    struct Message {
        MessageKind kind;
        QString title;
        QString text;
    };

    Recorder();
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    static Recorder* active();

    QList<Message> messages;
    QList<FileDialogOptions> fileDialogs;
    QStringList nextFileNames;
    QList<QDialog*> modalDialogs;
    QStringList urls;
};

} // namespace velmora::platform

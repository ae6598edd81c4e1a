#include "platform/Modal.h"

#include "platform/Recorder.h"

#include <QDialog>

namespace velmora::platform {

void showModal(QDialog& dialog) {
    if (Recorder* recorder = Recorder::active()) {
        recorder->modalDialogs.append(&dialog);
        // Every call is a fresh showing, as when the dialog runs modally and is
        // closed before the next one; so a still-open dialog is hidden first.
        if (dialog.isVisible()) {
            dialog.hide();
        }
        dialog.show();
        return;
    }
    dialog.exec();
}

} // namespace velmora::platform

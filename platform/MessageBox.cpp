#include "platform/MessageBox.h"

#include "platform/Recorder.h"

#include <QMessageBox>

namespace velmora::platform {

void showMessage(QWidget* parent, MessageKind kind, const QString& text) {
    const QString title =
        kind == MessageKind::Error ? QStringLiteral("Error") : QStringLiteral("Information");
    if (Recorder* recorder = Recorder::active()) {
        recorder->messages.append({kind, title, text});
        return;
    }
    QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Information,
                    title, text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace velmora::platform

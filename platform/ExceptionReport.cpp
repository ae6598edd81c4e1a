#include "platform/ExceptionReport.h"

#include "platform/Recorder.h"

#include <QApplication>
#include <QMessageBox>

namespace velmora::platform {

namespace {

QString& titleStore() {
    static QString title;
    return title;
}

} // namespace

void setApplicationTitle(const QString& title) {
    titleStore() = title;
}

QString applicationTitle() {
    const QString& title = titleStore();
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

QString exceptionReportText(const QString& what) {
    if (!what.isEmpty() && what.back().unicode() > u'.') {
        return what + u'.';
    }
    return what;
}

void reportException(const QString& what) {
    const QString text = exceptionReportText(what);
    if (Recorder* recorder = Recorder::active()) {
        recorder->messages.append({MessageKind::Error, applicationTitle(), text});
        return;
    }
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

} // namespace velmora::platform

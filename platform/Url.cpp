#include "platform/Url.h"

#include "platform/Recorder.h"

#include <QDesktopServices>
#include <QUrl>

namespace velmora::platform {

void openUrl(const QString& address) {
    if (Recorder* recorder = Recorder::active()) {
        recorder->urls.append(address);
        return;
    }
    // Tolerant mode keeps a "mailto:" link with blanks in its subject as it is.
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

} // namespace velmora::platform

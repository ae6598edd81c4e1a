#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace velmora::platform {

bool clipboardHasText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Empty text counts as none: pasting it would change nothing.
    return data != nullptr && data->hasText() && !data->text().isEmpty();
}

} // namespace velmora::platform

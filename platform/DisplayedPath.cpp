#include "platform/DisplayedPath.h"

#include <QDir>
#include <string>

namespace velmora::platform {

QString displayedPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString displayedPath(const std::filesystem::path& path) {
    // As UTF-8: on Windows path::string() would throw for a name outside the
    // system's narrow encoding.
    const std::u8string text = path.u8string();
    return displayedPath(QString::fromUtf8(reinterpret_cast<const char*>(text.data()),
                                           static_cast<qsizetype>(text.size())));
}

} // namespace velmora::platform

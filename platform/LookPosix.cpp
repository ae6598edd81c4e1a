#include "platform/Look.h"

#include <QApplication>
#include <QStyleFactory>

namespace velmora::platform {

void setApplicationStyle() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

} // namespace velmora::platform

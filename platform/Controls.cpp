#include "platform/Controls.h"

#include <QFrame>

namespace velmora::platform {

QFrame* makeBevel(QWidget* parent, const QString& name, const QRect& geometry) {
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(name);
    bevel->setFrameShape(geometry.width() > geometry.height() ? QFrame::HLine : QFrame::VLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(geometry);
    return bevel;
}

} // namespace velmora::platform

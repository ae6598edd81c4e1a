#include "platform/Look.h"

#include <QFontDatabase>
#include <QStringList>

namespace velmora::platform {

QFont designFont(const QString& family, int pixelHeight) {
    // Windows fonts that a Linux desktop lacks; these have Cyrillic letters and
    // close metrics, Liberation Sans being metric-compatible with Arial.
    static const QStringList standIns{QStringLiteral("Liberation Sans"),
                                      QStringLiteral("DejaVu Sans")};
    QFont font;
    // A missing family is asked for by its stand-ins straight away: asked for
    // by its own name, it sends the font matching through the system's whole
    // list of fonts before the stand-ins are tried, which costs the main
    // window a noticeable part of its start-up.
    if (QFontDatabase::hasFamily(family)) {
        font.setFamily(family);
    } else {
        font.setFamilies(standIns);
    }
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    return font;
}

} // namespace velmora::platform

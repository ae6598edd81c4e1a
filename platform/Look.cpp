#include "platform/Look.h"

#include <QStringList>

namespace velmora::platform {

QFont designFont(const QString& family, int pixelHeight) {
    // Windows fonts that a Linux desktop lacks; these have Cyrillic letters and
    // close metrics, Liberation Sans being metric-compatible with Arial.
    static const bool substituted = [] {
        const QStringList standIns{QStringLiteral("Liberation Sans"),
                                   QStringLiteral("DejaVu Sans")};
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), standIns);
        QFont::insertSubstitutions(QStringLiteral("Tahoma"), standIns);
        return true;
    }();
    (void)substituted;
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    return font;
}

} // namespace velmora::platform

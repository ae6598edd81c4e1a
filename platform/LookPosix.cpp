#include "platform/Look.h"

#include <QApplication>
#include <QIconEngine>
#include <QProxyStyle>
#include <QStyleFactory>
#include <optional>

namespace velmora::platform {

namespace {

// A style icon read from the style when it is first drawn or measured.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap which)
        : m_style(style), m_which(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // size is in device pixels here; the icon takes it in its own.
        return icon().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& icon() {
        if (!m_icon) {
            m_icon = m_style->standardIcon(m_which);
        }
        return *m_icon;
    }

    const QStyle* m_style;
    QStyle::StandardPixmap m_which;
    std::optional<QIcon> m_icon;
};

// Fusion, except that the arrow a menu bar keeps for menus that do not fit
// is read only when it is shown. The main window's menus always fit, and
// reading it at once makes Qt load every image-format plugin it has while
// the main window is being built.
class LookStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton && option == nullptr) {
            return QIcon(new DeferredIconEngine(baseStyle(), which));
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

} // namespace

void setApplicationStyle() {
    QApplication::setStyle(new LookStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
}

} // namespace velmora::platform

#include "ui/Windows.h"

#include "platform/ExceptionReport.h"
#include "platform/Look.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QString>

namespace velmora::ui {

void createWindows(const std::function<void()>& mainWindowCreated) {
    platform::setApplicationTitle(QString::fromUtf8(ApplicationTitle));
    platform::setApplicationStyle();

    Form1 = new TForm1();
    if (mainWindowCreated) {
        mainWindowCreated();
    }
    // The other windows belong to the main one: they show over it and go with it.
    Form2 = new TForm2(Form1);
    Form3 = new TForm3(Form1);
    Form4 = new TForm4(Form1);
}

QIcon windowIcon() {
    // Raw pixels rather than a PNG: reading any image file sets Qt loading
    // every image-format plugin it has, a noticeable part of start-up.
    constexpr int Side = 256;
    const QByteArray pixels =
        QResource(QStringLiteral(":/icons/velmora-256.rgba")).uncompressedData();
    if (pixels.size() != Side * Side * 4) {
        return {};
    }
    // The image only borrows the bytes; the pixmap keeps its own copy, in the
    // premultiplied form Qt draws from.
    const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), Side, Side, Side * 4,
                       QImage::Format_RGBA8888);
    return QIcon(QPixmap::fromImage(image));
}

void showMainWindow() {
    // The icon is given once the main window's native window exists: given
    // before, Qt would hand the 256-pixel image to the desktop twice while it
    // makes that window.
    Form1->winId();
    QApplication::setWindowIcon(windowIcon());
    Form1->show();
    // Now rather than at the first turn of the message loop: the window
    // manager maps the window while the other windows are built, and no
    // user input can reach them before the loop runs.
    QGuiApplication::sync();
}

void destroyWindows() {
    delete Form1; // and with it the other three
    Form1 = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
    Form4 = nullptr;
}

} // namespace velmora::ui

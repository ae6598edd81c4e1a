// Start-up as the program does it: the main window shown, with its icon,
// before the other windows are created; the icon the same image as the
// drawing in resources/icons.
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// The image Qt hands to the desktop for an icon of this size.
QImage desktopImage(const QIcon& icon, int side) {
    return icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(StartUp, ShowsTheMainWindowBeforeTheOtherWindowsAreCreated) {
    bool shown = false;
    velmora::ui::createWindows([&] {
        ASSERT_NE(Form1, nullptr);
        EXPECT_EQ(Form2, nullptr);
        EXPECT_EQ(Form3, nullptr);
        EXPECT_EQ(Form4, nullptr);
        velmora::ui::showMainWindow();
        shown = true;
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Form1->isVisible());
    for (QWidget* window : {static_cast<QWidget*>(Form2), static_cast<QWidget*>(Form3),
                            static_cast<QWidget*>(Form4)}) {
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->parent(), Form1);
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
        // Created after the icon was given, they carry it as the main window does.
        EXPECT_EQ(desktopImage(window->windowIcon(), 256), desktopImage(Form1->windowIcon(), 256))
            << window->objectName().toStdString();
    }
    velmora::ui::destroyWindows();
}

// The raw pixels built into the program are written from the PNG by
// resources/make-icons.sh; a stale or misread copy shows here.
TEST(StartUp, TheWindowIconIsTheDrawingOfTheIconFiles) {
    const QIcon icon = velmora::ui::windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(256, 256)});
    const QImage drawing(QStringLiteral(":/tests/velmora-256.png"));
    ASSERT_EQ(drawing.size(), QSize(256, 256));
    EXPECT_EQ(desktopImage(icon, 256), desktopImage(QIcon(QPixmap::fromImage(drawing)), 256));
}

} // namespace

// The program: the application object, the title, the four windows, the
// message loop. Command-line arguments other than Qt's own are not read.
#include "platform/Application.h"
#include "ui/Unit1.h"
#include "ui/Windows.h"

#include <QIcon>

int main(int argc, char* argv[]) {
    velmora::platform::Application application(argc, argv);
    velmora::platform::Application::setWindowIcon(QIcon(QStringLiteral(":/icons/velmora.png")));
    // Lets the desktop match the windows to the installed velmora.desktop.
    velmora::platform::Application::setDesktopFileName(QStringLiteral("velmora"));
    velmora::ui::createWindows([] {
        Form1->show();
        // Hands the window to the desktop at once rather than at the first
        // turn of the message loop: the window manager maps it while the
        // options, about and ready-text windows are built, which no user
        // input can reach before the loop runs.
        velmora::platform::Application::sync();
    });
    const int result = velmora::platform::Application::exec();
    velmora::ui::destroyWindows();
    return result;
}

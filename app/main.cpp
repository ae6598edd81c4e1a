// The program: the application object, the title, the four windows, the
// message loop. Command-line arguments other than Qt's own are not read.
#include "platform/Application.h"
#include "ui/Windows.h"

int main(int argc, char* argv[]) {
    velmora::platform::Application application(argc, argv);
    // Lets the desktop match the windows to the installed velmora.desktop.
    velmora::platform::Application::setDesktopFileName(QStringLiteral("velmora"));
    // The main window shows before the options, about and ready-text windows
    // are built: start-up ends when the desktop maps it.
    velmora::ui::createWindows(velmora::ui::showMainWindow);
    const int result = velmora::platform::Application::exec();
    velmora::ui::destroyWindows();
    return result;
}

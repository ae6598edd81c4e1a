#include "platform/Application.h"

#include "platform/ExceptionReport.h"

#include <exception>

namespace velmora::platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportException(QString::fromUtf8(error.what()));
    } catch (...) {
        reportException(QStringLiteral("Unknown error"));
    }
    return false;
}

} // namespace velmora::platform

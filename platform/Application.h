#pragma once

#include <QApplication>

namespace velmora::platform {

// The application object. Handlers are wrapped in guarded(); this catches
// what escapes any other event processing, so that it too is reported by the
// default exception report and the program goes on running.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace velmora::platform

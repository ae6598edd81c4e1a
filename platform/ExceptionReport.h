// The default exception report: an error that escapes an event handler is
// shown to the user in a box and the program goes on running. While a
// Recorder exists the report is recorded as a message instead.
#pragma once

#include <QString>
#include <exception>

namespace velmora::platform {

// The application title: the caption of the default exception report. Kept
// here rather than as Qt's application display name, which Qt would append to
// every window's caption. Until it is set, the application name stands in.
void setApplicationTitle(const QString& title);
QString applicationTitle();

// The report's text: a full stop is appended when the last character's code
// is above that of the full stop itself (0x2E).
QString exceptionReportText(const QString& what);

// The report: caption = the application title, error icon, one "OK" button,
// exceptionReportText(what). The program goes on afterwards.
void reportException(const QString& what);

// Runs an event handler; an exception that escapes it goes to the default
// exception report and the program goes on running.
template <class Handler> void guarded(Handler&& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& error) {
        reportException(QString::fromUtf8(error.what()));
    } catch (...) {
        reportException(QStringLiteral("Unknown error"));
    }
}

} // namespace velmora::platform

// Message boxes. While a Recorder exists they are recorded, not shown.
#pragma once

#include <QString>

class QWidget;

namespace velmora::platform {

enum class MessageKind { Error, Information };

// A modal message box with one "OK" button: the error kind is titled "Error",
// the information kind "Information".
void showMessage(QWidget* parent, MessageKind kind, const QString& text);

} // namespace velmora::platform

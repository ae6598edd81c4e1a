// Showing a window modally. While a Recorder exists the window is recorded and
// shown without blocking.
#pragma once

class QDialog;

namespace velmora::platform {

// Shows the dialog modally and returns when it is closed.
void showModal(QDialog& dialog);

} // namespace velmora::platform

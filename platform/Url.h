// Opening a web page or an e-mail in the user's own programs. While a Recorder
// exists the address is recorded instead.
#pragma once

#include <QString>

namespace velmora::platform {

// Asks the system to open the address (web page, "mailto:" link). The result
// is not examined: nothing is reported when no program opens.
void openUrl(const QString& address);

} // namespace velmora::platform

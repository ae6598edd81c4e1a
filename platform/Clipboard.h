// What the clipboard holds. Tests set the real clipboard (Qt's offscreen
// platform keeps one), so no hook is needed.
#pragma once

namespace velmora::platform {

// True when the clipboard holds text (not only a picture, not nothing).
bool clipboardHasText();

} // namespace velmora::platform

#include "platform/Look.h"

namespace velmora::platform {

// Windows draws the controls in its own style, which the layout was made for.
void setApplicationStyle() {}

} // namespace velmora::platform

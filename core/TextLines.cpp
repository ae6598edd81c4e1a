#include "core/TextLines.h"

namespace velmora {

void appendLine(std::string& text, std::string_view line) {
    if (text.empty() || text.back() == '\n') {
        text += line;
        text += '\n';
    } else {
        text += '\n';
        text += line;
    }
}

} // namespace velmora

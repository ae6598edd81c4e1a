#include "core/text/TextLines.h"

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

std::size_t countLineBreaks(std::string_view text) {
    // Byte counters over blocks short enough not to overflow, so that the
    // compiler counts a vector of bytes a step.
    constexpr std::size_t kBlock = 255;
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += kBlock) {
        const std::string_view block = text.substr(at, kBlock);
        unsigned char inBlock = 0;
        for (const char c : block) {
            inBlock = static_cast<unsigned char>(inBlock + (c == '\n'));
        }
        count += inBlock;
    }
    return count;
}

} // namespace velmora

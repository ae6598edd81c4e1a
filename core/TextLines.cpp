#include "core/TextLines.h"

namespace velmora {

TextLines TextLines::fromText(std::string_view text) {
    TextLines result;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        result.m_lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

void TextLines::appendLine(std::string_view text) {
    // A text with line breaks becomes several lines, and one that ends in a
    // line break leaves an empty last line, as when a box appends it.
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            m_lines.emplace_back(text.substr(start));
            return;
        }
        m_lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string TextLines::text() const {
    std::size_t size = 0;
    for (const auto& line : m_lines) {
        size += line.size() + 1;
    }
    std::string result;
    result.reserve(size);
    for (const auto& line : m_lines) {
        result += line;
        result += '\n';
    }
    return result;
}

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

// The line model of a text box: a text is a list of lines separated by line
// breaks ("\n"); a line break at the very end does not start a new line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class TextLines {
public:
    TextLines() = default;
    explicit TextLines(std::vector<std::string> lines) : m_lines(std::move(lines)) {}

    // Splits a box's text into its lines: "a\nb" and "a\nb\n" both hold two.
    static TextLines fromText(std::string_view text);

    std::size_t count() const { return m_lines.size(); }
    const std::string& line(std::size_t index) const { return m_lines.at(index); }
    void setLine(std::size_t index, std::string text) { m_lines.at(index) = std::move(text); }
    const std::vector<std::string>& lines() const { return m_lines; }

    // Adds text as new last line(s): a text with line breaks becomes several.
    void appendLine(std::string_view text);

    // The whole text as a box holds it after its lines were set: every line
    // followed by a line break ("" for no lines).
    std::string text() const;

private:
    std::vector<std::string> m_lines;
};

// The box's append-a-line rule on a whole text: when the text is empty or ends
// in a line break, line and a line break are added; otherwise a line break and
// line. Keeps texts that end in a line break ending in one.
void appendLine(std::string& text, std::string_view line);

} // namespace velmora

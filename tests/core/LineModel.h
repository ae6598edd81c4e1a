// The line model of a text box as a list of lines, and conversion on it: a
// text is a list of lines separated by line breaks ("\n"), and a line break at
// the very end does not start a new line. The program works on whole texts
// (core/TextConversion.h, the text box's readLinesUtf8); this is the plain
// statement of the model they stand for, which the tests check them against.
#pragma once

#include "core/TextConversion.h"
#include "core/tolatin/CyrillicToLatin.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::testing {

class TextLines {
public:
    TextLines() = default;
    explicit TextLines(std::vector<std::string> lines) : m_lines(std::move(lines)) {}

    // Splits a box's text into its lines: "a\nb" and "a\nb\n" both hold two.
    static TextLines fromText(std::string_view text) {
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

    std::size_t count() const { return m_lines.size(); }
    const std::vector<std::string>& lines() const { return m_lines; }
    void setLine(std::size_t index, std::string text) { m_lines.at(index) = std::move(text); }

    // Adds text as new last line(s), as a box appends it: a text with line
    // breaks becomes several lines, and one that ends in a line break leaves
    // an empty last line.
    void appendLine(std::string_view text) {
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

    // The whole text as a box holds it after its lines were set: every line
    // followed by a line break ("" for no lines).
    std::string text() const {
        std::string result;
        for (const auto& line : m_lines) {
            result += line;
            result += '\n';
        }
        return result;
    }

private:
    std::vector<std::string> m_lines;
};

// Convert on the line model: the converted lines followed by the signature.
inline std::vector<std::string> convertLines(const std::vector<std::string>& lines,
                                             const TMappingTable& table, bool signatureOption) {
    const CyrillicToLatin converter(table);
    std::vector<std::string> result;
    for (const auto& line : lines) {
        result.push_back(converter.convert(line));
    }
    for (auto& line : signatureLines(signatureOption)) {
        result.push_back(std::move(line));
    }
    return result;
}

} // namespace velmora::testing

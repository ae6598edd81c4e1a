// The line model of a text box: a text is a list of lines separated by line
// breaks ("\n"); a line break at the very end does not start a new line.
// (tests/core/LineModel.h states the model as a list of lines.)
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// The box's append-a-line rule on a whole text: when the text is empty or ends
// in a line break, line and a line break are added; otherwise a line break and
// line. Keeps texts that end in a line break ending in one.
void appendLine(std::string& text, std::string_view line);

// The number of line breaks ("\n") in text.
std::size_t countLineBreaks(std::string_view text);

} // namespace velmora

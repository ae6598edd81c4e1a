// The ready text: the Cyrillic original and its Latin version in one text,
// under a heading that tells readers the Latin version follows.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Appends one block of 14 items (heading lines, the input box's whole text,
// the second heading, the output box's whole text, an empty line) to the
// accumulated text, each by the box's append-a-line rule.
void appendReadyBlock(std::string& accumulated, std::string_view inputText,
                      std::string_view outputText);

} // namespace velmora

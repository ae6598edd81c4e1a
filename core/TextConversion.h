// Conversion of a box's whole text as the windows and velmora-convert do it:
// the converted text, its last line ended, then the signature lines.
#pragma once

#include "core/MappingTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The lines that every conversion appends: with the signature option one
// empty line, then always an empty line, "конвертирано с" and "Velmora".
std::vector<std::string> signatureLines(bool signatureOption);
// The same lines as the text they add to an output whose last line is ended:
// each line followed by a line break.
std::string signatureText(bool signatureOption);

// Convert on the line model: the converted lines followed by the signature.
std::vector<std::string> convertLines(const std::vector<std::string>& lines,
                                      const TMappingTable& table, bool signatureOption);

// Convert on the whole text of the input box: the whole text of the output box
// afterwards (every line, signature included, ends in a line break). The same
// as TextLines::fromText(input) -> convertLines -> TextLines::text(), in one
// pass over the text.
std::string convertText(std::string_view input, const TMappingTable& table, bool signatureOption);

} // namespace velmora

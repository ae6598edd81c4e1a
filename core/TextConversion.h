// Conversion of a box's whole text as the windows and velmora-convert do it:
// the converted text, its last line ended, then the signature lines.
#pragma once

#include "core/table/MappingTable.h"
#include "core/tolatin/CyrillicToLatin.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The lines that every conversion appends: with the signature option one
// empty line, then always an empty line, "конвертирано с" and "Velmora".
std::vector<std::string> signatureLines(bool signatureOption);
// Whether the last line of a text is still open: the text is not empty and
// does not end in a line break.
bool endsInOpenLine(std::string_view text);

// What follows a converted text, every line of it followed by lineBreak: a
// line break that ends the last line when that line is open, then the
// signature lines. Whether the last line is open is a question for the
// input, not for the converted text: a value may delete every letter of a
// line, or end in a line break itself.
std::string signatureEnding(bool lastLineOpen, bool signatureOption,
                            std::string_view lineBreak = "\n");

// Convert on the whole text of the input box: the whole text of the output box
// afterwards (every line, signature included, ends in a line break). The same
// as converting each of its lines and adding the signature lines (see
// tests/core/LineModel.h), in one pass over the text.
std::string convertText(std::string_view input, const TMappingTable& table, bool signatureOption,
                        Rules rules = Rules::Table, OtherLetters otherLetters = OtherLetters::Kept);
// The same by a converter made before.
std::string convertText(std::string_view input, const CyrillicToLatin& converter,
                        bool signatureOption);

} // namespace velmora

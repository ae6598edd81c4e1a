#include "core/TextConversion.h"

#include "core/tolatin/CyrillicToLatin.h"

namespace velmora {

std::vector<std::string> signatureLines(bool signatureOption) {
    std::vector<std::string> lines;
    if (signatureOption) {
        lines.emplace_back();
    }
    lines.emplace_back();
    lines.emplace_back("конвертирано с");
    lines.emplace_back("Velmora");
    return lines;
}

bool endsInOpenLine(std::string_view text) {
    return !text.empty() && text.back() != '\n';
}

std::string signatureEnding(bool lastLineOpen, bool signatureOption, std::string_view lineBreak) {
    std::string text;
    if (lastLineOpen) {
        text += lineBreak;
    }
    for (const auto& line : signatureLines(signatureOption)) {
        text += line;
        text += lineBreak;
    }
    return text;
}

std::string convertText(std::string_view input, const TMappingTable& table, bool signatureOption,
                        Rules rules, OtherLetters otherLetters) {
    return convertText(input, CyrillicToLatin(table, rules, otherLetters), signatureOption);
}

std::string convertText(std::string_view input, const CyrillicToLatin& converter,
                        bool signatureOption) {
    // The line model ends every line, the last one too, in a line break; no
    // key holds a line break, so the lines convert as one text.
    const std::string ending = signatureEnding(endsInOpenLine(input), signatureOption);
    std::string output;
    output.reserve(converter.outputSizeHint(input.size()) + ending.size());
    converter.convertAppend(input, output);
    output += ending;
    return output;
}

} // namespace velmora

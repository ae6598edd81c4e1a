#include "core/TextConversion.h"

#include "core/Engine.h"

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

std::vector<std::string> convertLines(const std::vector<std::string>& lines,
                                      const TMappingTable& table, bool signatureOption) {
    const Converter converter(table);
    std::vector<std::string> result;
    result.reserve(lines.size() + 4);
    for (const auto& line : lines) {
        result.push_back(converter.convert(line));
    }
    for (auto& line : signatureLines(signatureOption)) {
        result.push_back(std::move(line));
    }
    return result;
}

std::string signatureText(bool signatureOption) {
    std::string text;
    for (const auto& line : signatureLines(signatureOption)) {
        text += line;
        text += '\n';
    }
    return text;
}

std::string convertText(std::string_view input, const TMappingTable& table, bool signatureOption) {
    // The line model ends every line, the last one too, in a line break; no
    // key holds a line break, so the lines convert as one text. Whether a
    // break must be added depends on the input: a value may end in one, or
    // delete the last line's every character.
    const Converter converter(table);
    const std::string signature = signatureText(signatureOption);
    std::string output;
    output.reserve(converter.outputSizeHint(input.size()) + 1 + signature.size());
    converter.convertAppend(input, output);
    if (!input.empty() && input.back() != '\n') {
        output += '\n';
    }
    output += signature;
    return output;
}

} // namespace velmora

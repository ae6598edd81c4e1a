#include "core/Engine.h"

#include "core/TextLines.h"

namespace velmora {

// Placeholder: the literal algorithm on the whole text. To be replaced by the
// compiled fast path.
struct Converter::Plan {
    std::vector<std::pair<std::string, std::string>> steps;
};

Converter::Converter(const TMappingTable& table) {
    auto plan = std::make_shared<Plan>();
    for (const auto& entry : table) {
        plan->steps.emplace_back(entry.Key, entry.Value);
    }
    m_plan = std::move(plan);
}

std::string Converter::convert(std::string_view text) const {
    std::string out;
    convertAppend(text, out);
    return out;
}

void Converter::convertAppend(std::string_view text, std::string& out) const {
    std::string current(text);
    for (const auto& [key, value] : m_plan->steps) {
        if (key.empty()) {
            continue;
        }
        std::string next;
        std::size_t pos = 0;
        for (std::size_t hit; (hit = current.find(key, pos)) != std::string::npos;
             pos = hit + key.size()) {
            next.append(current, pos, hit - pos);
            next += value;
        }
        next.append(current, pos);
        current.swap(next);
    }
    out += current;
}

std::size_t Converter::safePrefix(std::string_view text) const {
    const std::size_t lineEnd = text.rfind('\n');
    return lineEnd == std::string_view::npos ? 0 : lineEnd + 1;
}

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

std::string convertText(std::string_view input, const TMappingTable& table,
                        bool signatureOption) {
    std::string output = Converter(table).convert(input);
    if (!output.empty() && output.back() != '\n') {
        output += '\n';
    }
    for (const auto& line : signatureLines(signatureOption)) {
        output += line;
        output += '\n';
    }
    return output;
}

} // namespace velmora

#include "core/ReadyText.h"

#include "core/text/TextLines.h"

namespace velmora {

void appendReadyBlock(std::string& accumulated, std::string_view inputText,
                      std::string_view outputText) {
    const std::string_view items[] = {
        "Ako ne chetete kirilica po-dolu e teksta na latinica",
        "",
        "---",
        "KIRILICA",
        "---",
        "",
        inputText,
        "",
        "---",
        "LATINICA",
        "---",
        "",
        outputText,
        "",
    };
    accumulated.reserve(accumulated.size() + inputText.size() + outputText.size() + 128);
    for (const std::string_view item : items) {
        appendLine(accumulated, item);
    }
}

} // namespace velmora

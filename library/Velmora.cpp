#include "velmora/velmora.hpp"

#include "core/ReadyText.h"

namespace velmora {

const char* version() {
    return VELMORA_LIBRARY_VERSION;
}

void appendReadyText(std::string& accumulated, std::string_view original, std::string_view latin) {
    appendReadyBlock(accumulated, original, latin);
}

} // namespace velmora

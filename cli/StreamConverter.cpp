#include "cli/StreamConverter.h"

namespace velmora {

bool StreamConverter::feed(std::string_view bytes, std::string& out) {
    if (bytes.empty()) {
        return true;
    }
    m_lineEnds.note(bytes);
    return m_stream.feed(bytes,
                         [&](std::string_view part) { m_converter.convertAppend(part, out); });
}

CodePageRoute::Written StreamConverter::feed(std::string_view bytes, const CodePageRoute& route,
                                             char* out) {
    if (bytes.empty()) {
        return {out, false};
    }
    m_lineEnds.note(bytes);
    return route.convert(bytes, out);
}

void StreamConverter::finish(std::string& out) {
    m_stream.finish([&](std::string_view part) { m_converter.convertAppend(part, out); });
}

void StreamConverter::breakOff() {
    m_stream.breakOff();
}

} // namespace velmora

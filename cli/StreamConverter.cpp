#include "cli/StreamConverter.h"

namespace velmora {

bool StreamConverter::feed(std::string_view bytes, std::string& out) {
    if (bytes.empty()) {
        return true;
    }
    noteLineBreak(bytes);
    return m_stream.feed(bytes,
                         [&](std::string_view part) { m_converter.convertAppend(part, out); });
}

CodePageRoute::Written StreamConverter::feed(std::string_view bytes, const CodePageRoute& route,
                                             char* out) {
    if (bytes.empty()) {
        return {out, false};
    }
    noteLineBreak(bytes);
    return route.convert(bytes, out);
}

void StreamConverter::finish(std::string& out) {
    m_stream.finish([&](std::string_view part) { m_converter.convertAppend(part, out); });
}

void StreamConverter::breakOff() {
    m_stream.breakOff();
}

void StreamConverter::noteLineBreak(std::string_view bytes) {
    if (!m_lineBreakSeen) {
        const std::size_t lf = bytes.find('\n');
        if (lf != std::string_view::npos) {
            m_lineBreakSeen = true;
            m_crLf = (lf > 0 ? bytes[lf - 1] : m_lastInputByte) == '\r';
        }
    }
    m_lastLineOpen = endsInOpenLine(bytes);
    m_lastInputByte = bytes.back();
}

} // namespace velmora

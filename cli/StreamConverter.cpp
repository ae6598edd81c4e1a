#include "cli/StreamConverter.h"

#include "core/Utf8.h"

namespace velmora {

void StreamConverter::feed(std::string_view bytes, std::string& out) {
    if (bytes.empty()) {
        return;
    }
    noteLineBreak(bytes);
    m_pending.append(bytes);
    if (m_pending.size() < m_searchAt) {
        return;
    }
    const std::size_t cut = m_converter.safePrefix(m_pending);
    convertPrefix(cut, out);
    m_searchAt = 2 * m_pending.size();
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
    convertPrefix(m_pending.size(), out);
    m_pending.shrink_to_fit();
    m_searchAt = 0;
}

void StreamConverter::breakOff() {
    m_pending.resize(utf8::lengthWithoutCutShortEnd(m_pending));
}

void StreamConverter::convertPrefix(std::size_t length, std::string& out) {
    if (length == 0) {
        return;
    }
    m_converter.convertAppend(std::string_view(m_pending).substr(0, length), out);
    m_pending.erase(0, length);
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

#include "cli/LineEnds.h"

#include "core/TextConversion.h"

namespace velmora {

void LineEnds::note(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    if (!m_lineBreakSeen) {
        const std::size_t lf = bytes.find('\n');
        if (lf != std::string_view::npos) {
            m_lineBreakSeen = true;
            // The CR may have ended the bytes before.
            m_crLf = (lf > 0 ? bytes[lf - 1] : m_lastByte) == '\r';
        }
    }
    m_lastLineOpen = endsInOpenLine(bytes);
    m_lastByte = bytes.back();
}

} // namespace velmora

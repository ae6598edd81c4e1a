#include "core/ConversionStream.h"

#include "core/Utf8.h"

#include <algorithm>

namespace velmora {

ConversionStream::ConversionStream(const Converter& converter)
    : m_converter(converter),
      m_holdLimit(std::min(kMaxHeld, converter.inputBytesFor(kHeldOutput))) {}

bool ConversionStream::feed(std::string_view bytes, const Part& part) {
    if (m_refused) {
        return false;
    }
    m_pending.append(bytes);
    if (m_pending.size() < m_searchAt && m_pending.size() <= m_holdLimit) {
        return true;
    }
    const std::size_t cut = m_converter.safePrefix(m_pending);
    if (cut > 0) {
        part(std::string_view(m_pending).substr(0, cut));
        m_pending.erase(0, cut);
    }
    if (m_pending.size() > m_holdLimit) {
        m_refused = true;
        return false;
    }
    m_searchAt = 2 * m_pending.size();
    return true;
}

void ConversionStream::finish(const Part& part) {
    if (!m_refused && !m_pending.empty()) {
        part(m_pending);
    }
    m_pending.clear();
    m_pending.shrink_to_fit();
    m_searchAt = 0;
}

void ConversionStream::breakOff() {
    m_pending.resize(utf8::lengthWithoutCutShortEnd(m_pending));
}

} // namespace velmora

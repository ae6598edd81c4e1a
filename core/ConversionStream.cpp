#include "core/ConversionStream.h"

#include "core/text/Utf8.h"

#include <algorithm>

namespace velmora {

ConversionStream::ConversionStream(const CyrillicToLatin& converter)
    : m_converter(converter), m_holdLimit(holdLimitOf(converter)) {}

std::size_t ConversionStream::holdLimitOf(const CyrillicToLatin& converter) {
    return holdLimitFor(converter.characterGrowth());
}

std::size_t ConversionStream::holdLimitFor(std::size_t growth) {
    return std::min(kMaxHeld, CyrillicToLatin::inputBytesFor(kHeldOutput, growth));
}

bool ConversionStream::feed(std::string_view bytes, const Part& part) {
    if (m_refused) {
        return false;
    }
    // What waits is mostly the start of a word, and a piece of a file holds a
    // cut within its first few bytes: what waits goes out with the piece's
    // bytes up to that cut, and the rest of the piece converts where it lies
    // rather than being copied behind them.
    if (!m_pending.empty() && m_pending.size() <= kBridge && bytes.size() > kBridge) {
        const std::size_t held = m_pending.size();
        m_pending.append(bytes.substr(0, kBridge));
        const std::size_t cut = m_converter.safePrefix(m_pending);
        if (cut >= held) {
            part(std::string_view(m_pending).substr(0, cut));
            bytes.remove_prefix(cut - held);
            m_pending.clear();
        } else {
            m_pending.resize(held);
        }
    }
    // Mostly nothing waits and the bytes hold a cut: they go without a copy.
    const bool direct = m_pending.empty();
    if (!direct) {
        m_pending.append(bytes);
    }
    const std::string_view text = direct ? bytes : std::string_view(m_pending);
    std::size_t cut = 0;
    if (text.size() >= m_searchAt || text.size() > m_holdLimit) {
        cut = m_converter.safePrefix(text);
        if (cut > 0) {
            part(text.substr(0, cut));
        }
        m_searchAt = 2 * (text.size() - cut);
    }
    if (direct) {
        m_pending.assign(bytes.substr(cut));
    } else {
        m_pending.erase(0, cut);
    }
    if (m_pending.size() > m_holdLimit) {
        m_refused = true;
        return false;
    }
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

#include "cli/Utf16Text.h"

#include "core/kernels/Scans.h"
#include "core/text/Utf8.h"

namespace velmora {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

char16_t unitOf(char first, char second, ByteOrder order) {
    const auto a = static_cast<unsigned char>(first);
    const auto b = static_cast<unsigned char>(second);
    return order == ByteOrder::Little ? char16_t(a | (b << 8)) : char16_t((a << 8) | b);
}

// The lone surrogates among the units, which the conversion to UTF-8 turns
// into U+FFFD.
std::size_t loneSurrogates(std::u16string_view units) {
    std::size_t lone = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (isHighSurrogate(units[i]) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            ++i;
        } else if (isHighSurrogate(units[i]) || isLowSurrogate(units[i])) {
            ++lone;
        }
    }
    return lone;
}

void appendUtf8(std::u16string_view units, std::string& out) {
    const std::size_t start = out.size();
    out.resize(start + 3 * units.size());
    out.resize(std::size_t(utf8::fromUtf16(units, out.data() + start) - out.data()));
}

} // namespace

std::optional<ByteOrder> utf16MarkOf(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) {
        return ByteOrder::Little;
    }
    if (bytes.starts_with("\xFE\xFF")) {
        return ByteOrder::Big;
    }
    return std::nullopt;
}

void Utf16Decoder::decode(std::string_view bytes, std::string& out) {
    m_units.resize(bytes.size() / 2 + 2);
    char16_t* w = m_units.data();
    if (m_high != 0) {
        *w++ = m_high;
        m_high = 0;
    }
    std::size_t i = 0;
    if (m_byte && !bytes.empty()) {
        *w++ = unitOf(char(*m_byte), bytes[0], m_order);
        m_byte.reset();
        i = 1;
    }
    for (; i + 1 < bytes.size(); i += 2) {
        *w++ = unitOf(bytes[i], bytes[i + 1], m_order);
    }
    if (i < bytes.size()) {
        m_byte = static_cast<unsigned char>(bytes[i]);
    }
    // A pair that the piece cuts in two is completed by the next one.
    if (w != m_units.data() && isHighSurrogate(w[-1])) {
        m_high = *--w;
    }
    const std::u16string_view units(m_units.data(), std::size_t(w - m_units.data()));
    m_replaced += loneSurrogates(units);
    appendUtf8(units, out);
}

void Utf16Decoder::finish(std::string& out) {
    for (const bool waiting : {m_high != 0, m_byte.has_value()}) {
        if (waiting) {
            ++m_replaced;
            appendUtf8(std::u16string_view(&kReplacement, 1), out);
        }
    }
    m_high = 0;
    m_byte.reset();
}

void Utf16Encoder::encode(std::string_view utf8Text, std::string& out) {
    std::string joined;
    if (!m_held.empty()) {
        joined = m_held;
        joined.append(utf8Text);
        utf8Text = joined;
    }
    m_units.resize(utf8Text.size());
    char16_t* w = m_units.data();
    const unsigned char* const end = utf8::bytesOf(utf8Text) + utf8Text.size();
    const unsigned char* const stop = utf8::toUtf16(utf8::bytesOf(utf8Text), end, w);
    m_held.assign(reinterpret_cast<const char*>(stop), std::size_t(end - stop));
    appendUnits(std::u16string_view(m_units.data(), std::size_t(w - m_units.data())), out);
}

void Utf16Encoder::finish(std::string& out) {
    if (!m_held.empty()) {
        m_held.clear();
        appendUnits(std::u16string_view(&kReplacement, 1), out);
    }
}

void Utf16Encoder::appendUnits(std::u16string_view units, std::string& out) const {
    const std::size_t start = out.size();
    out.resize(start + 2 * units.size());
    char* w = out.data() + start;
    const bool little = m_order == ByteOrder::Little;
    for (const char16_t unit : units) {
        const char low = char(unit & 0xFF);
        const char high = char(unit >> 8);
        *w++ = little ? low : high;
        *w++ = little ? high : low;
    }
}

} // namespace velmora

#include "core/tolatin/Substitution.h"

#include "core/kernels/Kernels.h"
#include "core/text/Utf8.h"
#include "core/tolatin/KeySearch.h"

#include <algorithm>

namespace velmora {

namespace {

// The output buffer is grown in blocks of at most this many input bytes, so
// that the bytes the growing zero-fills are still in cache when written.
constexpr std::size_t kBlock = 16 * 1024;

} // namespace

Substitution::Substitution(Entries entries, Images start, Images images, KeyRangeSet deferred)
    : m_entries(std::move(entries)), m_start(std::move(start)), m_images(std::move(images)),
      m_deferred(deferred) {
    auto escaped = [](std::u32string_view text) {
        return std::any_of(text.begin(), text.end(), utf8::isEscapedByte);
    };
    m_holdsEscapedBytes = std::any_of(m_images.begin(), m_images.end(), escaped) ||
                          std::any_of(m_entries.begin(), m_entries.end(),
                                      [&](const auto& entry) { return escaped(entry.second); });

    m_allShort = m_deferred.none();
    for (std::size_t i = 0; i < kKeyRangeSize; ++i) {
        utf8::appendEscaped(m_images[i], m_bytes[i]);
        m_longest = std::max(m_longest, m_bytes[i].size());
        if (m_bytes[i].size() <= kernels::kShortImage) {
            m_table.set(kernels::kUnitKeyChar + i, m_bytes[i]);
        } else {
            m_allShort = false;
        }
    }
}

// The image of a character, computed afresh by the run's entries.
std::u32string Substitution::expand(char32_t c) const {
    std::u32string text = m_start[c - kKeyRangeFirst];
    std::u32string next;
    for (const auto& [key, value] : m_entries) {
        if (text.find(key) == text.npos) {
            continue;
        }
        next.clear();
        replaceAllAppend(text, std::u32string_view(&key, 1), value, next);
        text.swap(next);
    }
    return text;
}

std::size_t Substitution::imageLength(std::size_t index) const {
    if (!m_deferred[index]) {
        return m_bytes[index].size();
    }
    // Rare: the growth limit leaves no room for such an image.
    std::string image;
    utf8::appendEscaped(expand(kKeyRangeFirst + char32_t(index)), image);
    return image.size();
}

std::size_t Substitution::outputBound(std::size_t n) const {
    // A key character takes two bytes, anything else passes through; a step
    // that starts before the end may take kWidestStep bytes and finish a
    // character or eight ASCII bytes, and the last store may reach past the
    // output's end.
    return ((n + kernels::kWidestStep + 8) * std::max<std::size_t>(m_longest, 2) + 1) / 2 +
           kernels::kOutputReach;
}

void Substitution::apply(std::string_view text, std::string& out) const {
    if (m_allShort) {
        applyShort(text, out);
    } else {
        applyGeneral(text, out);
    }
}

void Substitution::apply(std::u32string_view text, std::u32string& out) const {
    for (const char32_t c : text) {
        if (!inKeyRange(c)) {
            out += c;
        } else if (m_deferred[c - kKeyRangeFirst]) {
            out += expand(c);
        } else {
            out += m_images[c - kKeyRangeFirst];
        }
    }
}

void Substitution::applyShort(std::string_view text, std::string& out) const {
    const kernels::Kernel& kernel = kernels::active();
    const unsigned char* const end = utf8::bytesOf(text) + text.size();
    const unsigned char* p = utf8::bytesOf(text);
    std::size_t written = out.size();
    out.reserve(written + outputBound(text.size()));
    while (p < end) {
        const unsigned char* const blockEnd =
            p + std::min<std::size_t>(std::size_t(end - p), kBlock);
        // A step that starts before the block's end may go past it. The room
        // is kept from block to block and cut to size once at the end: each
        // resize writes zeros over all the room it adds.
        const std::size_t room = written + outputBound(std::size_t(blockEnd - p));
        if (out.size() < room) {
            out.resize(room);
        }
        char* const start = out.data() + written;
        const kernels::Progress done = kernel.substitute(m_table, p, blockEnd, end, start);
        p = done.read;
        written += std::size_t(done.written - start);
    }
    out.resize(written);
}

void Substitution::applyGeneral(std::string_view text, std::string& out) const {
    const unsigned char* const begin = utf8::bytesOf(text);
    const unsigned char* const end = begin + text.size();
    const unsigned char* copied = begin;
    for (const unsigned char* p = begin; p < end;) {
        if (kernels::isKeyCharAt(p, end)) {
            out.append(text.data() + (copied - begin), std::size_t(p - copied));
            const std::size_t index = kernels::keyIndexAt(p);
            if (m_deferred[index]) {
                utf8::appendEscaped(expand(kKeyRangeFirst + char32_t(index)), out);
            } else {
                out += m_bytes[index];
            }
            p += 2;
            copied = p;
        } else {
            ++p;
        }
    }
    out.append(text.data() + (copied - begin), std::size_t(end - copied));
}

} // namespace velmora

#include "core/table/TableGrowth.h"
#include "core/tolatin/Substitution.h"

namespace velmora {

namespace {

// An image longer than this (in code points) is not stored: such an image only
// arises from values that expand each other in a chain, and building all 128
// of them in advance could take far more memory than the text at hand needs.
// Such a character is expanded when the text holds it, as the literal
// algorithm would. No table that a CyrillicToLatin accepts has one: it refuses a
// table whose images could pass kMaxCharacterGrowth bytes (as many code
// points at most) before compiling it. So every image of an accepted table is
// built here, once; the fast pass writes them from the unit table (by one
// store a character, or by byte shuffles) only where every image is short
// (see Substitution::unitTable), and copies them one by one otherwise.
constexpr std::size_t kImageLimit = kMaxCharacterGrowth;

} // namespace

SubstitutionBuilder::SubstitutionBuilder() {
    for (std::size_t i = 0; i < kKeyRangeSize; ++i) {
        m_start[i] = std::u32string(1, kKeyRangeFirst + char32_t(i));
    }
    m_images = m_start;
}

SubstitutionBuilder::SubstitutionBuilder(Images start) : m_start(std::move(start)) {
    m_images = m_start;
}

void SubstitutionBuilder::add(char32_t key, const std::u32string& value) {
    m_entries.emplace_back(key, value);
    for (std::size_t i = 0; i < kKeyRangeSize; ++i) {
        std::u32string& image = m_images[i];
        if (m_deferred[i] || image.find(key) == image.npos) {
            continue;
        }
        if (image.size() == 1) {
            image = value; // the common case: the image is the key
            continue;
        }
        std::u32string next;
        for (const char32_t c : image) {
            if (c == key) {
                next += value;
            } else {
                next += c;
            }
            if (next.size() > kImageLimit) {
                break;
            }
        }
        if (next.size() > kImageLimit) {
            m_deferred.set(i);
            image.clear();
        } else {
            image = std::move(next);
        }
    }
}

KeyRangeSet SubstitutionBuilder::cannotOccurAfter(const KeyRangeSet& cannotOccurBefore) const {
    KeyRangeSet cannotOccur;
    cannotOccur.set();
    auto mark = [&cannotOccur](std::u32string_view text) {
        for (const char32_t c : text) {
            if (inKeyRange(c)) {
                cannotOccur.reset(c - kKeyRangeFirst);
            }
        }
    };
    for (std::size_t i = 0; i < kKeyRangeSize; ++i) {
        if (cannotOccurBefore[i]) {
            continue;
        }
        if (!m_deferred[i]) {
            mark(m_images[i]);
            continue;
        }
        // A deferred image was not kept: any value of the run may be in it,
        // and what the character stood for where no entry replaced it.
        cannotOccur.reset(i);
        mark(m_start[i]);
        for (const auto& entry : m_entries) {
            mark(entry.second);
        }
    }
    return cannotOccur;
}

Substitution SubstitutionBuilder::build() && {
    return Substitution(std::move(m_entries), std::move(m_start), std::move(m_images), m_deferred);
}

} // namespace velmora

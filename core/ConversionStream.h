// A text that arrives in pieces (from a file, a pipe or a text box), cut
// where its parts convert as the whole would (CyrillicToLatin::safePrefix), so
// that velmora-convert and the main window convert a text of any size in
// little memory: only the bytes after the last such cut wait for more.
//
// Those are a few bytes in any real text. A word of absurd length has no cut
// where the official rules are followed (they must see a word whole), nor
// has a long run of key letters where a letter combination is in effect; a
// stream refuses to hold more than holdLimit() bytes of one rather than grow
// with it, and the caller says so.
#pragma once

#include "core/tolatin/CyrillicToLatin.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace velmora {

class ConversionStream {
public:
    // Receives, in order, the parts of the text that convert by themselves.
    using Part = std::function<void(std::string_view)>;

    // At most kMaxHeld bytes wait for a cut, and no more than convert
    // within kHeldOutput bytes.
    static constexpr std::size_t kMaxHeld = 1024 * 1024;
    static constexpr std::size_t kHeldOutput = 4 * 1024 * 1024;
    // A piece longer than this, after a few bytes that wait, is searched
    // for a cut within its first kBridge bytes.
    static constexpr std::size_t kBridge = 4096;

    // The converter must outlive the stream.
    explicit ConversionStream(const CyrillicToLatin& converter);

    // The most bytes that wait for a cut with this converter: kMaxHeld, or
    // fewer for a table whose letters grow long (at least 512 bytes: no
    // letter grows past kMaxCharacterGrowth).
    static std::size_t holdLimitOf(const CyrillicToLatin& converter);
    // The same for a table whose characterGrowth() is growth.
    static std::size_t holdLimitFor(std::size_t growth);

    // Takes the next bytes of the text and hands over what converts now.
    // False when the bytes that wait have no cut and are more than
    // holdLimit(): all before them has been handed over, and the stream
    // takes nothing more.
    [[nodiscard]] bool feed(std::string_view bytes, const Part& part);
    // The text is complete: hands over what waits (nothing after a refusal).
    void finish(const Part& part);
    // The text breaks off here, its rest unreadable: a character that the
    // last bytes began but did not finish is dropped.
    void breakOff();

    std::size_t holdLimit() const { return m_holdLimit; }
    // The bytes that wait now (for tests and memory checks).
    std::size_t pendingSize() const { return m_pending.size(); }

private:
    const CyrillicToLatin& m_converter;
    std::size_t m_holdLimit;
    std::string m_pending;
    // A text without a cut is not searched again before it has doubled (or
    // passed the limit): a long stretch without one then costs linear time.
    std::size_t m_searchAt = 0;
    bool m_refused = false;
};

} // namespace velmora

// Hands a text that arrives in pieces on in whole characters: the bytes of a
// character that a piece cuts short wait for the next piece. Where the text
// breaks off, its reading failed, they are dropped: they are no character,
// and the text read after the break (the next FILE) must not complete them.
// The library's streams take pieces cut anywhere, but cannot give back what
// they were fed; so what may yet be dropped waits here.
#pragma once

#include "core/text/Utf8.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

class WholeCharacters {
public:
    // Calls feed with the text of piece and of the pieces before it that
    // ends on a whole character (or on bytes that are not UTF-8), in one or
    // two parts, or not at all.
    template <typename Feed> void pass(std::string_view piece, Feed&& feed);
    // The text is complete: what waits goes on as it is, as bytes that are
    // not UTF-8.
    template <typename Feed> void finish(Feed&& feed);
    // The text breaks off here.
    void breakOff() { m_held.clear(); }

private:
    // A character of UTF-8 that is cut short holds three bytes at most.
    static constexpr std::size_t kMostCutShort = 3;

    std::string m_held;
};

template <typename Feed> void WholeCharacters::pass(std::string_view piece, Feed&& feed) {
    if (piece.size() <= kMostCutShort) {
        m_held.append(piece);
        const std::size_t whole = utf8::lengthWithoutCutShortEnd(m_held);
        if (whole > 0) {
            feed(std::string_view(m_held).substr(0, whole));
            m_held.erase(0, whole);
        }
        return;
    }
    // The piece ends every character begun before it: what waits goes first,
    // by itself, so that the piece is never copied.
    if (!m_held.empty()) {
        feed(std::string_view(m_held));
        m_held.clear();
    }
    const std::size_t whole = utf8::lengthWithoutCutShortEnd(piece);
    feed(piece.substr(0, whole));
    m_held.assign(piece.substr(whole));
}

template <typename Feed> void WholeCharacters::finish(Feed&& feed) {
    if (!m_held.empty()) {
        feed(std::string_view(m_held));
        m_held.clear();
    }
}

} // namespace velmora

#include "core/tocyrillic/LatinToCyrillic.h"

#include "core/text/Ascii.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace velmora {

namespace {

// What a byte is to the loops that run over every byte of the text, one
// look-up each: a blank, an ASCII letter or digit, a byte that every address
// has one of (".", ":", "@").
enum ByteKind : std::uint8_t { kBlank = 1, kAlnum = 2, kAddressMark = 4 };
constexpr std::array<std::uint8_t, 256> kByteKinds = [] {
    std::array<std::uint8_t, 256> kinds{};
    for (const char c : std::string_view(" \t\n\v\f\r")) {
        kinds[static_cast<unsigned char>(c)] = kBlank;
    }
    for (int c = 0; c < 256; ++c) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            kinds[c] = kAlnum;
        }
    }
    for (const char c : std::string_view(".:@")) {
        kinds[static_cast<unsigned char>(c)] = kAddressMark;
    }
    return kinds;
}();

bool isBlank(char c) {
    return (kByteKinds[static_cast<unsigned char>(c)] & kBlank) != 0;
}

bool isAsciiAlnum(char c) {
    return (kByteKinds[static_cast<unsigned char>(c)] & kAlnum) != 0;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (ascii::toLower(text[i]) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Top-level domains that end a bare host name ("example.com", "abv.bg").
constexpr std::array kDomains = {"bg", "com", "net", "org", "eu", "info", "io", "de", "uk",
                                 "ru", "gov", "edu", "biz", "me", "tv",   "co", "us", "fr"};

// A web or e-mail address: "https://...", "www....", "name@host.tld", or a
// host name with a known top-level domain. Each kind has a "." (the host's),
// or a ":" or an "@" (kAddressMark): only a chunk with one is asked about.
bool isAddress(std::string_view chunk) {
    if (chunk.find("://") != std::string_view::npos || startsWithNoCase(chunk, "www.") ||
        startsWithNoCase(chunk, "mailto:")) {
        return true;
    }
    // Punctuation that closes the sentence or a bracket is not part of it.
    while (!chunk.empty() &&
           std::string_view(".,;:!?)]}\"'").find(chunk.back()) != std::string_view::npos) {
        chunk.remove_suffix(1);
    }
    const std::size_t at = chunk.find('@');
    if (at != std::string_view::npos && at > 0 && chunk.find('.', at) != std::string_view::npos) {
        return true;
    }
    const std::size_t dot = chunk.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || !isAsciiAlnum(chunk[dot - 1])) {
        return false;
    }
    const std::string domain = ascii::toLower(chunk.substr(dot + 1));
    return std::find(kDomains.begin(), kDomains.end(), domain) != kDomains.end();
}

// Letters of any alphabet that a word can be written in: a Latin word next
// to one of them is not Bulgarian in Latin letters ("café", "Straße", "Иван").
bool isOtherLetter(char32_t c) {
    return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x300 && c <= 0x3FF) ||
           (c >= 0x400 && c <= 0x52F) || (c >= 0x1E00 && c <= 0x1EFF);
}

// Punctuation that ends a sentence.
// (ASCII first: most of what stands between words.)
bool endsSentence(std::string_view character) {
    if (character.size() == 1) {
        const char c = character[0];
        return c == '.' || c == '!' || c == '?';
    }
    return character == "\u2026";
}

bool isDash(std::string_view character) {
    if (character.size() == 1) {
        return character[0] == '-';
    }
    return character == "\u2013" || character == "\u2014";
}

// The first letter of the spelling at out[start..] as a capital, when it is a
// small letter of а..я (the speller writes no other).
void capitalizeFirst(std::string& out, std::size_t start) {
    const unsigned char* const p = utf8::bytesOf(out) + start;
    const unsigned char* const end = utf8::bytesOf(out) + out.size();
    if (utf8::sequenceLength(p, end) != 2) {
        return;
    }
    const char32_t letter = utf8::decode(p, 2);
    if (letter >= U'а' && letter <= U'я') {
        // Both of two bytes: а..я and А..Я are U+0410..U+044F.
        char capital[4];
        utf8::encode(letter - 0x20, capital);
        out[start] = capital[0];
        out[start + 1] = capital[1];
    }
}

} // namespace

std::string LatinToCyrillic::convert(std::string_view text) {
    // A whole text of its own, whatever a stream has come to.
    const Context streamed = std::exchange(m_context, Context());
    std::string out;
    out.reserve(text.size() * 2);
    convertPiece(text, out);
    m_context = streamed;
    return out;
}

void LatinToCyrillic::feed(std::string_view bytes, std::string& out) {
    m_pending += bytes;
    std::size_t cut = m_pending.size();
    while (cut > 0 && !isBlank(m_pending[cut - 1])) {
        --cut;
    }
    if (cut == 0 && m_pending.size() > kMaxHeld) {
        // No blank: cut after the last ASCII character that is no part of
        // a word, or else before the last character that starts.
        cut = m_pending.size();
        while (cut > 0 && (isAsciiAlnum(m_pending[cut - 1]) ||
                           static_cast<unsigned char>(m_pending[cut - 1]) >= 0x80)) {
            --cut;
        }
        if (cut == 0) {
            cut = m_pending.size() - 1;
            while (cut > 0 && utf8::isContinuation(static_cast<unsigned char>(m_pending[cut]))) {
                --cut;
            }
        }
    }
    if (cut > 0) {
        // Room for the usual two bytes a letter, so that a piece's output
        // does not move as it grows (and no less than twice the room there
        // was, for a caller that feeds small pieces into one string).
        const std::size_t room = out.size() + 2 * cut;
        if (room > out.capacity()) {
            out.reserve(std::max(room, 2 * out.capacity()));
        }
        convertPiece(std::string_view(m_pending).substr(0, cut), out);
        m_pending.erase(0, cut);
    }
}

void LatinToCyrillic::breakOff() {
    m_pending.resize(utf8::lengthWithoutCutShortEnd(m_pending));
}

void LatinToCyrillic::finish(std::string& out) {
    convertPiece(m_pending, out);
    m_pending.clear();
    m_context = Context();
}

void LatinToCyrillic::convertPiece(std::string_view text, std::string& out) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (isBlank(text[at])) {
            if (text[at] == '\n') {
                // A blank line parts paragraphs; a line by itself may go
                // on with the sentence of the line before.
                m_context.sentenceStart = m_context.sentenceStart || m_context.lineEmpty;
                m_context.lineEmpty = true;
                m_context.lineStart = true;
            }
            out += text[at++];
            continue;
        }
        // The chunk's end, and whether it has a byte that every address has
        // (most chunks are words, which have none).
        std::size_t end = at;
        std::uint8_t kinds = 0;
        for (; end < text.size(); ++end) {
            const std::uint8_t kind = kByteKinds[static_cast<unsigned char>(text[end])];
            if ((kind & kBlank) != 0) {
                break;
            }
            kinds |= kind;
        }
        convertChunk(text.substr(at, end - at), (kinds & kAddressMark) != 0, out);
        at = end;
    }
}

// One stretch of text between blanks.
void LatinToCyrillic::convertChunk(std::string_view chunk, bool mayBeAddress, std::string& out) {
    if (mayBeAddress && isAddress(chunk)) {
        out += chunk;
        m_context.pastWord();
        return;
    }
    const unsigned char* begin = utf8::bytesOf(chunk);
    const unsigned char* end = begin + chunk.size();
    const unsigned char* p = begin;
    while (p < end) {
        // A word: ASCII letters and digits, "`" between them (ъ in chat),
        // and characters that a reading has; letters of other alphabets make
        // it something else, copied as it is.
        const unsigned char* wordEnd = p;
        bool foreign = false;
        while (wordEnd < end) {
            const char c = static_cast<char>(*wordEnd);
            if (isAsciiAlnum(c)) {
                ++wordEnd;
                continue;
            }
            if (c == '`' && wordEnd > p && wordEnd + 1 < end &&
                isAsciiAlnum(static_cast<char>(wordEnd[1]))) {
                ++wordEnd;
                continue;
            }
            if (*wordEnd < 0x80) {
                break;
            }
            const int length = utf8::sequenceLength(wordEnd, end);
            if (length <= 0) {
                break;
            }
            const std::string_view character(reinterpret_cast<const char*>(wordEnd),
                                             std::size_t(length));
            const char32_t code = utf8::decode(wordEnd, length);
            if (m_speller.readings().usesCharacter(character)) {
                wordEnd += length;
            } else if (isOtherLetter(code)) {
                foreign = true;
                wordEnd += length;
            } else {
                break;
            }
        }
        if (wordEnd == p) {
            // Not part of a word: copied, a whole character at a time.
            const int length = utf8::sequenceLength(p, end);
            const std::size_t step = length > 0 ? std::size_t(length) : 1;
            const std::string_view character(reinterpret_cast<const char*>(p), step);
            // A dash that opens a line opens a line of dialogue or the name
            // of an author.
            const bool dash = isDash(character);
            m_context.sentenceStart =
                m_context.sentenceStart || endsSentence(character) || (m_context.lineStart && dash);
            m_context.lineStart = m_context.lineStart && dash;
            m_context.lineEmpty = false;
            out += character;
            p += step;
            continue;
        }
        const std::string_view word(reinterpret_cast<const char*>(p), std::size_t(wordEnd - p));
        if (foreign) {
            out += word;
        } else {
            const std::size_t start = out.size();
            m_speller.spell(word, out, m_context.sentenceStart);
            if (m_context.sentenceStart && ascii::isDigit(static_cast<unsigned char>(word[0]))) {
                capitalizeFirst(out, start);
            }
        }
        m_context.pastWord();
        p = wordEnd;
    }
}

} // namespace velmora

#include "core/tocyrillic/LatinToCyrillic.h"

#include "core/text/Ascii.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <array>

namespace velmora {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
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
// host name with a known top-level domain.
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

} // namespace

std::string LatinToCyrillic::convert(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    convertPiece(text, out);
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
}

void LatinToCyrillic::convertPiece(std::string_view text, std::string& out) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (isBlank(text[at])) {
            out += text[at++];
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !isBlank(text[end])) {
            ++end;
        }
        convertChunk(text.substr(at, end - at), out);
        at = end;
    }
}

// One stretch of text between blanks.
void LatinToCyrillic::convertChunk(std::string_view chunk, std::string& out) {
    if (isAddress(chunk)) {
        out += chunk;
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
            out.append(reinterpret_cast<const char*>(p), step);
            p += step;
            continue;
        }
        const std::string_view word(reinterpret_cast<const char*>(p), std::size_t(wordEnd - p));
        if (foreign) {
            out += word;
        } else {
            m_speller.spell(word, out);
        }
        p = wordEnd;
    }
}

} // namespace velmora

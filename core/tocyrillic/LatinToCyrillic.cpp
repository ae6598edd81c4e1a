#include "core/tocyrillic/LatinToCyrillic.h"

#include "core/text/Ascii.h"
#include "core/text/Utf8.h"
#include "core/tocyrillic/ChatTokens.h"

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

// A blank that ends a line (a page, a vertical tab): the word after it is
// on another line.
bool endsLine(char c) {
    return c == '\n' || c == '\r' || c == '\f' || c == '\v';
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

// endOfWord() past the ASCII letters and digits at p..at.
const unsigned char* endOfWordFrom(const unsigned char* p, const unsigned char* at,
                                   const unsigned char* end, const LatinReadings& readings,
                                   bool& foreign) {
    while (at < end) {
        const char c = static_cast<char>(*at);
        if (isAsciiAlnum(c)) {
            ++at;
            continue;
        }
        if (c == '`' && at > p && at + 1 < end && isAsciiAlnum(static_cast<char>(at[1]))) {
            ++at;
            continue;
        }
        if (*at < 0x80) {
            break;
        }
        const int length = utf8::sequenceLength(at, end);
        if (length <= 0) {
            break;
        }
        const std::string_view character(reinterpret_cast<const char*>(at), std::size_t(length));
        const char32_t code = utf8::decode(at, length);
        if (readings.usesCharacter(character)) {
            at += length;
        } else if (isOtherLetter(code)) {
            foreign = true;
            at += length;
        } else {
            break;
        }
    }
    return at;
}

// The end of the word that starts at p: ASCII letters and digits, "`"
// between them (ъ in chat), and characters that a reading has; letters of
// other alphabets make it something else (foreign), copied as it is.
inline const unsigned char* endOfWord(const unsigned char* p, const unsigned char* end,
                                      const LatinReadings& readings, bool& foreign) {
    foreign = false;
    const unsigned char* at = p;
    // Most words are ASCII letters alone.
    while (at < end && isAsciiAlnum(static_cast<char>(*at))) {
        ++at;
    }
    if (at == end || (*at < 0x80 && *at != '`')) {
        return at;
    }
    return endOfWordFrom(p, at, end, readings, foreign);
}

} // namespace

std::string LatinToCyrillic::convert(std::string_view text) {
    // A whole text of its own, whatever a stream has come to.
    const Context streamed = std::exchange(m_context, Context());
    std::string out;
    out.reserve(text.size() * 2);
    convertPiece(text, false, out);
    m_context = streamed;
    return out;
}

void LatinToCyrillic::feed(std::string_view bytes, std::string& out) {
    m_pending += bytes;
    if (m_pending.size() < m_lookAgainAt && bytes.find_first_of("\n\r\f\v") == bytes.npos) {
        return;
    }
    // Room for the usual two bytes a letter, so that a piece's output does
    // not move as it grows (and no less than twice the room there was, for a
    // caller that feeds small pieces into one string).
    const std::size_t room = out.size() + 2 * m_pending.size();
    if (room > out.capacity()) {
        out.reserve(std::max(room, 2 * out.capacity()));
    }
    m_pending.erase(0, convertPiece(m_pending, true, out));
    m_lookAgainAt = 2 * m_pending.size();
}

void LatinToCyrillic::breakOff() {
    m_pending.resize(utf8::lengthWithoutCutShortEnd(m_pending));
}

void LatinToCyrillic::finish(std::string& out) {
    convertPiece(m_pending, false, out);
    m_pending.clear();
    m_lookAgainAt = 0;
    m_context = Context();
}

std::size_t LatinToCyrillic::convertPiece(std::string_view text, bool more, std::string& out) {
    m_more = more;
    std::size_t at = 0;
    while (at < text.size()) {
        if (isBlank(text[at])) {
            if (text[at] == '\n') {
                // A blank line parts paragraphs; a line by itself may go
                // on with the sentence of the line before.
                m_context.sentenceStart = m_context.sentenceStart || m_context.lineEmpty;
                m_context.lineEmpty = true;
                m_context.lineStart = true;
                m_context.afterCapital = false;
            }
            out += text[at++];
            continue;
        }
        bool mayBeAddress = false;
        const std::size_t end = chunkEnd(text, at, mayBeAddress);
        if (end == std::string_view::npos) {
            break;
        }
        const std::string_view after = text.substr(end);
        // Far enough from the end, the bytes at hand always settle it.
        if (more && after.size() < kLookAhead && !lookAhead(after).settled) {
            break;
        }
        convertChunk(text.substr(at, end - at), after, mayBeAddress, out);
        at = end;
    }
    return at;
}

std::size_t LatinToCyrillic::chunkEnd(std::string_view text, std::size_t start,
                                      bool& mayBeAddress) const {
    const std::size_t limit = std::min(text.size(), start + kMaxChunk);
    std::size_t end = start;
    std::uint8_t kinds = 0;
    for (; end < limit; ++end) {
        const std::uint8_t kind = kByteKinds[static_cast<unsigned char>(text[end])];
        if ((kind & kBlank) != 0) {
            break;
        }
        kinds |= kind;
    }
    mayBeAddress = (kinds & kAddressMark) != 0;
    if (end < limit || (end < text.size() && isBlank(text[end]))) {
        return end;
    }
    if (end == text.size()) {
        return m_more ? std::string_view::npos : end;
    }
    // Too long without a blank: cut after the last ASCII character that is
    // no part of a word, or else before the last character that starts.
    std::size_t cut = end;
    while (cut > start && (isAsciiAlnum(text[cut - 1]) || text[cut - 1] == '`' ||
                           static_cast<unsigned char>(text[cut - 1]) >= 0x80)) {
        --cut;
    }
    if (cut == start) {
        cut = end;
        while (cut > start && utf8::isContinuation(static_cast<unsigned char>(text[cut]))) {
            --cut;
        }
        if (cut == start) {
            cut = end;
        }
    }
    kinds = 0;
    for (std::size_t at = start; at < cut; ++at) {
        kinds |= kByteKinds[static_cast<unsigned char>(text[at])];
    }
    mayBeAddress = (kinds & kAddressMark) != 0;
    return cut;
}

// What follows a chunk on its line, with only spaces and tabs between, in the
// next kLookAhead bytes.
LatinToCyrillic::LookAhead LatinToCyrillic::lookAhead(std::string_view after) const {
    // A window that is full is the same whatever comes after it.
    const bool full = after.size() >= kLookAhead;
    const std::string_view window = after.substr(0, kLookAhead);
    std::size_t at = 0;
    while (at < window.size() && isBlank(window[at]) && !endsLine(window[at])) {
        ++at;
    }
    if (at == window.size()) {
        // The line ends with the text; a line that goes on past the window
        // with blanks alone is taken to go on.
        return {{}, !full, full || !m_more};
    }
    if (endsLine(window[at])) {
        return {{}, true, true};
    }
    const unsigned char* const begin = utf8::bytesOf(window) + at;
    const unsigned char* const end = utf8::bytesOf(window) + window.size();
    bool foreign = false;
    const unsigned char* const wordEnd = endOfWord(begin, end, m_speller.readings(), foreign);
    // Where the word stops, the bytes that stop it must be at hand.
    bool settled = full || !m_more;
    if (!settled && wordEnd < end) {
        settled = *wordEnd < 0x80 ? *wordEnd != '`' || wordEnd + 1 < end
                                  : utf8::sequenceLength(wordEnd, end) != utf8::kCutShort;
    }
    if (foreign) {
        return {{}, false, settled};
    }
    return {std::string_view(reinterpret_cast<const char*>(begin), std::size_t(wordEnd - begin)),
            false, settled};
}

// The word just spelled at out[start..], respelled where the words next to
// it settle it otherwise ("Az sam" Аз съм); returns its letters as written.
std::string_view LatinToCyrillic::settleByNeighbours(std::string_view word, bool endsChunk,
                                                     std::string_view after, std::size_t start,
                                                     std::string& out) {
    const std::string_view letters = m_speller.lastLetters();
    std::string_view other;
    std::string article;
    if (neighbours::mayChange(letters)) {
        m_letters.assign(letters);
        std::string_view next;
        // Only a word that ends its chunk has a word after it.
        const std::string_view nextLatin = endsChunk ? lookAhead(after).word : std::string_view();
        if (!nextLatin.empty()) {
            m_aside.clear();
            m_speller.spell(nextLatin, m_aside, false);
            next = m_speller.lastLetters();
        }
        other = neighbours::instead(m_letters, m_context.previous(), next);
    } else if (neighbours::mayTakeArticle(letters)) {
        // The form in "-ът" that is used most, unless the one in "-ат" is
        // used more.
        const WordTrie& list = m_speller.words()->bulgarian();
        const auto weight = [&](std::string_view form) {
            const WordTrie::Node node = list.find(form);
            return node == WordTrie::kNone ? WordTrie::kNotAWord : list.weight(node);
        };
        int best = weight(letters);
        for (std::string& form : neighbours::articleForms(letters, m_context.previous())) {
            const int formWeight = weight(form);
            if (formWeight != WordTrie::kNotAWord && formWeight >= best) {
                best = formWeight;
                article = std::move(form);
            }
        }
        other = article;
        m_letters.assign(letters);
    } else {
        return letters;
    }
    m_aside.clear();
    if (!other.empty() && m_speller.respell(word, other, m_aside)) {
        out.replace(start, std::string::npos, m_aside);
        m_letters.assign(other);
    }
    return m_letters;
}

// One stretch of text between blanks; after is the rest of the piece.
void LatinToCyrillic::convertChunk(std::string_view chunk, std::string_view after,
                                   bool mayBeAddress, std::string& out) {
    const bool afterNumber = std::exchange(m_context.afterNumber, false);
    const bool chatToken = chat::mayBeToken(chunk, afterNumber);
    if ((mayBeAddress && isAddress(chunk)) || (chatToken && chat::isKeptToken(chunk))) {
        out += chunk;
        m_context.pastWord(false, {});
        return;
    }
    if (chatToken) {
        m_context.afterNumber = chat::isNumber(chunk);
        if (const chat::Unit unit = chat::unitOrAbbreviation(chunk, afterNumber);
            unit.latinLength != 0) {
            // The punctuation after it goes on as below (a point may end
            // the sentence).
            out += unit.cyrillic;
            m_context.pastWord(false, {});
            chunk.remove_prefix(unit.latinLength);
        }
    }
    const unsigned char* begin = utf8::bytesOf(chunk);
    const unsigned char* end = begin + chunk.size();
    const unsigned char* p = begin;
    bool initialBefore = false;
    while (p < end) {
        bool foreign = false;
        const unsigned char* wordEnd = endOfWord(p, end, m_speller.readings(), foreign);
        if (wordEnd == p) {
            // Not part of a word: copied, a whole character at a time.
            const int length = utf8::sequenceLength(p, end);
            const std::size_t step = length > 0 ? std::size_t(length) : 1;
            const std::string_view character(reinterpret_cast<const char*>(p), step);
            // A dash that opens a line after a sentence's end or a colon
            // opens a line of dialogue or the name of an author; after
            // other words it is a dash in a sentence that goes on.
            const bool dash = isDash(character);
            // A letter in capitals and a point is an initial ("G. S. Rakovski").
            const bool initial = initialBefore && character == ".";
            initialBefore = false;
            m_context.sentenceStart = m_context.sentenceStart ||
                                      (endsSentence(character) && !initial) ||
                                      (m_context.lineStart && dash && m_context.afterColon);
            m_context.afterColon = character == ":";
            m_context.lineStart = m_context.lineStart && dash;
            m_context.lineEmpty = false;
            // After an initial a surname may follow ("A. P. 4ehov").
            m_context.afterCapital = initial;
            m_context.previousLength = 0;
            out += character;
            p += step;
            continue;
        }
        const std::string_view word(reinterpret_cast<const char*>(p), std::size_t(wordEnd - p));
        bool capital = ascii::isCapital(word[0]);
        bool nameMayFollow = true;
        std::string_view letters;
        if (foreign) {
            out += word;
        } else {
            using Spelled = CyrillicSpeller::Spelled;
            const std::size_t start = out.size();
            // A word with a capital that another one follows is a name even
            // where a sentence begins ("-- Nesho Bonchev"), and so is one
            // alone on a line that a dash opens, as an author's is ("--
            // Balzak").
            bool startsSentence = m_context.sentenceStart;
            if (startsSentence && capital && wordEnd == end) {
                const LookAhead following = lookAhead(after);
                const std::string_view next = following.word;
                startsSentence = !(
                    next.empty() ? m_context.lineStart && !m_context.lineEmpty && following.lineEnds
                                 : ascii::isCapital(static_cast<unsigned char>(next[0])));
            }
            const Spelled spelled = m_speller.spell(word, out, startsSentence);
            letters = m_speller.lastLetters();
            if (spelled == Spelled::kListed &&
                (neighbours::mayChange(letters) || neighbours::mayTakeArticle(letters))) {
                letters = settleByNeighbours(word, wordEnd == end, after, start, out);
            }
            // A name of the list ("4avdar" Чавдар), or a surname in no list.
            if (ascii::isDigit(static_cast<unsigned char>(word[0])) &&
                (m_context.sentenceStart ||
                 (spelled == Spelled::kListed && m_speller.words()->isName(letters)) ||
                 (m_context.afterCapital && spelled == Spelled::kGuessed))) {
                capitalizeFirst(out, start);
                capital = true;
            }
            // A capital where a sentence begins says nothing of a name but
            // for a word in no list or a name of the list ("Sa6o 4ernokov",
            // not "Marzelivi 4elovek").
            if (capital && m_context.sentenceStart && spelled != Spelled::kGuessed &&
                !(spelled == Spelled::kListed && m_speller.words()->isName(letters))) {
                nameMayFollow = false;
            }
        }
        initialBefore = capital && word.size() == 1;
        m_context.pastWord(capital && nameMayFollow, letters);
        p = wordEnd;
    }
}

} // namespace velmora

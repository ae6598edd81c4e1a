// Latin Bulgarian text (the official system, the chat styles, or a mix) into
// Cyrillic, word by word with CyrillicSpeller. Web and e-mail addresses,
// numbers, emoticons, @handles, English words and text already in Cyrillic
// (or in another alphabet) stay as they are, units after a number and
// abbreviations that their points show are Bulgarian ("5 km" 5 км; see
// ChatTokens.h); everything that is not a word is copied.
// The text may arrive in pieces: a stretch between blanks waits until it is
// complete, and then until the word after it on its line is (it may settle
// that stretch's last word: "Az sam" Аз съм); a line that ends goes out whole.
// A stretch without a blank is taken in parts of at most kMaxChunk bytes, and
// the word after one is looked for in the next kLookAhead bytes only, in a
// whole text as in pieces: so the result does not depend on the pieces, and
// memory stays small and time linear whatever the bytes.
//
// A word takes the case of its Latin letters. A chat digit that starts a word
// has none: it stands for a capital where a sentence begins (at the start of
// the text or of a paragraph, after ".", "!", "?" or "…" but not after an
// initial, or after a dash that opens a line after such an end or a colon),
// in a name ("4avdar" Чавдар, which the word list has
// only with a capital) and in a word in no list after a word with a capital
// (a surname: "Sa6o 4ernokov" Сашо Черноков), for a small letter elsewhere.
#pragma once

#include "core/tocyrillic/CyrillicSpeller.h"
#include "core/tocyrillic/NeighbourWords.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

class LatinToCyrillic {
public:
    // The longest stretch converted at once: a longer one without a blank is
    // cut after its last ASCII character that is no part of a word, or else
    // before the last character that starts, or else anywhere (bytes that
    // start no character cannot be a word).
    static constexpr std::size_t kMaxChunk = 32 * 1024;
    // How far past a stretch the word after it is looked for.
    static constexpr std::size_t kLookAhead = 32 * 1024;
    // The most a stream holds back after a piece, besides the piece itself.
    static constexpr std::size_t kMaxHeld = 2 * (kMaxChunk + kLookAhead);

    LatinToCyrillic(std::shared_ptr<const WordData> words, LatinReadings readings)
        : m_speller(std::move(words), std::move(readings)) {}

    // A whole text.
    std::string convert(std::string_view text);

    // Takes the next bytes of a text and appends to out what can be
    // converted so far; finish() converts what was held back.
    void feed(std::string_view bytes, std::string& out);
    void finish(std::string& out);
    // Drops the part of a character that the text broke off in (its reading
    // failed): it is no character.
    void breakOff();
    std::size_t pendingSize() const { return m_pending.size(); }
    // The word data it chooses with.
    const std::shared_ptr<const WordData>& words() const { return m_speller.words(); }

private:
    // What stands after a stretch on its line: the word (empty when there is
    // none, or it is of another alphabet), whether the line ends first, and
    // whether the bytes at hand settle both (they always do when more is
    // false: the text ends with them).
    struct LookAhead {
        std::string_view word;
        bool lineEnds = false;
        bool settled = true;
    };

    // Converts text from its start as far as the bytes at hand settle (all
    // of it when more is false); returns how far that is.
    std::size_t convertPiece(std::string_view text, bool more, std::string& out);
    // The end of the stretch that starts at start (and whether it has a byte
    // that every address has), or npos when the bytes at hand do not tell.
    std::size_t chunkEnd(std::string_view text, std::size_t start, bool& mayBeAddress) const;
    // after: the rest of the text at hand; mayBeAddress: whether the chunk
    // has a byte that every address has.
    void convertChunk(std::string_view chunk, std::string_view after, bool mayBeAddress,
                      std::string& out);
    LookAhead lookAhead(std::string_view after) const;
    // endsChunk: whether the word ends its chunk, after which the rest of
    // the piece is after.
    std::string_view settleByNeighbours(std::string_view word, bool endsChunk,
                                        std::string_view after, std::size_t start,
                                        std::string& out);

    CyrillicSpeller m_speller;
    std::string m_pending;
    // The size m_pending has to reach before it is looked at again, unless a
    // line ends: twice what was left the last time, so that small pieces
    // after a long stretch held back do not look at it again and again.
    std::size_t m_lookAgainAt = 0;
    // Whether more of the text may come after the bytes being converted.
    bool m_more = false;
    // Spellings made aside: of the word after a word, of a word respelled.
    std::string m_aside;
    // The letters of a word whose neighbours were looked at (lower-case
    // Windows-1251).
    std::string m_letters;
    // Where the text has come to: whether the next word begins a sentence
    // (a chat digit, which has no case, then stands for a capital: "4ovek"
    // Човек), and whether the line so far holds only blanks and dashes, and
    // only blanks; whether the word before, with only spaces after it, has a
    // capital first (a name may follow it: "Stilian 4ilingirov"); the letters
    // of the word before, with only blanks after it (empty when something
    // else came after it, or it was no Bulgarian word or a long one).
    struct Context {
        bool sentenceStart = true;
        bool lineStart = true;
        bool lineEmpty = true;
        bool afterCapital = false;
        bool afterColon = false;
        // Whether the last stretch between blanks was a number (a unit may
        // follow: "5 km").
        bool afterNumber = false;
        char previousLetters[neighbours::kMaxNeighbourLength] = {};
        std::size_t previousLength = 0;

        std::string_view previous() const { return {previousLetters, previousLength}; }
        void pastWord(bool capital, std::string_view letters) {
            sentenceStart = lineStart = lineEmpty = afterColon = false;
            afterCapital = capital;
            previousLength = letters.size() <= sizeof previousLetters ? letters.size() : 0;
            for (std::size_t i = 0; i < previousLength; ++i) {
                previousLetters[i] = letters[i];
            }
        }
    };
    Context m_context;
};

} // namespace velmora

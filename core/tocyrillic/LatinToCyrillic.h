// Latin Bulgarian text (the official system, the chat styles, or a mix) into
// Cyrillic, word by word with CyrillicSpeller. Web and e-mail addresses,
// numbers, emoticons, @handles, English words and text already in Cyrillic
// (or in another alphabet) stay as they are, units after a number and
// abbreviations that their points show are Bulgarian ("5 km" 5 км; see
// ChatTokens.h); everything that is not a word is copied.
// The text may arrive in pieces: only the part after the last blank is held
// back, and the stretch before it while its line goes on (the word after its
// last word may settle that word: "Az sam" Аз съм), so memory stays small
// whatever the size of the text, and a line that ends goes out whole.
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
    // Text held back at most while waiting for a blank; a longer stretch
    // without one is cut between words, or else anywhere.
    static constexpr std::size_t kMaxHeld = 64 * 1024;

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
    // Converts text; following is the text held back after it, where the
    // word after text's last word may be seen.
    void convertPiece(std::string_view text, std::string_view following, std::string& out);
    // after: the rest of the piece; mayBeAddress: whether the chunk has a
    // byte that every address has.
    void convertChunk(std::string_view chunk, std::string_view after, bool mayBeAddress,
                      std::string& out);
    std::string_view nextWord(std::string_view after) const;
    bool lineEndsAfter(std::string_view after) const;
    // endsChunk: whether the word ends its chunk, after which the rest of
    // the piece is after.
    std::string_view settleByNeighbours(std::string_view word, bool endsChunk,
                                        std::string_view after, std::size_t start,
                                        std::string& out);

    CyrillicSpeller m_speller;
    std::string m_pending;
    // The text after the piece being converted, held back.
    std::string_view m_following;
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

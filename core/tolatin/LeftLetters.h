// The Cyrillic letters that a converted text still holds: those the table has
// no key for and no rule writes in Latin letters. velmora-convert names them
// and the main window marks them, for a reader of Latin letters cannot read
// them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::cyrillic {

// Hands the text (UTF-8) to piece in order, cut into pieces that are runs of
// letters outside the table (outside true) and the text between them, so
// that a window can mark the letters a reader of Latin letters cannot read.
void splitAtLettersOutsideTable(std::string_view text,
                                const std::function<void(std::string_view, bool outside)>& piece);

// The Cyrillic letters outside the table that a converted text holds, each
// with the line (from 1) where it first appears, in order of appearance.
class LeftLetters {
public:
    struct Letter {
        char32_t letter;
        std::size_t line;
    };

    // Takes the next piece of the text (UTF-8; it may be cut anywhere).
    void scan(std::string_view text);
    // Takes the next piece of the text, known to hold none of the letters
    // (and to end on a whole character), by its number of line breaks.
    void pass(std::size_t lineBreaks) { m_lineBreaks += lineBreaks; }

    const std::vector<Letter>& letters() const { return m_letters; }

private:
    std::vector<Letter> m_letters;
    std::size_t m_lineBreaks = 0;
    // The first byte of a letter that the piece's end cut short.
    std::string m_carry;
};

} // namespace velmora::cyrillic

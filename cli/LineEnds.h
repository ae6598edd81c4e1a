// What velmora-convert notes of the line ends of a text that arrives in
// pieces, for the signature lines it appends: the line break of the first
// line, which they take, and whether the last line is open.
#pragma once

#include <string_view>

namespace velmora {

class LineEnds {
public:
    // Notes the next bytes of the text.
    void note(std::string_view bytes);

    // "\r\n" when the text's first line ends in CR LF, else "\n".
    std::string_view lineBreak() const { return m_crLf ? "\r\n" : "\n"; }
    // Whether the last line of the text so far is open (see endsInOpenLine).
    bool lastLineOpen() const { return m_lastLineOpen; }

private:
    bool m_lineBreakSeen = false;
    bool m_crLf = false;
    bool m_lastLineOpen = false;
    char m_lastByte = '\0';
};

} // namespace velmora

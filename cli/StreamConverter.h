// Converts a text that arrives in pieces, holding back only the bytes that
// the engine cannot convert yet (core/ConversionStream.h), so that memory
// stays small whatever the size of the text. It also notes the text's
// line-break style.
#pragma once

#include "cli/LineEnds.h"
#include "core/ConversionStream.h"
#include "core/TextConversion.h"
#include "core/tolatin/CodePageRoute.h"
#include "core/tolatin/CyrillicToLatin.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

class StreamConverter {
public:
    explicit StreamConverter(const TMappingTable& table, Rules rules = Rules::Table,
                             OtherLetters otherLetters = OtherLetters::Kept)
        : m_converter(table, rules, otherLetters), m_stream(m_converter) {}
    // The stream refers to the converter beside it.
    StreamConverter(const StreamConverter&) = delete;
    StreamConverter& operator=(const StreamConverter&) = delete;

    // Takes the next bytes of the text and appends to out what can be
    // converted so far. False when the text holds a stretch without any cut
    // longer than holdLimit() (see core/ConversionStream.h): out then ends
    // before it, and nothing more converts.
    [[nodiscard]] bool feed(std::string_view bytes, std::string& out);
    // Takes the next bytes of a Windows-1251 text, in which every byte is a
    // character, and writes their conversion by route at once at out (room
    // for route.outputBound(bytes.size()) bytes).
    CodePageRoute::Written feed(std::string_view bytes, const CodePageRoute& route, char* out);
    // The text is complete: appends the conversion of what was held back.
    void finish(std::string& out);
    // The text breaks off here, its rest unreadable: a character that the
    // last bytes began but did not finish is dropped, so that the output
    // ends on a whole character and no later text joins the fragment.
    void breakOff();

    // See LineEnds.
    std::string_view lineBreak() const { return m_lineEnds.lineBreak(); }
    bool lastLineOpen() const { return m_lineEnds.lastLineOpen(); }
    // The converter it feeds.
    const CyrillicToLatin& converter() const { return m_converter; }
    // The most bytes one character of the text can become.
    std::size_t characterGrowth() const { return m_converter.characterGrowth(); }
    // The most bytes held back, and those held back now (for tests and
    // memory checks).
    std::size_t holdLimit() const { return m_stream.holdLimit(); }
    std::size_t pendingSize() const { return m_stream.pendingSize(); }

private:
    CyrillicToLatin m_converter;
    ConversionStream m_stream;
    LineEnds m_lineEnds;
};

} // namespace velmora

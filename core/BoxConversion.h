// Convert in the main window: the text of the input box, read a piece at a
// time, converted into the output box, which must hold the whole result.
// Memory beyond the two boxes stays small (core/ConversionStream.h), and the
// size of the result is known before anything is converted: a text whose
// result the box could not sensibly hold is refused, with a message that
// names the size and points to velmora-convert, which streams.
#pragma once

#include "core/tolatin/CyrillicToLatin.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace velmora {

class BoxConversion {
public:
    // The most bytes of converted text (UTF-8) a box takes: it holds them
    // as UTF-16, up to twice as many, besides their layout.
    static constexpr std::size_t kMaxOutput = std::size_t{512} << 20;
    // Pieces of this many bytes, or fewer where the conversion of one would
    // pass kPieceOutput bytes.
    static constexpr std::size_t kPieceSize = 64 * 1024;
    static constexpr std::size_t kPieceOutput = 4 * 1024 * 1024;

    using Sink = std::function<void(std::string_view)>;
    // Hands the whole text to the sink in order, in pieces of about
    // pieceSize() bytes that may be cut anywhere.
    using Reader = std::function<void(const Sink&)>;

    // What a box knows of its text without reading it: its length and that
    // of its longest line, in UTF-16 units (a line break one).
    struct Shape {
        std::size_t units;
        std::size_t longestLine;
    };

    // A character outside the key range becomes at most this many bytes (an
    // ISO 9 text; three for any other UTF-16 unit).
    static constexpr std::size_t kOtherUnitBytes = 8;

    // The converter must outlive this object.
    explicit BoxConversion(const CyrillicToLatin& converter) : m_converter(converter) {}

    std::size_t pieceSize() const;

    // Empty when the text converts; otherwise why it does not, in Bulgarian
    // for the user: its conversion would pass kMaxOutput, or it holds a
    // stretch too long to convert (see core/ConversionStream.h). Where the
    // text's shape shows that neither can be, it is not read; otherwise it
    // is read once and counted, converted only where counting cannot tell.
    std::string refusal(const Shape& shape, const Reader& read) const;

    // Converts the text that refusal() accepted, handing the result over in
    // pieces, in order.
    void convert(const Reader& read, const Sink& write) const;

private:
    bool fitsUnread(const Shape& shape) const;

    const CyrillicToLatin& m_converter;
};

// A size in megabytes (2^20 bytes, as Windows counts them), rounded up to a
// tenth and written as Bulgarian writes numbers: "8 191,8" (a no-break space
// between thousands).
std::string bulgarianMegabytes(std::size_t bytes);

} // namespace velmora

// UTF-16 text on the command line: the form Windows Notepad saves as
// "Unicode" and Windows PowerShell 5 redirects into, read and written in
// pieces cut anywhere, as the engine's UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

enum class ByteOrder { Little, Big };

// The byte order that the byte order mark at the start of bytes (FF FE or
// FE FF) names, or nullopt when there is none.
std::optional<ByteOrder> utf16MarkOf(std::string_view bytes);

// Reads UTF-16 bytes that arrive in pieces as UTF-8 text. A unit or a
// surrogate pair that a piece cuts short waits for the next one; a unit
// that is no character (a lone surrogate, a last byte without its pair)
// becomes U+FFFD and is counted.
class Utf16Decoder {
public:
    explicit Utf16Decoder(ByteOrder order) : m_order(order) {}

    // Appends the UTF-8 text of the next bytes to out.
    void decode(std::string_view bytes, std::string& out);
    // The text is complete: what waits is no character.
    void finish(std::string& out);

    // Units written as U+FFFD so far.
    std::size_t replaced() const { return m_replaced; }

private:
    ByteOrder m_order;
    // The first byte of a unit that the last piece cut short.
    std::optional<unsigned char> m_byte;
    // A high surrogate that ended the last piece, waiting for its pair.
    char16_t m_high = 0;
    std::u16string m_units;
    std::size_t m_replaced = 0;
};

// Writes UTF-8 text, given in pieces, as UTF-16. A character that a piece
// cuts short waits for the next one; a byte that begins no well-formed
// sequence becomes U+FFFD.
class Utf16Encoder {
public:
    explicit Utf16Encoder(ByteOrder order) : m_order(order) {}

    ByteOrder order() const { return m_order; }
    // Appends the UTF-16 bytes of the next piece of text to out.
    void encode(std::string_view utf8, std::string& out);
    // The text is complete: a character still cut short becomes U+FFFD.
    void finish(std::string& out);

private:
    void appendUnits(std::u16string_view units, std::string& out) const;

    ByteOrder m_order;
    std::string m_held;
    std::u16string m_units;
};

} // namespace velmora

// The conversion engine. Its result is, for every table, exactly that of the
// literal algorithm: for each line, the 66 entries in application order, each a
// case-sensitive, leftmost, non-overlapping replace-all on the result of the
// entries before it. Text is UTF-8; bytes that are not valid UTF-8 are opaque:
// they match no key and pass through unchanged (and such bytes in a value
// stay opaque where it is inserted). No key holds a line break, so a whole
// text converts the same as its lines one by one.
#pragma once

#include "core/MappingTable.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A table compiled for fast conversion. Cheap enough to build per conversion;
// it copies what it needs, so the table may change afterwards.
class Converter {
public:
    explicit Converter(const TMappingTable& table);

    // Converts any text (lines and line ends included).
    std::string convert(std::string_view text) const;
    // Appends the conversion of text to out.
    void convertAppend(std::string_view text, std::string& out) const;

    // The room to reserve for converting inputSize bytes: enough for the
    // built-in table and any table like it, so that the output is allocated
    // once (a table whose values are long may still need more).
    std::size_t outputSizeHint(std::size_t inputSize) const;

    // For streaming: the length of a prefix of text after which a cut changes
    // nothing, i.e. convert(prefix) + convert(rest) == convert(text) for every
    // continuation of the text. It never cuts inside a UTF-8 sequence, so a
    // chunk may end in the middle of a character. With the built-in keys and
    // no letter combination in effect, that is all of text but a character the
    // chunk cuts short; otherwise it is the start of the last character that no
    // key holds (or of the last invalid byte). 0 when no such cut exists.
    std::size_t safePrefix(std::string_view text) const;

    // The implementation's private state.
    struct Plan;

private:
    std::shared_ptr<const Plan> m_plan;
};

// The lines that every conversion appends: with the signature option one
// empty line, then always an empty line, "конвертирано с" and "Velmora".
std::vector<std::string> signatureLines(bool signatureOption);
// The same lines as the text they add to an output whose last line is ended:
// each line followed by a line break.
std::string signatureText(bool signatureOption);

// Convert on the line model: the converted lines followed by the signature.
std::vector<std::string> convertLines(const std::vector<std::string>& lines,
                                      const TMappingTable& table, bool signatureOption);

// Convert on the whole text of the input box: the whole text of the output box
// afterwards (every line, signature included, ends in a line break). The same
// as TextLines::fromText(input) -> convertLines -> TextLines::text(), in one
// pass over the text.
std::string convertText(std::string_view input, const TMappingTable& table, bool signatureOption);

} // namespace velmora

#include "core/BoxConversion.h"

#include "core/ConversionStream.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr std::size_t kMegabyte = std::size_t{1} << 20;
constexpr std::string_view kNoBreakSpace = "\u00A0";

// A whole number with its thousands apart: "1 048 576".
std::string grouped(std::size_t number) {
    std::string digits = std::to_string(number);
    for (std::size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, kNoBreakSpace);
    }
    return digits;
}

std::string tooLargeText(const std::string& size) {
    return "Конвертираният текст би бил " + size + " МБ, а в прозореца се побират до " +
           grouped(BoxConversion::kMaxOutput / kMegabyte) +
           " МБ. Нищо не е конвертирано.\nГолям текст конвертирайте с velmora-convert, който "
           "чете и пише файлове с всякаква големина, например:\nvelmora-convert вход.txt > "
           "изход.txt";
}

std::string unheldText(Rules rules, std::size_t holdLimit) {
    const std::string limit = grouped(holdLimit) + " байта";
    if (rules == Rules::Official) {
        return "Текстът съдържа дума, по-дълга от " + limit +
               ". Правилата на Закона за транслитерацията се прилагат само върху цяла дума, "
               "а толкова дълга дума не се конвертира. Нищо не е конвертирано.";
    }
    return "Текстът съдържа поредица от букви без друг знак между тях, по-дълга от " + limit +
           ". Съчетанията от букви в таблицата се търсят само в цяла такава поредица, а "
           "толкова дълга не се конвертира. Нищо не е конвертирано.";
}

} // namespace

std::string bulgarianMegabytes(std::size_t bytes) {
    const std::size_t rest = bytes % kMegabyte * 10;
    const std::size_t tenths = bytes / kMegabyte * 10 + rest / kMegabyte + (rest % kMegabyte != 0);
    return grouped(tenths / 10) + "," + std::to_string(tenths % 10);
}

std::size_t BoxConversion::pieceSize() const {
    return std::min(kPieceSize, m_converter.inputBytesFor(kPieceOutput));
}

bool BoxConversion::fitsUnread(const Shape& shape) const {
    // A key character is one unit and becomes at most characterGrowth()
    // bytes ("ѐ", which keeps its grave, included); any other unit at most
    // kOtherUnitBytes. A stretch without a cut lies within a line, and the
    // line break before it, at most three bytes of UTF-8 a unit.
    const std::size_t perUnit = std::max(m_converter.characterGrowth(), kOtherUnitBytes);
    return shape.units <= kMaxOutput / perUnit &&
           shape.longestLine <= (ConversionStream::holdLimitOf(m_converter) - 1) / 3;
}

std::string BoxConversion::refusal(const Shape& shape, const Reader& read) const {
    // Most texts are far from either limit: nothing to count.
    if (fitsUnread(shape)) {
        return {};
    }
    ConversionStream stream(m_converter);
    // Counting is cheap and exact for a table that converts character by
    // character; any other converts to count, and stops at the limit.
    const bool counted = m_converter.convertsPerCharacter();
    std::size_t size = 0;
    bool held = true;
    const ConversionStream::Part measure = [&](std::string_view part) {
        size += m_converter.outputSize(part);
    };
    read([&](std::string_view piece) {
        if (held && (counted || size <= kMaxOutput)) {
            held = stream.feed(piece, measure);
        }
    });
    if (!held) {
        return unheldText(m_converter.rules(), stream.holdLimit());
    }
    stream.finish(measure);
    if (size <= kMaxOutput) {
        return {};
    }
    return tooLargeText(counted ? bulgarianMegabytes(size)
                                : "над " + grouped(kMaxOutput / kMegabyte));
}

void BoxConversion::convert(const Reader& read, const Sink& write) const {
    ConversionStream stream(m_converter);
    std::string converted;
    const ConversionStream::Part part = [&](std::string_view text) {
        converted.clear();
        m_converter.convertAppend(text, converted);
        write(converted);
    };
    // refusal() showed that nothing waits past the stream's hold limit.
    read([&](std::string_view piece) { (void)stream.feed(piece, part); });
    stream.finish(part);
}

} // namespace velmora

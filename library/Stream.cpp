#include "library/Impl.h"

#include <string>

namespace velmora {

namespace {

// Why a stream took no more: a stretch without a place to cut, which the
// converter can only convert whole.
Error refusal(std::size_t holdLimit, bool official) {
    const std::string limit = std::to_string(holdLimit) + " bytes";
    return Error(official ? "a word longer than " + limit +
                                ": the official rules convert a word only whole"
                          : "a run of letters longer than " + limit +
                                " with no other character between them: the table's letter "
                                "combinations convert such a run only whole");
}

} // namespace

Stream::Stream(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Stream::Stream(Stream&& other) noexcept = default;
Stream& Stream::operator=(Stream&& other) noexcept = default;
Stream::~Stream() = default;

std::string Stream::feed(std::string_view piece) {
    std::string out;
    feedTo(piece, out);
    return out;
}

std::string Stream::finish() {
    std::string out;
    finishTo(out);
    return out;
}

void Stream::feedTo(std::string_view piece, std::string& out) {
    Impl& impl = *m_impl;
    if (impl.refused) {
        throw refusal(impl.stream.holdLimit(), impl.owner->options.official);
    }
    const CyrillicToLatin& converter = impl.owner->converter;
    impl.refused = !impl.stream.feed(
        piece, [&](std::string_view part) { converter.convertAppend(part, out); });
}

void Stream::finishTo(std::string& out) {
    Impl& impl = *m_impl;
    if (impl.refused) {
        throw refusal(impl.stream.holdLimit(), impl.owner->options.official);
    }
    const CyrillicToLatin& converter = impl.owner->converter;
    impl.stream.finish([&](std::string_view part) { converter.convertAppend(part, out); });
}

bool Stream::refused() const noexcept {
    return m_impl->refused;
}

} // namespace velmora

/*
 * Compiles a table and its options once into an Impl held as const, then forwards each conversion
 * to it. A stream receives the shared pointer to that Impl, so it can outlive the converter that
 * made it.
 */
#include "core/TextConversion.h"
#include "core/table/TableGrowth.h"
#include "library/Impl.h"

namespace velmora {

namespace {

// Turns the core's GrowthLimitError into the public TableGrowthError, keeping message, entry name
// and byte count, so that a caller's catch of Error also takes it.
CyrillicToLatin compiled(const TMappingTable& table, const Options& options) {
    try {
        return CyrillicToLatin(table, options.official ? Rules::Official : Rules::Table,
                               options.allCyrillic ? OtherLetters::Iso9 : OtherLetters::Kept);
    } catch (const GrowthLimitError& error) {
        throw TableGrowthError(error.what(), error.entryName(), error.bytes());
    }
}

} // namespace

Converter::Converter()
    : m_impl(std::make_shared<const Impl>(Impl{compiled(TMappingTable(), Options()), Options()})) {}

Converter::Converter(const Table& table, Options options)
    : m_impl(std::make_shared<const Impl>(Impl{compiled(table.m_impl->table, options), options})) {}

std::string Converter::convert(std::string_view text) const {
    return m_impl->converter.convert(text);
}

std::string Converter::convertText(std::string_view text) const {
    // The qualification reaches the namespace's function; a bare name would find only this
    // one-argument member.
    return velmora::convertText(text, m_impl->converter, m_impl->options.signature);
}

Stream Converter::stream() const {
    return Stream(std::make_unique<Stream::Impl>(m_impl));
}

const Options& Converter::options() const noexcept {
    return m_impl->options;
}

void Converter::convertTo(std::string_view text, std::string& out) const {
    m_impl->converter.convertAppend(text, out);
}

} // namespace velmora

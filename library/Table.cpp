#include "library/Impl.h"
#include "profile/Profile.h"

#include <stdexcept>

namespace velmora {

namespace {

const TMapping& entryAt(const TMappingTable& table, std::size_t index) {
    if (index >= Table::kSize) {
        throw std::out_of_range("velmora::Table: no entry " + std::to_string(index) + " of " +
                                std::to_string(Table::kSize));
    }
    return table[index];
}

} // namespace

Table::Table() : m_impl(std::make_unique<Impl>()) {}
Table::Table(const Table& other) : m_impl(std::make_unique<Impl>(*other.m_impl)) {}
Table::Table(Table&& other) noexcept = default;
Table& Table::operator=(const Table& other) {
    if (this != &other) {
        m_impl = std::make_unique<Impl>(*other.m_impl);
    }
    return *this;
}
Table& Table::operator=(Table&& other) noexcept = default;
Table::~Table() = default;

Table Table::open(const std::filesystem::path& profile) {
    Table table;
    try {
        openProfile(profile, table.m_impl->table);
    } catch (const NotAProfileError& error) {
        throw ProfileFormatError(error.what(), error.file(), error.reason());
    } catch (const ProfileReadError& error) {
        throw ProfileError(error.what(), error.file(), error.reason());
    }
    table.m_impl->fromProfile = true;
    return table;
}

void Table::save(const std::filesystem::path& profile) const {
    try {
        saveProfile(profile, m_impl->table);
    } catch (const ProfileWriteError& error) {
        throw ProfileError(error.what(), error.file(), error.reason());
    } catch (const ProfileEncodingError& error) {
        throw ProfileCharacterError(error.what(), error.entryName(), error.character());
    } catch (const ProfileValueTooLongError& error) {
        throw ProfileValueLengthError(error.what(), error.entryName(), error.bytes());
    }
}

std::string_view Table::name(std::size_t index) const {
    return entryAt(m_impl->table, index).Name;
}

std::string_view Table::key(std::size_t index) const {
    return entryAt(m_impl->table, index).Key;
}

std::string_view Table::value(std::size_t index) const {
    return entryAt(m_impl->table, index).Value;
}

void Table::setValue(std::size_t index, std::string_view value) {
    entryAt(m_impl->table, index);
    m_impl->table.setValue(index, std::string(value));
}

bool operator==(const Table& a, const Table& b) {
    return a.m_impl->table == b.m_impl->table;
}

} // namespace velmora

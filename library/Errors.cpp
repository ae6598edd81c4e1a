#include "velmora/velmora.hpp"

#include <utility>

namespace velmora {

Error::~Error() = default;
TableGrowthError::~TableGrowthError() = default;
ProfileError::~ProfileError() = default;
ProfileValueError::~ProfileValueError() = default;
WordDataError::~WordDataError() = default;

TableGrowthError::TableGrowthError(const std::string& message, std::string entryName,
                                   std::size_t bytes)
    : Error(message), m_entryName(std::move(entryName)), m_bytes(bytes) {}

ProfileError::ProfileError(const std::string& message, std::filesystem::path file,
                           std::string reason)
    : Error(message), m_file(std::move(file)), m_reason(std::move(reason)) {}

ProfileValueError::ProfileValueError(const std::string& message, std::string entryName)
    : Error(message), m_entryName(std::move(entryName)) {}

WordDataError::WordDataError(const std::string& message, std::filesystem::path file,
                             std::string reason)
    : Error(message), m_file(std::move(file)), m_reason(std::move(reason)) {}

} // namespace velmora

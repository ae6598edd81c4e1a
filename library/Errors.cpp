/*
 * Defines the public exceptions' constructors and destructors: the message passes up through the
 * bases to std::runtime_error, while the details are moved into members for the accessors.
 */
#include "velmora/velmora.hpp"

#include <utility>

namespace velmora {

// Each destructor is its class's only virtual function declared without an inline body, so under
// the Itanium C++ ABI its definition here decides where the vtable and type information are
// emitted. Defaulted in the header, they would be emitted in the users' binaries too.
Error::~Error() = default;
TableGrowthError::~TableGrowthError() = default;
ProfileError::~ProfileError() = default;
ProfileValueError::~ProfileValueError() = default;
WordDataError::~WordDataError() = default;
ProfileFormatError::~ProfileFormatError() = default;
ProfileCharacterError::~ProfileCharacterError() = default;
ProfileValueLengthError::~ProfileValueLengthError() = default;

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

// Adds no state: the type alone tells a file that is no profile from one that could not be read,
// and a catch of ProfileError takes both.
ProfileFormatError::ProfileFormatError(const std::string& message, std::filesystem::path file,
                                       std::string reason)
    : ProfileError(message, std::move(file), std::move(reason)) {}

ProfileCharacterError::ProfileCharacterError(const std::string& message, std::string entryName,
                                             std::string character)
    : ProfileValueError(message, std::move(entryName)), m_character(std::move(character)) {}

// A handler for this type must come before one for ProfileValueError, which would match first.
ProfileValueLengthError::ProfileValueLengthError(const std::string& message, std::string entryName,
                                                 std::size_t bytes)
    : ProfileValueError(message, std::move(entryName)), m_bytes(bytes) {}

} // namespace velmora

#include "core/tocyrillic/LatinReadings.h"
#include "core/tocyrillic/WordData.h"
#include "library/Impl.h"
#include "library/LibraryFolder.h"
#include "profile/LocalFileSystem.h"

#include <system_error>
#include <utility>
#include <vector>

namespace velmora {

namespace {

std::shared_ptr<const WordData> loadWordData(const std::filesystem::path& file) {
    std::string reason;
    std::shared_ptr<const WordData> words = WordData::load(file, reason);
    if (!words) {
        throw WordDataError(displayedPath(file) + ": " + reason, file, reason);
    }
    return words;
}

// What was converted with word data whose file was cut short under it is
// not given out: the lists found nothing from the fault on.
void checkWordData(const LatinToCyrillic& converter) {
    const WordData& words = *converter.words();
    if (!words.intact()) {
        const std::string reason =
            "the file was cut short while in use (replace it by renaming a new file over it)";
        throw WordDataError(displayedPath(words.file()) + ": " + reason, words.file(), reason);
    }
}

} // namespace

ToCyrillic::ToCyrillic() : ToCyrillic(installedWordData()) {}

ToCyrillic::ToCyrillic(const std::filesystem::path& wordData)
    : m_impl(
          std::make_unique<Impl>(Impl{LatinToCyrillic(loadWordData(wordData), LatinReadings())})) {}

ToCyrillic::ToCyrillic(const std::filesystem::path& wordData, const Table& table)
    : m_impl(std::make_unique<Impl>(Impl{LatinToCyrillic(
          loadWordData(wordData),
          LatinReadings::forTable(table.m_impl->table, table.m_impl->fromProfile))})) {}

ToCyrillic::ToCyrillic(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

ToCyrillic::ToCyrillic(const ToCyrillic& other) : m_impl(std::make_unique<Impl>(*other.m_impl)) {}
ToCyrillic::ToCyrillic(ToCyrillic&& other) noexcept = default;
ToCyrillic& ToCyrillic::operator=(const ToCyrillic& other) {
    if (this != &other) {
        m_impl = std::make_unique<Impl>(*other.m_impl);
    }
    return *this;
}
ToCyrillic& ToCyrillic::operator=(ToCyrillic&& other) noexcept = default;
ToCyrillic::~ToCyrillic() = default;

std::string ToCyrillic::convert(std::string_view text) {
    std::string out = m_impl->converter.convert(text);
    checkWordData(m_impl->converter);
    return out;
}

ToCyrillic ToCyrillic::withTable(const Table& table) const {
    return ToCyrillic(std::make_unique<Impl>(Impl{
        LatinToCyrillic(m_impl->converter.words(),
                        LatinReadings::forTable(table.m_impl->table, table.m_impl->fromProfile))}));
}

std::string ToCyrillic::feed(std::string_view piece) {
    std::string out;
    m_impl->converter.feed(piece, out);
    checkWordData(m_impl->converter);
    return out;
}

std::string ToCyrillic::finish() {
    std::string out;
    m_impl->converter.finish(out);
    checkWordData(m_impl->converter);
    return out;
}

std::filesystem::path ToCyrillic::installedWordData() {
    const std::filesystem::path name(WordData::kFileName);
    const std::filesystem::path folder = libraryFolder();
    std::vector<std::filesystem::path> candidates;
    if (!folder.empty()) {
        // Beside the library, and share/velmora beside its folder (the build
        // tree) as the programs look, then the data folder of an installation
        // that was moved elsewhere as a whole.
        candidates = WordData::locations(folder);
        candidates.push_back(installedDataFolder(folder) / name);
    }
    candidates.push_back(std::filesystem::path(VELMORA_INSTALLED_DATA) / name);
    for (const auto& candidate : candidates) {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate.lexically_normal();
        }
    }
    // None: where this system's installation keeps it, for the message.
    return (folder.empty() ? candidates.back() : installedDataFolder(folder) / name)
        .lexically_normal();
}

} // namespace velmora

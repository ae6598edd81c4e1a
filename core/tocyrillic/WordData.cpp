#include "core/tocyrillic/WordData.h"

#include "core/tocyrillic/LittleEndian.h"
#include "core/tocyrillic/MappedFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <iterator>
#include <system_error>

namespace velmora {

namespace {

// "VLMRWRD" and the version's digit; the checksum of the bytes after it;
// the file's size; how many sections the table after the header lists.
constexpr std::string_view kMagic = "VLMRWRD";
constexpr std::size_t kChecksumAt = 8;
constexpr std::size_t kSizeAt = 16;
constexpr std::size_t kSectionCountAt = 20;
constexpr std::size_t kHeaderSize = 24;
// A section's entry: its tag, how many items it holds (words, for a list),
// where it starts and how long it is. Every section starts at a multiple of
// kAlignment, and so the records in it are aligned as they are used.
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kAlignment = 8;
constexpr std::string_view kBulgarianTag = "BWRD";
constexpr std::string_view kEnglishTag = "EWRD";
constexpr std::string_view kLettersTag = "LTRS";
constexpr std::string_view kNamesTag = "NAME";
constexpr std::string_view kExtraFormsTag = "TWRD";
constexpr std::string_view kExtraNamesTag = "TNAM";
// The highest cost of a letter in the letter model.
constexpr int kMaxLetterCost = 127;
// A word data file is a few megabytes; anything far larger is not one.
constexpr std::uint64_t kMaxFileSize = std::uint64_t{256} << 20;

constexpr std::string_view kNotWordData = "not a Velmora word data file";
constexpr std::string_view kWrongSizeOrChecksum = "damaged word data file (wrong size or checksum)";
constexpr std::string_view kDamaged = "damaged word data file";

const unsigned char* bytesAt(std::string_view bytes, std::size_t at) {
    return reinterpret_cast<const unsigned char*>(bytes.data()) + at;
}

constexpr std::uint64_t kPrime = 0x9E3779B97F4A7C15u;

// One step of the checksum: a change in value or in hash always changes
// the result.
constexpr std::uint64_t mix(std::uint64_t hash, std::uint64_t value) {
    return std::rotl((hash ^ value) * kPrime, 31);
}

std::string sectionOf(std::vector<std::pair<std::string, int>> entries, int maxWeight,
                      std::size_t& wordCount) {
    std::sort(entries.begin(), entries.end());
    WordTrie::Builder builder;
    for (const auto& [word, weight] : entries) {
        builder.add(word, std::clamp(weight, 0, maxWeight));
    }
    wordCount = builder.wordCount();
    return builder.build();
}

} // namespace

std::uint64_t WordData::checksum(std::string_view bytes) {
    // Four lanes of eight bytes at a time, so that a processor works on
    // them side by side: the whole file is checked at each start.
    std::array<std::uint64_t, 4> lanes = {0x243F6A8885A308D3u, 0x13198A2E03707344u,
                                          0xA4093822299F31D0u, 0x082EFA98EC4E6C89u};
    const std::size_t whole = bytes.size() / 32 * 32;
    for (std::size_t at = 0; at < whole; at += 32) {
#if defined(__GNUC__)
        // A mapped file's bytes come from memory, not the processor's caches,
        // and its own fetching ahead stops at each page's end: asked a page
        // ahead, the next page is on its way.
        if (at % 64 == 0) {
            __builtin_prefetch(bytes.data() + at + 4096);
        }
#endif
        for (std::size_t lane = 0; lane < 4; ++lane) {
            lanes[lane] =
                mix(lanes[lane], readLittleEndian<std::uint64_t>(bytesAt(bytes, at + 8 * lane)));
        }
    }
    // The rest, in words of eight bytes that end in zeros.
    for (std::size_t at = whole, lane = 0; at < bytes.size(); at += 8, ++lane) {
        unsigned char word[8] = {};
        std::memcpy(word, bytesAt(bytes, at), std::min<std::size_t>(8, bytes.size() - at));
        lanes[lane] = mix(lanes[lane], readLittleEndian<std::uint64_t>(word));
    }
    std::uint64_t hash = bytes.size();
    for (const std::uint64_t lane : lanes) {
        hash = mix(hash, lane);
    }
    hash ^= hash >> 32;
    hash *= kPrime;
    return hash ^ (hash >> 29);
}

std::shared_ptr<WordData> WordData::read(std::shared_ptr<const void> storage,
                                         std::string_view bytes, std::string& reason) {
    if (bytes.size() < kHeaderSize || bytes.substr(0, kMagic.size()) != kMagic) {
        reason = kNotWordData;
        return nullptr;
    }
    const char version = bytes[kMagic.size()];
    if (version != '0' + kVersion) {
        if (version >= '0' && version <= '9') {
            reason = std::string("word data file of version ") + version +
                     ", this program reads version " + std::to_string(kVersion);
        } else {
            reason = kNotWordData;
        }
        return nullptr;
    }
    if (readLittleEndian<std::uint32_t>(bytesAt(bytes, kSizeAt)) != bytes.size() ||
        bytes.size() % kAlignment != 0 ||
        checksum(bytes.substr(kSizeAt)) !=
            readLittleEndian<std::uint64_t>(bytesAt(bytes, kChecksumAt))) {
        reason = kWrongSizeOrChecksum;
        return nullptr;
    }
    // The checksum says the file is as it was made; a file made to pass it
    // must still keep every lookup inside it.
    const std::uint64_t sectionCount =
        readLittleEndian<std::uint32_t>(bytesAt(bytes, kSectionCountAt));
    const std::uint64_t tableEnd = kHeaderSize + sectionCount * kEntrySize;
    if (tableEnd > bytes.size()) {
        reason = kDamaged;
        return nullptr;
    }
    auto words = std::make_shared<WordData>();
    WordTrie* const tries[] = {&words->m_bulgarian, &words->m_english,    &words->m_letters,
                               &words->m_names,     &words->m_extraForms, &words->m_extraNames};
    bool seen[std::size(tries)] = {};
    for (std::uint64_t section = 0; section < sectionCount; ++section) {
        const std::size_t entry = kHeaderSize + section * kEntrySize;
        const std::string_view tag = bytes.substr(entry, 4);
        const std::uint32_t count = readLittleEndian<std::uint32_t>(bytesAt(bytes, entry + 4));
        const std::uint64_t offset = readLittleEndian<std::uint32_t>(bytesAt(bytes, entry + 8));
        const std::uint64_t size = readLittleEndian<std::uint32_t>(bytesAt(bytes, entry + 12));
        if (offset % kAlignment != 0 || offset < tableEnd || offset > bytes.size() ||
            size > bytes.size() - offset) {
            reason = kDamaged;
            return nullptr;
        }
        // Sections of later versions are passed over.
        const int index = tag == kBulgarianTag    ? 0
                          : tag == kEnglishTag    ? 1
                          : tag == kLettersTag    ? 2
                          : tag == kNamesTag      ? 3
                          : tag == kExtraFormsTag ? 4
                          : tag == kExtraNamesTag ? 5
                                                  : -1;
        if (index < 0) {
            continue;
        }
        const std::uint64_t nodes = size / WordTrie::kRecordSize;
        if (seen[index] || size % WordTrie::kRecordSize != 0 || nodes == 0 || count >= nodes) {
            reason = kDamaged;
            return nullptr;
        }
        seen[index] = true;
        *tries[index] = WordTrie(std::span(bytesAt(bytes, offset), size), count);
    }
    if (!seen[0]) {
        reason = "the file has no Bulgarian word list";
        return nullptr;
    }
    words->m_storage = std::move(storage);
    words->m_bytes = bytes;
    return words;
}

std::shared_ptr<const WordData> WordData::parse(std::string_view bytes, std::string& reason) {
    // Held in eight-byte units, so that the records are aligned as in a map.
    auto copy = std::make_shared<std::vector<std::uint64_t>>((bytes.size() + 7) / 8);
    if (!bytes.empty()) {
        std::memcpy(copy->data(), bytes.data(), bytes.size());
    }
    const std::string_view held(reinterpret_cast<const char*>(copy->data()), bytes.size());
    return read(std::move(copy), held, reason);
}

std::shared_ptr<const WordData> WordData::load(const std::filesystem::path& path,
                                               std::string& reason) {
    std::error_code error;
    std::shared_ptr<const MappedFile> file = MappedFile::open(path, kMaxFileSize, error);
    if (!file) {
        reason = error == std::errc::file_too_large || error == std::errc::invalid_argument
                     ? std::string(kNotWordData)
                     : error.message();
        return nullptr;
    }
    const std::string_view bytes = file->bytes();
    const MappedFile* const map = file.get();
    std::shared_ptr<WordData> words = read(std::move(file), bytes, reason);
    if (words) {
        words->m_map = map;
        words->m_file = path;
    }
    return words;
}

bool WordData::intact() const {
    return m_map == nullptr || m_map->intact();
}

std::string WordData::encode(std::vector<std::pair<std::string, int>> bulgarian,
                             std::vector<std::string> english,
                             std::vector<std::pair<std::string, int>> letters,
                             std::vector<std::string> names, std::vector<std::string> extraForms,
                             std::vector<std::string> extraNames) {
    const auto unweighted = [](std::vector<std::string> words) {
        std::vector<std::pair<std::string, int>> entries;
        for (std::string& word : words) {
            entries.emplace_back(std::move(word), 0);
        }
        return entries;
    };
    struct Section {
        std::string_view tag;
        std::size_t count;
        std::string bytes;
    };
    std::vector<Section> sections = {{kBulgarianTag, 0, {}}, {kEnglishTag, 0, {}}};
    sections[0].bytes = sectionOf(std::move(bulgarian), kMaxWeight, sections[0].count);
    sections[1].bytes = sectionOf(unweighted(std::move(english)), kMaxWeight, sections[1].count);
    if (!letters.empty()) {
        Section& section = sections.emplace_back(Section{kLettersTag, 0, {}});
        section.bytes = sectionOf(std::move(letters), kMaxLetterCost, section.count);
    }
    const std::pair<std::string_view, std::vector<std::string>*> lists[] = {
        {kNamesTag, &names}, {kExtraFormsTag, &extraForms}, {kExtraNamesTag, &extraNames}};
    for (const auto& [tag, list] : lists) {
        if (!list->empty()) {
            Section& section = sections.emplace_back(Section{tag, 0, {}});
            section.bytes = sectionOf(unweighted(std::move(*list)), kMaxWeight, section.count);
        }
    }

    std::string out(kMagic);
    out += static_cast<char>('0' + kVersion);
    appendLittleEndian<std::uint64_t>(out, 0);
    appendLittleEndian<std::uint32_t>(out, 0);
    appendLittleEndian<std::uint32_t>(out, static_cast<std::uint32_t>(sections.size()));
    std::size_t offset = kHeaderSize + sections.size() * kEntrySize;
    for (const Section& section : sections) {
        offset = (offset + kAlignment - 1) / kAlignment * kAlignment;
        out += section.tag;
        appendLittleEndian<std::uint32_t>(out, static_cast<std::uint32_t>(section.count));
        appendLittleEndian<std::uint32_t>(out, static_cast<std::uint32_t>(offset));
        appendLittleEndian<std::uint32_t>(out, static_cast<std::uint32_t>(section.bytes.size()));
        offset += section.bytes.size();
    }
    for (const Section& section : sections) {
        out.resize((out.size() + kAlignment - 1) / kAlignment * kAlignment, '\0');
        out += section.bytes;
    }
    out.resize((out.size() + kAlignment - 1) / kAlignment * kAlignment, '\0');
    std::string size;
    appendLittleEndian<std::uint32_t>(size, static_cast<std::uint32_t>(out.size()));
    out.replace(kSizeAt, 4, size);
    std::string sum;
    appendLittleEndian<std::uint64_t>(sum, checksum(std::string_view(out).substr(kSizeAt)));
    out.replace(kChecksumAt, 8, sum);
    return out;
}
std::vector<std::filesystem::path> WordData::locations(const std::filesystem::path& programFolder) {
    const std::filesystem::path name(kFileName);
    return {programFolder / name, programFolder.parent_path() / "share" / "velmora" / name};
}

std::filesystem::path WordData::find(const std::filesystem::path& programFolder) {
    const std::vector<std::filesystem::path> candidates = locations(programFolder);
    for (const auto& candidate : candidates) {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    return candidates.front();
}

} // namespace velmora

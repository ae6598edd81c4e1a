#include "core/tocyrillic/WordData.h"

#include "core/text/Fnv1a.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>

namespace velmora {

namespace {

constexpr std::string_view kMagic = "VLMRWRD1";
constexpr std::size_t kHeaderSize = 16;

std::uint32_t readUint32(const char* p) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(p[i]);
    }
    return value;
}

void appendUint32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// One section's front-coded records, checked as they are read.
bool decodeSection(std::string_view records, std::uint32_t count, WordTrie& trie,
                   std::string& reason) {
    WordTrie::Builder builder;
    // Every byte of the records but the prefix lengths and end bytes is
    // one node (the lengths are counted too: a close upper bound).
    builder.reserve(
        1 + static_cast<std::size_t>(std::count_if(records.begin(), records.end(), [](char c) {
            return static_cast<unsigned char>(c) >= 0x20;
        })));
    std::string word;
    std::size_t at = 0;
    for (std::uint32_t n = 0; n < count; ++n) {
        if (at >= records.size()) {
            reason = "damaged word data file (the list ends early)";
            return false;
        }
        const std::size_t shared = static_cast<unsigned char>(records[at++]);
        if (shared > word.size()) {
            reason = "damaged word data file";
            return false;
        }
        word.resize(shared);
        while (at < records.size() && static_cast<unsigned char>(records[at]) >= 0x20 &&
               word.size() <= WordTrie::kMaxWordLength) {
            word += records[at++];
        }
        if (at == records.size()) {
            reason = "damaged word data file (the list ends early)";
            return false;
        }
        const int weight = static_cast<unsigned char>(records[at++]) - 1;
        if (weight > WordData::kMaxWeight || !builder.add(word, weight)) {
            reason = "damaged word data file";
            return false;
        }
    }
    if (at != records.size()) {
        reason = "damaged word data file";
        return false;
    }
    trie = builder.build();
    return true;
}

void appendSection(std::string& out, char tag, std::vector<std::pair<std::string, int>> entries) {
    std::sort(entries.begin(), entries.end());
    std::string records;
    std::string_view previous;
    for (const auto& [word, weight] : entries) {
        std::size_t shared = 0;
        while (shared < std::min({word.size(), previous.size(), std::size_t{255}}) &&
               word[shared] == previous[shared]) {
            ++shared;
        }
        records += static_cast<char>(shared);
        records.append(word, shared);
        records += static_cast<char>(1 + std::clamp(weight, 0, WordData::kMaxWeight));
        previous = word;
    }
    out += tag;
    appendUint32(out, static_cast<std::uint32_t>(entries.size()));
    appendUint32(out, static_cast<std::uint32_t>(records.size()));
    out += records;
}

} // namespace

std::shared_ptr<const WordData> WordData::parse(std::string_view bytes, std::string& reason) {
    if (bytes.size() < kHeaderSize || bytes.substr(0, kMagic.size()) != kMagic) {
        reason = "not a Velmora word data file";
        return nullptr;
    }
    const std::uint32_t size = readUint32(bytes.data() + 8);
    const std::string_view payload = bytes.substr(kHeaderSize);
    if (payload.size() != size || fnv1a<std::uint32_t>(payload) != readUint32(bytes.data() + 12)) {
        reason = "damaged word data file (wrong size or checksum)";
        return nullptr;
    }
    WordTrie tries[2];
    bool seen[2] = {false, false};
    std::size_t at = 0;
    while (at < payload.size()) {
        if (payload.size() - at < 9) {
            reason = "damaged word data file";
            return nullptr;
        }
        const char tag = payload[at];
        const std::uint32_t count = readUint32(payload.data() + at + 1);
        const std::uint32_t length = readUint32(payload.data() + at + 5);
        at += 9;
        if (length > payload.size() - at) {
            reason = "damaged word data file";
            return nullptr;
        }
        const int index = tag == 'B' ? 0 : tag == 'E' ? 1 : -1;
        // Sections of later versions are passed over.
        if (index >= 0) {
            if (seen[index]) {
                reason = "damaged word data file";
                return nullptr;
            }
            if (!decodeSection(payload.substr(at, length), count, tries[index], reason)) {
                return nullptr;
            }
            seen[index] = true;
        }
        at += length;
    }
    if (!seen[0]) {
        reason = "the file has no Bulgarian word list";
        return nullptr;
    }
    return std::make_shared<const WordData>(std::move(tries[0]), std::move(tries[1]));
}

std::shared_ptr<const WordData> WordData::load(const std::filesystem::path& path,
                                               std::string& reason) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::error_code error;
        const bool exists = std::filesystem::exists(path, error);
        reason = std::make_error_code(exists ? std::errc::permission_denied
                                             : std::errc::no_such_file_or_directory)
                     .message();
        return nullptr;
    }
    std::string bytes;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    // A word data file is a few megabytes; anything far larger is not one.
    if (size < 0 || size > (std::streamoff{256} << 20)) {
        reason = size < 0 ? std::make_error_code(std::errc::io_error).message()
                          : "not a Velmora word data file";
        return nullptr;
    }
    bytes.resize(static_cast<std::size_t>(size));
    if (!file.read(bytes.data(), size)) {
        reason = std::make_error_code(std::errc::io_error).message();
        return nullptr;
    }
    return parse(bytes, reason);
}

std::string WordData::encode(std::vector<std::pair<std::string, int>> bulgarian,
                             std::vector<std::string> english) {
    std::string payload;
    appendSection(payload, 'B', std::move(bulgarian));
    std::vector<std::pair<std::string, int>> latin;
    for (std::string& word : english) {
        latin.emplace_back(std::move(word), 0);
    }
    appendSection(payload, 'E', std::move(latin));
    std::string out(kMagic);
    appendUint32(out, static_cast<std::uint32_t>(payload.size()));
    appendUint32(out, fnv1a<std::uint32_t>(payload));
    return out + payload;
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

// fuzz_ini: arbitrary bytes as a profile file. Reading any name must not
// crash and returns what a line can hold; writing the 66 values (drawn from a
// seed taken from the input) must read back as the reading rules return
// them, and must leave every line other than those 66 keys' lines as it was.
// Saving and opening a profile over that file (in memory) must come to the
// same bytes and values.

#include "core/table/MappingTable.h"
#include "core/text/Cp1251.h"
#include "profile/IniDocument.h"
#include "profile/Profile.h"
#include "profile/ProfileFileSystem.h"
#include "tests/fuzz/FuzzSupport.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace velmora;
using velmora::fuzz::difference;
using velmora::fuzz::Random;

constexpr std::string_view kSection = "Mappings";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::size_t kEntries = TMappingTable::kSize;

const std::array<std::string, kEntries>& entryNames() {
    static const std::array<std::string, kEntries> names = [] {
        std::array<std::string, kEntries> result;
        const TMappingTable table;
        for (std::size_t i = 0; i < kEntries; ++i) {
            result[i] = table[i].Name;
        }
        return result;
    }();
    return names;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// One key's value, read as the profile code reads them all: by readStrings.
std::optional<std::string> readOne(const IniDocument& document, std::string_view section,
                                   std::string_view key) {
    const std::string_view keys[] = {key};
    return document.readStrings(section, keys)[0];
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

std::optional<std::size_t> entryIndex(std::string_view name) {
    for (std::size_t i = 0; i < kEntries; ++i) {
        if (sameName(name, entryNames()[i])) {
            return i;
        }
    }
    return std::nullopt;
}

std::string randomCase(std::string_view name, Random& random) {
    std::string result(name);
    for (char& c : result) {
        if (random.chance(50)) {
            c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : lowerAscii(c);
        }
    }
    return result;
}

// What reading returns for a value written verbatim: the reader's rule in
// the words of IniDocument.h, one step after the other, as the rule reads
// (not as the reader is made):
//   1. the blanks (space, tab, vertical tab, form feed) at either end go;
//   2. a value of two bytes or more that begins and ends with the same
//      quotation mark, " or ', loses that one pair;
//   3. at most kMaxValueLength bytes are kept.
std::string asRead(std::string value) {
    constexpr std::string_view kBlanks = " \t\v\f";
    value.erase(0, value.find_first_not_of(kBlanks));
    value.erase(value.find_last_not_of(kBlanks) + 1);

    for (const char quote : {'"', '\''}) {
        if (value.size() >= 2 && value.front() == quote && value.back() == quote) {
            value = value.substr(1, value.size() - 2);
            break;
        }
    }

    if (value.size() > IniDocument::kMaxValueLength) {
        value.resize(IniDocument::kMaxValueLength);
    }
    return value;
}

// A byte that a value may hold anywhere: no line break, no NUL, and none of
// the rarer blanks (vertical tab, form feed) whose trimming is the reader's
// business, not this check's.
bool valueByte(char c) {
    return c != '\0' && c != '\r' && c != '\n' && c != '\v' && c != '\f';
}

char randomValueByte(Random& random) {
    for (;;) {
        const char c = static_cast<char>(random.below(256));
        if (valueByte(c)) {
            return c;
        }
    }
}

// A value as a user could type it into a field and the profile code would
// write it: Windows-1251 bytes without line breaks, with the shapes that the
// reading rules treat specially.
std::string makeValue(Random& random, std::string_view input, bool& longUsed) {
    if (random.chance(15)) {
        return {};
    }
    std::string value;
    if (!longUsed && random.chance(3)) {
        longUsed = true; // one per input keeps a run fast
        const std::size_t length = IniDocument::kMaxValueLength - 8 + random.below(20);
        for (std::size_t i = 0; i < length; ++i) {
            value += random.chance(90) ? static_cast<char>('a' + random.below(26))
                                       : randomValueByte(random);
        }
        return value;
    }
    static constexpr std::string_view kTricky[] = {
        "=", "[Mappings]",   "[",    "]",  ";",         "\"",   "'", " ", "\t", "Edit1Caps=x",
        "#", "\xEF\xBB\xBF", "\"\"", "''", "[mappings", "\x1A",
    };
    const std::size_t pieces = 1 + random.below(4);
    for (std::size_t piece = 0; piece < pieces; ++piece) {
        switch (random.below(5)) {
        case 0:
            for (std::size_t n = 1 + random.below(8); n > 0; --n) {
                value += static_cast<char>('a' + random.below(26));
            }
            break;
        case 1: // Windows-1251 Cyrillic letters
            for (std::size_t n = 1 + random.below(6); n > 0; --n) {
                value += static_cast<char>(0xC0 + random.below(64));
            }
            break;
        case 2:
            value += randomValueByte(random);
            break;
        case 3:
            value += kTricky[random.below(std::size(kTricky))];
            break;
        default:
            if (!input.empty()) {
                const std::size_t from = random.below(input.size());
                for (const char c : input.substr(from, 1 + random.below(12))) {
                    if (valueByte(c)) {
                        value += c;
                    }
                }
            }
            break;
        }
    }
    if (random.chance(10)) {
        const char quote = random.chance(50) ? '"' : '\'';
        value = quote + value + quote;
    }
    if (random.chance(10)) {
        value = std::string(1 + random.below(2), random.chance(50) ? ' ' : '\t') + value;
    }
    if (random.chance(10)) {
        value += std::string(1 + random.below(2), random.chance(50) ? ' ' : '\t');
    }
    return value;
}

struct RawLine {
    std::string_view content;
    std::string_view end; // "\r\n", "\n", "\r", or empty for a last line without one
};

std::vector<RawLine> splitLines(std::string_view text) {
    std::vector<RawLine> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t brk = text.find_first_of("\r\n", pos);
        if (brk == std::string_view::npos) {
            lines.push_back({text.substr(pos), {}});
            break;
        }
        const std::size_t endLength = text.compare(brk, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back({text.substr(pos, brk - pos), text.substr(brk, endLength)});
        pos = brk + endLength;
    }
    return lines;
}

std::string describe(const std::vector<RawLine>& lines, std::size_t at) {
    if (at >= lines.size()) {
        return "(end)";
    }
    return fuzz::quoted(std::string(lines[at].content) + std::string(lines[at].end));
}

bool hasSection(const std::vector<RawLine>& lines) {
    for (const RawLine& line : lines) {
        const std::string_view text = trimBlanks(line.content);
        const std::size_t close = text.find(']');
        if (!text.empty() && text.front() == '[' && close != std::string_view::npos &&
            sameName(trimBlanks(text.substr(1, close - 1)), kSection)) {
            return true;
        }
    }
    return false;
}

// A line of the old document that writing may have replaced: a line naming
// one of the 66 keys (whichever section it is in; the count check below
// makes sure only as many went as were in place).
bool mayBeReplaced(std::string_view content) {
    const std::size_t equals = content.find('=');
    return equals != std::string_view::npos &&
           entryIndex(trimBlanks(content.substr(0, equals))).has_value();
}

// A line of the new document that writing may have added: "name=value" for one
// of the 66 names and the value written for it, or the section header when
// the old document had none. (Every old line equal to such a key line may be
// replaced, so matching it either way leaves the counts below the same.)
bool mayBeWritten(std::string_view content, const std::vector<std::string>& values,
                  bool sectionAdded) {
    if (sectionAdded && content.size() == kSection.size() + 2 && content.front() == '[' &&
        content.back() == ']' && sameName(content.substr(1, kSection.size()), kSection)) {
        return true;
    }
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    const auto index = entryIndex(content.substr(0, equals));
    return index && content.substr(equals + 1) == values[*index];
}

// The new document must be the old one with some key lines replaced and some
// key lines (and at most the section header) added: align the two line lists,
// matching equal lines first. Only a last line without a line end may gain
// one, when something is added after it.
void checkOtherLinesKept(std::string_view oldText, std::string_view newText,
                         const std::vector<std::string>& values, std::size_t keysInPlace) {
    const std::vector<RawLine> before = splitLines(oldText);
    const std::vector<RawLine> after = splitLines(newText);
    std::size_t i = 0;
    std::size_t j = 0;
    std::size_t replaced = 0;
    std::size_t written = 0;
    const bool sectionAdded = !hasSection(before);
    while (i < before.size() || j < after.size()) {
        if (i < before.size() && j < after.size() && before[i].content == after[j].content &&
            (before[i].end == after[j].end ||
             (before[i].end.empty() && i + 1 == before.size() && after[j].end == "\r\n"))) {
            ++i;
            ++j;
        } else if (j < after.size() && mayBeWritten(after[j].content, values, sectionAdded)) {
            ++j;
            ++written;
        } else if (i < before.size() && mayBeReplaced(before[i].content)) {
            ++i;
            ++replaced;
        } else {
            fuzz::fail(__FILE__, __LINE__, "other lines kept",
                       "old line " + std::to_string(i) + ": " + describe(before, i) +
                           "\nnew line " + std::to_string(j) + ": " + describe(after, j) +
                           "\nold document: " + fuzz::quoted(oldText) +
                           "\nnew document: " + fuzz::quoted(newText));
        }
    }
    const std::size_t expected = kEntries - keysInPlace + (sectionAdded ? 1 : 0);
    FUZZ_CHECK(written - replaced == expected,
               "lines added " + std::to_string(written) + ", replaced " + std::to_string(replaced) +
                   ", keys in place before " + std::to_string(keysInPlace) + "\nold document: " +
                   fuzz::quoted(oldText) + "\nnew document: " + fuzz::quoted(newText));
}

void checkReadsAnyName(const IniDocument& document, std::string_view input, Random& random) {
    for (int round = 0; round < 8; ++round) {
        const auto pick = [&](std::string_view usual) -> std::string {
            switch (random.below(4)) {
            case 0:
                return std::string(usual);
            case 1:
                return {};
            default:
                return input.empty() ? std::string()
                                     : std::string(input.substr(random.below(input.size()),
                                                                random.below(16)));
            }
        };
        const std::string section = pick(kSection);
        const std::string key = pick(entryNames()[random.below(kEntries)]);
        const std::optional<std::string> value = readOne(document, section, key);
        if (!value) {
            continue;
        }
        FUZZ_CHECK(value->size() <= IniDocument::kMaxValueLength &&
                       value->find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
                   "section " + fuzz::quoted(section) + ", key " + fuzz::quoted(key) + ": " +
                       fuzz::quoted(*value));
    }
}

// Files in memory; saving writes a temporary file and renames it over the
// target.
class MemoryFileSystem : public ProfileFileSystem {
public:
    std::map<std::filesystem::path, std::string> files;

    std::optional<std::string> readExisting(const std::filesystem::path& file) override {
        const auto found = files.find(file);
        return found == files.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    std::filesystem::path createTemporary(const std::filesystem::path& target) override {
        const auto temporary = target.parent_path() / ("temporary" + std::to_string(++m_made));
        files[temporary];
        return temporary;
    }
    void write(const std::filesystem::path& temporary, std::string_view bytes) override {
        files.at(temporary) += bytes;
    }
    void flush(const std::filesystem::path&) override {}
    void rename(const std::filesystem::path& temporary,
                const std::filesystem::path& target) override {
        files[target] = files.at(temporary);
        files.erase(temporary);
    }
    void removeTemporary(const std::filesystem::path& temporary) noexcept override {
        files.erase(temporary);
    }

private:
    int m_made = 0;
};

// values are the Windows-1251 bytes of the 66 values.
void checkProfileRoundTrip(const std::string& input, const std::vector<std::string>& values,
                           bool anyKey, Random& random) {
    // Absolute as saving makes it (on Windows, with the current drive).
    static const std::filesystem::path file =
        std::filesystem::absolute("/velmora-fuzz/profile.ini");
    MemoryFileSystem fileSystem;
    const bool exists = random.chance(90);
    TMappingTable opened;
    if (exists) {
        fileSystem.files[file] = input;
        // A file with none of the keys is no profile, and changes nothing.
        TMappingTable table = opened;
        table.setValue(0, "\x01");
        const TMappingTable before = table;
        bool refused = false;
        try {
            openProfile(file, table, fileSystem);
        } catch (const NotAProfileError&) {
            refused = true;
        }
        FUZZ_CHECK(refused == !anyKey && (anyKey || table == before), "opening the file as it is");
    } else {
        bool refused = false;
        try {
            openProfile(file, opened, fileSystem);
        } catch (const ProfileReadError&) {
            refused = true;
        }
        FUZZ_CHECK(refused && opened == TMappingTable(), "opening a missing file");
    }

    TMappingTable table;
    for (std::size_t i = 0; i < kEntries; ++i) {
        table.setValue(i, cp1251ToUtf8(values[i]));
    }
    // A line break is refused before anything is written.
    if (random.chance(5)) {
        const std::size_t i = random.below(kEntries);
        table.setValue(i, table[i].Value + "\n");
        const auto before = fileSystem.files;
        bool refused = false;
        try {
            saveProfile(file, table, fileSystem);
        } catch (const ProfileEncodingError& error) {
            refused = error.entryName() == entryNames()[i];
        }
        FUZZ_CHECK(refused && fileSystem.files == before,
                   "saving a line break in " + entryNames()[i]);
        return;
    }
    // A letter that Windows-1251 lacks makes the whole file UTF-8.
    const bool needsUtf8 = random.chance(5);
    if (needsUtf8) {
        const std::size_t i = random.below(kEntries);
        table.setValue(i, table[i].Value + "\xF0\x9F\x98\x80");
    }

    IniDocument expected(exists ? input : std::string());
    if (needsUtf8 && !expected.hasUtf8Bom()) {
        expected = IniDocument("\xEF\xBB\xBF" + cp1251ToUtf8(expected.bytes()));
    }
    const bool utf8File = expected.hasUtf8Bom();
    // A value longer in the file than reading keeps is refused, naming it,
    // before anything is written.
    for (std::size_t i = 0; i < kEntries; ++i) {
        const std::size_t length = utf8File ? table[i].Value.size() : values[i].size();
        if (length <= IniDocument::kMaxValueLength) {
            continue;
        }
        const auto before = fileSystem.files;
        bool refused = false;
        try {
            saveProfile(file, table, fileSystem);
        } catch (const ProfileValueTooLongError& error) {
            refused = error.entryName() == entryNames()[i] && error.bytes() == length;
        }
        FUZZ_CHECK(refused && fileSystem.files == before,
                   "saving " + std::to_string(length) + " bytes in " + entryNames()[i]);
        return;
    }

    try {
        saveProfile(file, table, fileSystem);
    } catch (const std::exception& error) {
        fuzz::fail(__FILE__, __LINE__, "saveProfile", error.what());
    }
    std::vector<std::string> written;
    for (std::size_t i = 0; i < kEntries; ++i) {
        written.push_back(IniDocument::valueToWrite(utf8File ? table[i].Value : values[i]));
    }
    std::vector<IniDocument::Entry> entries;
    for (std::size_t i = 0; i < kEntries; ++i) {
        entries.push_back({entryNames()[i], written[i]});
    }
    expected.writeStrings(kSection, entries);
    FUZZ_CHECK(fileSystem.files.size() == 1 && fileSystem.files[file] == expected.bytes(),
               "saved file\n" + difference(expected.bytes(), fileSystem.files[file]));

    // What is saved reads back exactly.
    try {
        openProfile(file, opened, fileSystem);
    } catch (const std::exception& error) {
        fuzz::fail(__FILE__, __LINE__, "openProfile", error.what());
    }
    for (std::size_t i = 0; i < kEntries; ++i) {
        FUZZ_CHECK(opened[i].Value == table[i].Value,
                   entryNames()[i] + " saved as " + fuzz::quoted(table[i].Value) + "\n" +
                       difference(table[i].Value, opened[i].Value));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    Random random(fuzz::hashBytes(input));
    const IniDocument original(input);

    checkReadsAnyName(original, input, random);

    // Which keys the file holds. Profiles read all 66 in one pass; a read of
    // one key, its name in any case, must agree.
    const std::vector<std::string_view> nameViews(entryNames().begin(), entryNames().end());
    const auto present = original.readStrings(kSection, nameViews);
    std::size_t keysInPlace = 0;
    for (std::size_t i = 0; i < kEntries; ++i) {
        keysInPlace += present[i] ? 1 : 0;
    }
    for (int round = 0; round < 6; ++round) {
        const std::size_t i = random.below(kEntries);
        const std::string name = randomCase(entryNames()[i], random);
        const std::optional<std::string> single = readOne(original, kSection, name);
        FUZZ_CHECK(single == present[i],
                   name + ": read alone " + (single ? fuzz::quoted(*single) : "none") +
                       ", read with all " + (present[i] ? fuzz::quoted(*present[i]) : "none"));
    }

    bool longUsed = false;
    std::vector<std::string> values;
    for (std::size_t i = 0; i < kEntries; ++i) {
        values.push_back(makeValue(random, input, longUsed));
    }
    // The profile code writes the exact names; other spellings must find the
    // same lines.
    const bool exactNames = random.chance(75);
    const std::string section = exactNames ? std::string(kSection) : randomCase(kSection, random);
    std::vector<std::string> names;
    for (const std::string& name : entryNames()) {
        names.push_back(exactNames ? name : randomCase(name, random));
    }

    std::vector<IniDocument::Entry> entries;
    for (std::size_t i = 0; i < kEntries; ++i) {
        entries.push_back({names[i], values[i]});
    }
    IniDocument written(input);
    written.writeStrings(section, entries);

    std::vector<std::string> readNames;
    for (const std::string& name : names) {
        readNames.push_back(randomCase(name, random));
    }
    const std::vector<std::string_view> readNameViews(readNames.begin(), readNames.end());
    const auto readBack = written.readStrings(randomCase(kSection, random), readNameViews);
    for (std::size_t i = 0; i < kEntries; ++i) {
        const std::string expected = asRead(values[i]);
        FUZZ_CHECK(readBack[i] == expected,
                   entryNames()[i] + " written as " + fuzz::quoted(values[i]) + "\n" +
                       difference(expected, readBack[i].value_or("(none)")) +
                       "\ndocument: " + fuzz::quoted(written.bytes()));
    }
    for (int round = 0; round < 6; ++round) {
        const std::size_t i = random.below(kEntries);
        const std::optional<std::string> read =
            readOne(written, randomCase(kSection, random), readNames[i]);
        FUZZ_CHECK(read == asRead(values[i]),
                   entryNames()[i] + " written as " + fuzz::quoted(values[i]) + "\n" +
                       difference(asRead(values[i]), read.value_or("(none)")));
    }

    FUZZ_CHECK(written.bytes().starts_with(kUtf8Bom) == input.starts_with(kUtf8Bom),
               "byte order mark: " + fuzz::quoted(written.bytes()));
    const std::size_t skip = input.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
    checkOtherLinesKept(std::string_view(input).substr(skip),
                        std::string_view(written.bytes()).substr(skip), values, keysInPlace);

    // One write at a time gives the same document (it costs 66 passes, so
    // only for some inputs).
    if (random.chance(25)) {
        IniDocument single(input);
        for (std::size_t i = 0; i < kEntries; ++i) {
            single.writeStrings(section, std::span(&entries[i], 1));
        }
        FUZZ_CHECK(single.bytes() == written.bytes(),
                   "one write per key against one write of all\n" +
                       difference(written.bytes(), single.bytes()));
    }

    checkProfileRoundTrip(input, values, keysInPlace > 0, random);

    // Saving the same values again changes nothing.
    IniDocument again(written.bytes());
    again.writeStrings(section, entries);
    FUZZ_CHECK(again.bytes() == written.bytes(),
               "second save\n" + difference(written.bytes(), again.bytes()));
    return 0;
}

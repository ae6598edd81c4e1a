#include "profile/IniDocument.h"

#include "core/text/Ascii.h"
#include "core/text/Fnv1a.h"

#include <algorithm>
#include <unordered_map>

namespace velmora {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kLineBreak = "\r\n";

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view trimBlanks(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// Names are ASCII; comparing bytes above 0x7F exactly keeps Windows-1251 and
// UTF-8 names from ever matching an ASCII one by accident.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return ascii::toLower(x) == ascii::toLower(y);
           });
}

struct CaseInsensitiveHash {
    std::size_t operator()(std::string_view text) const {
        return fnv1a<std::size_t>(text, [](char c) { return ascii::toLower(c); });
    }
};

struct CaseInsensitiveEqual {
    bool operator()(std::string_view a, std::string_view b) const {
        return equalsIgnoringCase(a, b);
    }
};

// Requested key -> its index in a list of keys.
using KeyIndex =
    std::unordered_map<std::string_view, std::size_t, CaseInsensitiveHash, CaseInsensitiveEqual>;

// [begin, contentEnd) is the line's text, [contentEnd, end) its line end
// (empty only for a last line without one).
struct Line {
    std::size_t begin = 0;
    std::size_t contentEnd = 0;
    std::size_t end = 0;
};

class LineScanner {
public:
    LineScanner(std::string_view text, std::size_t start) : m_text(text), m_pos(start) {}

    bool next(Line& line) {
        if (m_pos >= m_text.size()) {
            return false;
        }
        line.begin = m_pos;
        std::size_t brk = m_pos;
        while (brk < m_text.size() && m_text[brk] != '\n' && m_text[brk] != '\r') {
            ++brk;
        }
        if (brk == m_text.size()) {
            line.contentEnd = line.end = m_text.size();
        } else {
            line.contentEnd = brk;
            const bool crLf =
                m_text[brk] == '\r' && brk + 1 < m_text.size() && m_text[brk + 1] == '\n';
            line.end = brk + (crLf ? 2 : 1);
        }
        m_pos = line.end;
        return true;
    }

private:
    std::string_view m_text;
    std::size_t m_pos;
};

enum class LineKind { Other, Blank, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;     // section or key name, trimmed
    std::string_view rawValue; // a key line's text after the first "="
};

ParsedLine parseLine(std::string_view content) {
    ParsedLine parsed;
    const std::string_view text = trimBlanks(content);
    if (text.empty()) {
        parsed.kind = LineKind::Blank;
        return parsed;
    }
    if (text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close != std::string_view::npos) {
            parsed.kind = LineKind::Section;
            parsed.name = trimBlanks(text.substr(1, close - 1));
            return parsed;
        }
    }
    if (text.front() == ';') {
        return parsed;
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return parsed;
    }
    parsed.kind = LineKind::Key;
    parsed.name = trimBlanks(text.substr(0, equals));
    parsed.rawValue = text.substr(equals + 1);
    return parsed;
}

std::string cookValue(std::string_view raw) {
    std::string_view value = trimBlanks(raw);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    // A NUL byte ends the value: nothing after it on the line is read.
    value = value.substr(0, value.find('\0'));
    return std::string(value.substr(0, IniDocument::kMaxValueLength));
}

// Calls onLine(line, parsed) for every line after the header of the first
// section named `section`, up to the next section header. Returns the header
// line, or nullopt when there is no such section.
template <typename OnLine>
std::optional<Line> forEachLineOfSection(std::string_view text, std::size_t start,
                                         std::string_view section, OnLine onLine) {
    LineScanner scanner(text, start);
    Line line;
    std::optional<Line> header;
    while (scanner.next(line)) {
        const ParsedLine parsed = parseLine(text.substr(line.begin, line.contentEnd - line.begin));
        if (parsed.kind == LineKind::Section) {
            if (header) {
                break;
            }
            if (equalsIgnoringCase(parsed.name, section)) {
                header = line;
            }
            continue;
        }
        if (header) {
            onLine(line, parsed);
        }
    }
    return header;
}

void appendKeyLine(std::string& out, std::string_view key, std::string_view value) {
    out += key;
    out += '=';
    out += value;
}

} // namespace

std::string IniDocument::valueToWrite(std::string_view value) {
    if (cookValue(value) == value) {
        return std::string(value);
    }
    return '"' + std::string(value) + '"';
}

bool IniDocument::hasUtf8Bom() const {
    return m_bytes.starts_with(kUtf8Bom);
}

std::vector<std::optional<std::string>>
IniDocument::readStrings(std::string_view section, std::span<const std::string_view> keys) const {
    KeyIndex index;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        index.emplace(keys[i], i); // a repeated key keeps its first index
    }
    std::vector<std::optional<std::string>> values(keys.size());
    std::size_t remaining = index.size();
    const std::size_t start = hasUtf8Bom() ? kUtf8Bom.size() : 0;
    forEachLineOfSection(m_bytes, start, section, [&](const Line&, const ParsedLine& parsed) {
        if (parsed.kind != LineKind::Key || remaining == 0) {
            return;
        }
        const auto found = index.find(parsed.name);
        if (found != index.end() && !values[found->second]) {
            values[found->second] = cookValue(parsed.rawValue);
            --remaining;
        }
    });
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::size_t first = index.find(keys[i])->second;
        if (first != i) {
            values[i] = values[first];
        }
    }
    return values;
}

void IniDocument::writeStrings(std::string_view section, std::span<const Entry> entries) {
    // Writing a key twice leaves the later line in the place of the first.
    struct Slot {
        std::string_view key;
        std::string_view value;
        std::optional<Line> line;
    };
    std::vector<Slot> slots;
    KeyIndex index;
    for (const Entry& entry : entries) {
        const auto [it, inserted] = index.emplace(entry.key, slots.size());
        if (inserted) {
            slots.push_back({entry.key, entry.value, std::nullopt});
        } else {
            slots[it->second] = {entry.key, entry.value, std::nullopt};
        }
    }

    const std::size_t start = hasUtf8Bom() ? kUtf8Bom.size() : 0;
    std::optional<Line> lastNonBlank;
    const std::optional<Line> header = forEachLineOfSection(
        m_bytes, start, section, [&](const Line& line, const ParsedLine& parsed) {
            if (parsed.kind == LineKind::Blank) {
                return;
            }
            lastNonBlank = line;
            if (parsed.kind == LineKind::Key) {
                const auto found = index.find(parsed.name);
                if (found != index.end() && !slots[found->second].line) {
                    slots[found->second].line = line;
                }
            }
        });

    std::string out;
    if (!header) {
        out = std::move(m_bytes);
        if (out.size() > start && out.back() != '\n' && out.back() != '\r') {
            out += kLineBreak;
        }
        out += '[';
        out += section;
        out += ']';
        out += kLineBreak;
        for (const Slot& slot : slots) {
            appendKeyLine(out, slot.key, slot.value);
            out += kLineBreak;
        }
        m_bytes = std::move(out);
        return;
    }

    out.reserve(m_bytes.size() + 32 * slots.size());
    std::vector<const Slot*> replaced;
    for (const Slot& slot : slots) {
        if (slot.line) {
            replaced.push_back(&slot);
        }
    }
    std::sort(replaced.begin(), replaced.end(),
              [](const Slot* a, const Slot* b) { return a->line->begin < b->line->begin; });

    std::size_t copied = 0;
    for (const Slot* slot : replaced) {
        out.append(m_bytes, copied, slot->line->begin - copied);
        appendKeyLine(out, slot->key, slot->value);
        copied = slot->line->contentEnd; // the line end is copied with what follows
    }
    // New keys follow the section's last non-blank line, so that blank lines
    // separating it from the next section stay where they are.
    const Line after = lastNonBlank ? *lastNonBlank : *header;
    out.append(m_bytes, copied, after.end - copied);
    copied = after.end;
    bool lineOpen = after.contentEnd == after.end;
    for (const Slot& slot : slots) {
        if (slot.line) {
            continue;
        }
        if (lineOpen) {
            out += kLineBreak;
            lineOpen = false;
        }
        appendKeyLine(out, slot.key, slot.value);
        out += kLineBreak;
    }
    out.append(m_bytes, copied, std::string::npos);
    m_bytes = std::move(out);
}

} // namespace velmora

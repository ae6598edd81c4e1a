#include "cli/CodePageText.h"

#include "core/kernels/Scans.h"
#include "core/text/CodePage.h"
#include "core/text/Utf8.h"

#include <algorithm>

namespace velmora {

namespace {

bool isWindows1251Letter(unsigned char b) {
    return b >= 0xC0;
}

bool isCp866Letter(unsigned char b) {
    return (b >= 0x80 && b <= 0xAF) || (b >= 0xE0 && b <= 0xF1);
}

// The high byte of an ASCII character (0x00) and of a Cyrillic letter (0x04)
// in UTF-16: control characters that no text in a code page or in UTF-8 has.
constexpr char kUtf16HighBytes[] = {0x00, 0x04};

} // namespace

std::optional<UnencodableCharacter> appendInCodePage(const CodePage& codePage,
                                                     std::string_view utf8, std::string& out) {
    std::string character;
    if (std::optional<std::string> bytes = codePage.fromUtf8(utf8, &character)) {
        out += *bytes;
        return std::nullopt;
    }
    // The codec stops at the first such character, so its first occurrence
    // is where it stopped.
    const std::size_t offset = std::min(utf8.find(character), utf8.size());
    out += codePage.fromUtf8(utf8.substr(0, offset)).value_or(std::string());
    return UnencodableCharacter{offset, std::move(character)};
}

void CodePageSniffer::feed(std::string_view bytes) {
    const std::size_t take = std::min(bytes.size(), kSampleSize - std::min(m_seen, kSampleSize));
    std::string_view sample = bytes.substr(0, take);
    // By memchr: a text has none of them, or UTF-16's many.
    for (const char high : kUtf16HighBytes) {
        for (std::size_t at = sample.find(high); at != std::string_view::npos;
             at = sample.find(high, at + 1)) {
            ++m_highBytes[(m_seen + at) % 2];
        }
    }
    m_seen += take;
    if (!m_cutShort.empty()) {
        // The sequence that the last piece cut short, with the bytes that
        // follow it: complete, still cut short, or no character, and then
        // each of its bytes a stray (those after its first are continuation
        // bytes, which begin nothing).
        std::string joined = m_cutShort;
        joined.append(sample.substr(0, 4 - m_cutShort.size()));
        const unsigned char* const start = utf8::bytesOf(joined);
        const int length = utf8::sequenceLength(start, start + joined.size());
        if (length == utf8::kCutShort) {
            m_cutShort = joined;
            return;
        }
        if (length > 0) {
            takeOther(std::size_t(length));
            sample.remove_prefix(std::size_t(length) - m_cutShort.size());
        } else {
            for (const char c : m_cutShort) {
                takeStray(static_cast<unsigned char>(c));
            }
        }
        m_cutShort.clear();
    }
    const unsigned char* p = utf8::bytesOf(sample);
    const unsigned char* const end = p + sample.size();
    while (p < end) {
        // Well-formed text, most of any input, goes by at the validator's
        // pace: its bytes from 0x80 count, but as no code page's letters.
        const unsigned char* const valid = utf8::validRunEnd(p, end);
        if (valid != p) {
            takeOther(
                std::size_t(std::count_if(p, valid, [](unsigned char b) { return b >= 0x80; })));
            p = valid;
            continue;
        }
        if (utf8::sequenceLength(p, end) == utf8::kCutShort) {
            m_cutShort.assign(reinterpret_cast<const char*>(p), std::size_t(end - p));
            break;
        }
        takeStray(*p++);
    }
}

void CodePageSniffer::takeStray(unsigned char byte) {
    ++m_high;
    const bool letters[kPages] = {isWindows1251Letter(byte), isCp866Letter(byte)};
    for (std::size_t i = 0; i < kPages; ++i) {
        Runs& runs = m_runs[i];
        const bool inRun = letters[i] && runs.previousLetter;
        if (inRun) {
            runs.inRuns += runs.previousCounted ? 1 : 2;
        }
        runs.previousCounted = inRun;
        runs.previousLetter = letters[i];
    }
}

void CodePageSniffer::takeOther(std::size_t highBytes) {
    m_high += highBytes;
    for (Runs& runs : m_runs) {
        runs.previousLetter = false;
        runs.previousCounted = false;
    }
}

std::optional<ByteOrder> CodePageSniffer::utf16Guess() const {
    // Such bytes at one parity, two at least and in at least one unit of 32
    // (a text of Cyrillic letters has them in every unit, one of Latin
    // letters a blank every few), and at the other parity few: a character
    // of another script with such a low byte (U+4E00) is rare.
    for (const std::size_t at : {std::size_t(1), std::size_t(0)}) {
        const std::size_t count = m_highBytes[at];
        if (count >= 2 && 32 * count >= m_seen / 2 && 16 * m_highBytes[1 - at] <= count) {
            return at == 1 ? ByteOrder::Little : ByteOrder::Big;
        }
    }
    return std::nullopt;
}

const CodePage* CodePageSniffer::guess() const {
    if (utf16Guess()) {
        return nullptr;
    }
    // A text that ends inside a character: those bytes are strays too.
    CodePageSniffer whole = *this;
    for (const char c : m_cutShort) {
        whole.takeStray(static_cast<unsigned char>(c));
    }
    const CodePage* pages[kPages] = {&CodePage::windows1251(), &CodePage::cp866()};
    const CodePage* best = nullptr;
    std::size_t bestInRuns = 0;
    for (std::size_t i = 0; i < kPages; ++i) {
        const std::size_t inRuns = whole.m_runs[i].inRuns;
        if (inRuns >= 2 && 2 * inRuns > whole.m_high && inRuns > bestInRuns) {
            best = pages[i];
            bestInRuns = inRuns;
        }
    }
    return best;
}

} // namespace velmora

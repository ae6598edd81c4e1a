#include "core/Engine.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <variant>

// VELMORA_ENGINE_NO_SIMD leaves the portable loop alone, for testing it here.
#if !defined(VELMORA_ENGINE_NO_SIMD) &&                                                            \
    (defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2))
#include <emmintrin.h>
#define VELMORA_ENGINE_SSE2 1
#endif

namespace velmora {

namespace {

// How the converter gets its speed while giving exactly the literal result:
//
// A replace-all of a one-character key is a substitution of single characters,
// and such substitutions compose. Every run of consecutive one-character
// entries therefore folds into one table that gives, for each key character,
// its image after all the run's entries; the run then costs one pass over the
// text. Entries whose key is longer (the letter combinations) stay literal
// replace-alls, and those whose key cannot occur at their point are dropped.
// With the built-in keys that is one substitution pass and at most six
// replace-alls, and with the default values none of them remains.
//
// The Bulgarian letters, and every one-character key the table has, lie in
// U+0400..U+047F, whose UTF-8 form is the lead byte 0xD0 or 0xD1 and one
// continuation byte: that pair indexes a 128-entry table directly.
//
// Bytes that are not valid UTF-8 are opaque units that match nothing. The
// compile step works on code points, with such a byte as the lone surrogate
// U+DC00 + byte, so that it can never merge with its neighbours into a
// character; at run time the same holds by converting the valid runs of the
// text one by one (see Plan::convert).

constexpr char32_t kRangeFirst = 0x400;
constexpr std::size_t kRangeSize = 128;
using RangeSet = std::bitset<kRangeSize>;

// An image longer than this (in code points) is not stored: such an image only
// arises from values that expand each other in a chain, and building all 128
// of them in advance could take far more memory than the text at hand needs.
// Such a character is expanded when the text holds it, as the literal
// algorithm would.
constexpr std::size_t kImageLimit = 4096;

// The fast pass writes every unit of text by one 8-byte store from a table of
// 8-byte entries: the unit's image (at most 7 bytes) with its length in the
// last byte, and moves on by that length. Indexes: a byte of its own at its
// value, a key character (lead byte 0xD0 or 0xD1) at kUnitPair + its index,
// and the second byte of a key character at kUnitNothing, whose image is
// empty.
constexpr std::size_t kShortImage = 7;
constexpr std::size_t kUnitPair = 0x100;
constexpr std::size_t kUnitNothing = 0x180;
constexpr std::size_t kUnitCount = kUnitNothing + 1;
// The input bytes of one step of the fast pass (which may take one more).
constexpr std::size_t kStep = 16;
// The output buffer is grown in blocks of at most this many input bytes, so
// that the bytes the growing zero-fills are still in cache when written.
constexpr std::size_t kBlock = 16 * 1024;
// Room for the fixed-size stores that reach past the last byte written.
constexpr std::size_t kSlack = 16;

bool inRange(char32_t c) {
    return c >= kRangeFirst && c < kRangeFirst + kRangeSize;
}
bool isOpaque(char32_t c) {
    return c >= 0xDC80 && c <= 0xDCFF;
}
bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

constexpr int kTruncated = -1;

// The unit at p: the length of the well-formed UTF-8 sequence there, 0 when
// the byte at p is not valid UTF-8, or kTruncated when the bytes up to end
// begin a well-formed sequence that end cuts short.
int unitAt(const unsigned char* p, const unsigned char* end) {
    const unsigned char b = *p;
    if (b < 0x80) {
        return 1;
    }
    int tail;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        tail = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
        tail = 2;
        low = b == 0xE0 ? 0xA0 : 0x80;
        high = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
        tail = 3;
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    for (int i = 1; i <= tail; ++i) {
        if (p + i == end) {
            return kTruncated;
        }
        if (p[i] < low || p[i] > high) {
            return 0;
        }
        low = 0x80;
        high = 0xBF;
    }
    return tail + 1;
}

char32_t decodeUnit(const unsigned char* p, int length) {
    switch (length) {
    case 1:
        return p[0];
    case 2:
        return (char32_t(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    case 3:
        return (char32_t(p[0] & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    default:
        return (char32_t(p[0] & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) |
               (char32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    }
}

const unsigned char* bytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// Code points, with each byte that is not valid UTF-8 as an opaque unit.
std::u32string decode(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    const unsigned char* p = bytesOf(text);
    const unsigned char* const end = p + text.size();
    while (p < end) {
        const int length = unitAt(p, end);
        if (length > 0) {
            result.push_back(decodeUnit(p, length));
            p += length;
        } else {
            result.push_back(0xDC00 + *p++);
        }
    }
    return result;
}

void encodeAppend(std::u32string_view text, std::string& out) {
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (isOpaque(c)) {
            out += char(c - 0xDC00);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
}

std::string encode(std::u32string_view text) {
    std::string result;
    encodeAppend(text, result);
    return result;
}

template <typename String>
void replaceAllAppend(std::basic_string_view<typename String::value_type> text, const String& key,
                      const String& value, String& out) {
    std::size_t pos = 0;
    for (std::size_t hit; (hit = text.find(key, pos)) != text.npos; pos = hit + key.size()) {
        out.append(text, pos, hit - pos);
        out += value;
    }
    out.append(text, pos);
}

// Where key occurs in text from pos on. Rather than the key's first byte,
// which for a Cyrillic key is one of the two lead bytes that half of
// Bulgarian text consists of, the search looks for its second byte.
std::size_t findKey(std::string_view text, std::string_view key, std::size_t pos) {
    if (key.size() < 2) {
        return text.find(key, pos);
    }
    if (text.size() < key.size() || pos > text.size() - key.size()) {
        return text.npos;
    }
    const char* const begin = text.data();
    const char* const last = begin + text.size() - key.size(); // the last start
    for (const char* start = begin + pos; start <= last;) {
        const auto* hit =
            static_cast<const char*>(std::memchr(start + 1, key[1], std::size_t(last - start) + 1));
        if (hit == nullptr) {
            break;
        }
        if (hit[-1] == key[0] && std::memcmp(hit + 1, key.data() + 2, key.size() - 2) == 0) {
            return std::size_t(hit - 1 - begin);
        }
        start = hit;
    }
    return text.npos;
}

std::uint64_t load8(const void* p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

void store8(void* p, std::uint64_t word) {
    std::memcpy(p, &word, 8);
}

// The number of leading bytes of a word loaded from memory that are ASCII,
// given the word's high bits (nonzero).
int asciiBytes(std::uint64_t highBits) {
    if constexpr (std::endian::native == std::endian::little) {
        return std::countr_zero(highBits) >> 3;
    } else {
        return std::countl_zero(highBits) >> 3;
    }
}

// Entries 1..n of a run of one-character entries, composed.
struct Substitution {
    // The run's entries, for expanding a character whose image is too long.
    std::vector<std::pair<char32_t, std::u32string>> entries;
    std::array<std::u32string, kRangeSize> images;
    RangeSet deferred;

    // The images in UTF-8; when every image is short, also the unit table of
    // the fast pass (see kUnitPair), and the largest length.
    std::array<std::string, kRangeSize> bytes;
    bool allShort = false;
    std::array<std::uint64_t, kUnitCount> units{};
    std::size_t longest = 0;

    Substitution() {
        for (std::size_t i = 0; i < kRangeSize; ++i) {
            images[i] = std::u32string(1, kRangeFirst + char32_t(i));
        }
    }

    void add(char32_t key, const std::u32string& value) {
        entries.emplace_back(key, value);
        for (std::size_t i = 0; i < kRangeSize; ++i) {
            std::u32string& image = images[i];
            if (deferred[i] || image.find(key) == image.npos) {
                continue;
            }
            if (image.size() == 1) {
                image = value; // the common case: a letter's first entry
                continue;
            }
            std::u32string next;
            for (const char32_t c : image) {
                if (c == key) {
                    next += value;
                } else {
                    next += c;
                }
                if (next.size() > kImageLimit) {
                    break;
                }
            }
            if (next.size() > kImageLimit) {
                deferred.set(i);
                image.clear();
            } else {
                image = std::move(next);
            }
        }
    }

    // The image of a character, computed afresh by the run's entries.
    std::u32string expand(char32_t c) const {
        std::u32string text(1, c);
        std::u32string next;
        for (const auto& [key, value] : entries) {
            if (text.find(key) == text.npos) {
                continue;
            }
            next.clear();
            replaceAllAppend<std::u32string>(text, std::u32string(1, key), value, next);
            text.swap(next);
        }
        return text;
    }

    // Which characters of the range can occur after this run, given those
    // that cannot occur before it.
    RangeSet absentAfter(const RangeSet& absentBefore) const {
        RangeSet absent;
        absent.set();
        auto mark = [&absent](std::u32string_view text) {
            for (const char32_t c : text) {
                if (inRange(c)) {
                    absent.reset(c - kRangeFirst);
                }
            }
        };
        for (std::size_t i = 0; i < kRangeSize; ++i) {
            if (absentBefore[i]) {
                continue;
            }
            if (!deferred[i]) {
                mark(images[i]);
                continue;
            }
            absent.reset(i);
            for (const auto& entry : entries) {
                mark(entry.second);
            }
        }
        return absent;
    }

    bool holdsOpaque() const {
        auto opaque = [](std::u32string_view text) {
            return std::any_of(text.begin(), text.end(), isOpaque);
        };
        return std::any_of(images.begin(), images.end(), opaque) ||
               std::any_of(entries.begin(), entries.end(),
                           [&](const auto& entry) { return opaque(entry.second); });
    }

    void finish() {
        allShort = deferred.none();
        for (std::size_t b = 0; b < 0x100; ++b) {
            setUnit(b, std::string(1, char(b)));
        }
        setUnit(kUnitNothing, "");
        for (std::size_t i = 0; i < kRangeSize; ++i) {
            bytes[i] = encode(images[i]);
            longest = std::max(longest, bytes[i].size());
            if (bytes[i].size() <= kShortImage) {
                setUnit(kUnitPair + i, bytes[i]);
            } else {
                allShort = false;
            }
        }
    }

    // An upper bound of the output of the fast pass for n input bytes: a key
    // character takes two bytes, anything else passes through.
    std::size_t bound(std::size_t n) const {
        return (n * std::max<std::size_t>(longest, 2) + 1) / 2;
    }

    // Applies the substitution to any text; bytes that are not part of a key
    // character are copied, so opaque bytes pass unchanged.
    void apply(std::string_view text, std::string& out) const {
        if (allShort) {
            applyShort(text, out);
        } else {
            applyGeneral(text, out);
        }
    }

    void setUnit(std::size_t index, const std::string& image) {
        unsigned char entry[8] = {};
        std::memcpy(entry, image.data(), image.size());
        entry[7] = static_cast<unsigned char>(image.size());
        std::memcpy(&units[index], entry, 8);
    }

    // Writes a unit's image at w by one 8-byte store; returns the next w.
    char* put(char* w, std::size_t index) const {
        const std::uint64_t entry = units[index];
        store8(w, entry);
        if constexpr (std::endian::native == std::endian::little) {
            return w + (entry >> 56);
        } else {
            return w + (entry & 0xFF);
        }
    }

    void applyShort(std::string_view text, std::string& out) const {
        const unsigned char* const begin = bytesOf(text);
        const unsigned char* const end = begin + text.size();
        const unsigned char* p = begin;
        std::size_t written = out.size();
        out.reserve(written + bound(text.size() + kStep + 1) + kSlack);
        while (p < end) {
            const unsigned char* const blockEnd =
                p + std::min<std::size_t>(std::size_t(end - p), kBlock);
            // A step that starts before the block's end may go past it.
            out.resize(written + bound(std::size_t(blockEnd - p) + kStep + 1) + kSlack);
            char* const start = out.data() + written;
            char* w = start;
            while (p < blockEnd) {
#ifdef VELMORA_ENGINE_SSE2
                // The step looks at the byte after its sixteen.
                if (end - p > std::ptrdiff_t(kStep)) {
                    w = step16(p, w);
                    continue;
                }
#endif
                const unsigned char b = *p;
                if (b < 0x80 && end - p >= 8) {
                    const std::uint64_t word = load8(p);
                    const std::uint64_t high = word & 0x8080808080808080u;
                    store8(w, word);
                    const int ascii = high == 0 ? 8 : asciiBytes(high);
                    p += ascii;
                    w += ascii;
                } else if ((b & 0xFE) == 0xD0 && p + 1 < end && isContinuation(p[1])) {
                    w = put(w, kUnitPair + (((b & 1u) << 6) | (p[1] & 0x3Fu)));
                    p += 2;
                } else {
                    *w++ = char(b);
                    ++p;
                }
            }
            written += std::size_t(w - start);
            out.resize(written);
        }
    }

#ifdef VELMORA_ENGINE_SSE2
    // Sixteen bytes at p (p[16] readable) without a branch per character:
    // each byte is classified at once as the first byte of a key character,
    // its second byte (which writes nothing), or a byte of its own, and turned
    // into an index of the unit table. A key character that starts in the last
    // byte is taken whole, so p moves on by 16 or 17, and p never starts at a
    // second byte.
    char* step16(const unsigned char*& p, char* w) const {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (_mm_movemask_epi8(x) == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(w), x);
            p += kStep;
            return w + kStep;
        }
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        const __m128i leadBits = _mm_set1_epi8(char(0xFE));
        const __m128i lead = _mm_set1_epi8(char(0xD0));
        const __m128i continuationBits = _mm_set1_epi8(char(0xC0));
        const __m128i continuation = _mm_set1_epi8(char(0x80));
        const __m128i one = _mm_set1_epi8(1);
        auto is = [](__m128i v, __m128i bits, __m128i value) {
            return _mm_cmpeq_epi8(_mm_and_si128(v, bits), value);
        };
        const __m128i first =
            _mm_and_si128(is(x, leadBits, lead), is(next, continuationBits, continuation));
        const __m128i second = _mm_slli_si128(first, 1);
        // The bits shifted across byte lanes are masked off.
        const __m128i pair = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(x, 6), _mm_set1_epi8(0x40)),
                                          _mm_and_si128(next, _mm_set1_epi8(0x3F)));
        const __m128i own =
            _mm_or_si128(_mm_andnot_si128(second, x), _mm_and_si128(second, continuation));
        const __m128i low = _mm_or_si128(_mm_and_si128(first, pair), _mm_andnot_si128(first, own));
        const __m128i high = _mm_and_si128(_mm_or_si128(first, second), one);
        alignas(16) std::uint16_t index[kStep];
        _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_unpacklo_epi8(low, high));
        _mm_store_si128(reinterpret_cast<__m128i*>(index + 8), _mm_unpackhi_epi8(low, high));
        for (std::size_t i = 0; i < kStep; ++i) {
            w = put(w, index[i]);
        }
        p += kStep + ((_mm_movemask_epi8(first) >> (kStep - 1)) & 1);
        return w;
    }
#endif

    void applyGeneral(std::string_view text, std::string& out) const {
        const unsigned char* const begin = bytesOf(text);
        const unsigned char* const end = begin + text.size();
        const unsigned char* copied = begin;
        for (const unsigned char* p = begin; p < end;) {
            const unsigned char b = *p;
            if ((b & 0xFE) == 0xD0 && p + 1 < end && isContinuation(p[1])) {
                out.append(text.data() + (copied - begin), std::size_t(p - copied));
                const std::size_t index = ((b & 1u) << 6) | (p[1] & 0x3Fu);
                if (deferred[index]) {
                    encodeAppend(expand(kRangeFirst + char32_t(index)), out);
                } else {
                    out += bytes[index];
                }
                p += 2;
                copied = p;
            } else {
                ++p;
            }
        }
        out.append(text.data() + (copied - begin), std::size_t(end - copied));
    }

    void apply(std::u32string_view text, std::u32string& out) const {
        for (const char32_t c : text) {
            if (!inRange(c)) {
                out += c;
            } else if (deferred[c - kRangeFirst]) {
                out += expand(c);
            } else {
                out += images[c - kRangeFirst];
            }
        }
    }
};

// An entry kept as a literal replace-all.
struct Replacement {
    std::string key;
    std::string value;
    std::u32string key32;
    std::u32string value32;
};

using Stage = std::variant<Substitution, Replacement>;

} // namespace

struct Converter::Plan {
    std::vector<Stage> stages;
    // No stage looks at more than one character at a time.
    bool perCharacter = true;
    // Some value holds bytes that are not valid UTF-8, and a later stage could
    // read them together with their neighbours: convert on code points.
    bool opaqueValues = false;
    // The characters of all keys: any other character splits the text into
    // parts that convert independently.
    RangeSet keyCharsInRange;
    std::u32string otherKeyChars; // sorted

    bool isKeyChar(char32_t c) const {
        return inRange(c) ? keyCharsInRange[c - kRangeFirst]
                          : std::binary_search(otherKeyChars.begin(), otherKeyChars.end(), c);
    }

    std::size_t sizeHint(std::size_t n) const {
        if (stages.size() == 1) {
            if (const auto* substitution = std::get_if<Substitution>(&stages.front())) {
                return substitution->bound(n + kStep + 1) + kSlack;
            }
        }
        return n + n / 4 + kSlack;
    }

    void convertValid(std::string_view text, std::string& out) const;
    void convert(std::string_view text, std::string& out) const;
    void convertCodePoints(std::string_view text, std::string& out) const;
};

Converter::Converter(const TMappingTable& table) {
    auto plan = std::make_shared<Plan>();
    Substitution pending;
    // The characters of the range that cannot occur before `pending`.
    RangeSet absent;
    std::vector<char32_t> keyChars;

    for (const auto& entry : table) {
        const std::u32string key = decode(entry.Key);
        // An empty key never matches, nor does one that is not valid UTF-8:
        // the text's opaque bytes match nothing.
        if (key.empty() || std::any_of(key.begin(), key.end(), isOpaque)) {
            continue;
        }
        keyChars.insert(keyChars.end(), key.begin(), key.end());
        const std::u32string value = decode(entry.Value);
        if (key.size() == 1 && inRange(key.front())) {
            pending.add(key.front(), value);
            continue;
        }
        const RangeSet absentHere = pending.entries.empty() ? absent : pending.absentAfter(absent);
        const bool canOccur = std::none_of(key.begin(), key.end(), [&](char32_t c) {
            return inRange(c) && absentHere[c - kRangeFirst];
        });
        if (!canOccur) {
            continue;
        }
        if (!pending.entries.empty()) {
            plan->stages.emplace_back(std::move(pending));
            pending = Substitution();
        }
        absent = absentHere;
        for (const char32_t c : value) {
            if (inRange(c)) {
                absent.reset(c - kRangeFirst);
            }
        }
        if (key.size() > 1) {
            plan->perCharacter = false;
        }
        plan->stages.emplace_back(Replacement{encode(key), encode(value), key, value});
    }
    if (!pending.entries.empty()) {
        plan->stages.emplace_back(std::move(pending));
    }

    bool opaque = false;
    for (auto& stage : plan->stages) {
        if (auto* substitution = std::get_if<Substitution>(&stage)) {
            substitution->finish();
            opaque = opaque || substitution->holdsOpaque();
        } else {
            const auto& value = std::get<Replacement>(stage).value32;
            opaque = opaque || std::any_of(value.begin(), value.end(), isOpaque);
        }
    }
    plan->opaqueValues = opaque && plan->stages.size() > 1;

    for (const char32_t c : keyChars) {
        if (inRange(c)) {
            plan->keyCharsInRange.set(c - kRangeFirst);
        } else {
            plan->otherKeyChars += c;
        }
    }
    std::sort(plan->otherKeyChars.begin(), plan->otherKeyChars.end());
    m_plan = std::move(plan);
}

// All stages on a text in which every byte is valid UTF-8 and every value is
// too: then matching bytes is matching characters, and a deletion joins whole
// characters only.
void Converter::Plan::convertValid(std::string_view text, std::string& out) const {
    std::string_view current = text;
    std::string buffers[2];
    int filled = 0;
    for (const auto& stage : stages) {
        std::string& next = buffers[filled];
        next.clear();
        if (const auto* substitution = std::get_if<Substitution>(&stage)) {
            substitution->apply(current, next);
        } else {
            const auto& replacement = std::get<Replacement>(stage);
            std::size_t hit = findKey(current, replacement.key, 0);
            if (hit == current.npos) {
                continue;
            }
            std::size_t pos = 0;
            for (; hit != current.npos; hit = findKey(current, replacement.key, pos)) {
                next.append(current, pos, hit - pos);
                next += replacement.value;
                pos = hit + replacement.key.size();
            }
            next.append(current, pos);
        }
        current = next;
        filled ^= 1;
    }
    out += current;
}

void Converter::Plan::convertCodePoints(std::string_view text, std::string& out) const {
    std::u32string current = decode(text);
    std::u32string next;
    for (const auto& stage : stages) {
        next.clear();
        if (const auto* substitution = std::get_if<Substitution>(&stage)) {
            substitution->apply(std::u32string_view(current), next);
        } else {
            const auto& replacement = std::get<Replacement>(stage);
            replaceAllAppend<std::u32string>(current, replacement.key32, replacement.value32, next);
        }
        current.swap(next);
    }
    encodeAppend(current, out);
}

void Converter::Plan::convert(std::string_view text, std::string& out) const {
    if (stages.empty()) {
        out += text;
        return;
    }
    if (stages.size() == 1) {
        if (const auto* substitution = std::get_if<Substitution>(&stages.front())) {
            // Context-free: opaque bytes are copied wherever they stand.
            substitution->apply(text, out);
            return;
        }
    }
    if (opaqueValues) {
        convertCodePoints(text, out);
        return;
    }
    // Several stages: an opaque byte must not meet the bytes around it once
    // a deletion brought them together, so each valid run converts apart.
    const unsigned char* const begin = bytesOf(text);
    const unsigned char* const end = begin + text.size();
    const unsigned char* p = begin;
    while (p < end) {
        const unsigned char* runStart = p;
        while (p < end) {
            if (end - p >= 8 && (load8(p) & 0x8080808080808080u) == 0) {
                p += 8;
            } else if (*p < 0x80) {
                ++p;
            } else if (const int length = unitAt(p, end); length > 0) {
                p += length;
            } else {
                break;
            }
        }
        if (p > runStart) {
            convertValid(text.substr(std::size_t(runStart - begin), std::size_t(p - runStart)),
                         out);
        }
        if (p < end) {
            // A byte cut short at the end of the text is opaque as well.
            out += char(*p++);
        }
    }
}

std::string Converter::convert(std::string_view text) const {
    std::string out;
    convertAppend(text, out);
    return out;
}

void Converter::convertAppend(std::string_view text, std::string& out) const {
    m_plan->convert(text, out);
}

std::size_t Converter::outputSizeHint(std::size_t inputSize) const {
    return m_plan->sizeHint(inputSize);
}

std::size_t Converter::safePrefix(std::string_view text) const {
    const unsigned char* const begin = bytesOf(text);
    const unsigned char* const end = begin + text.size();
    const std::size_t size = text.size();

    if (m_plan->perCharacter) {
        // Any boundary between whole units will do: only a sequence that the
        // end of the chunk cuts short must wait for its remaining bytes.
        for (std::size_t back = 1; back <= std::min<std::size_t>(3, size); ++back) {
            const unsigned char* p = end - back;
            if (!isContinuation(*p)) {
                return unitAt(p, end) == kTruncated ? size - back : size;
            }
        }
        return size;
    }

    // Otherwise cut before the last unit that cannot take part in a match: an
    // opaque byte or a character that no key holds.
    for (std::size_t i = size; i-- > 0;) {
        const unsigned char* p = begin + i;
        if (*p < 0x80) {
            if (!m_plan->isKeyChar(*p)) {
                return i;
            }
            continue;
        }
        if (isContinuation(*p)) {
            // Part of a sequence that starts up to three bytes before, or a
            // stray byte of its own.
            bool inside = false;
            for (std::size_t back = 1; back <= std::min<std::size_t>(3, i); ++back) {
                if (!isContinuation(p[-std::ptrdiff_t(back)])) {
                    const int length = unitAt(p - back, end);
                    inside = length == kTruncated || std::size_t(length) > back;
                    break;
                }
            }
            if (!inside) {
                return i;
            }
            continue;
        }
        const int length = unitAt(p, end);
        if (length == 0 || (length > 0 && !m_plan->isKeyChar(decodeUnit(p, length)))) {
            return i;
        }
    }
    return 0;
}

std::vector<std::string> signatureLines(bool signatureOption) {
    std::vector<std::string> lines;
    if (signatureOption) {
        lines.emplace_back();
    }
    lines.emplace_back();
    lines.emplace_back("конвертирано с");
    lines.emplace_back("Velmora");
    return lines;
}

std::vector<std::string> convertLines(const std::vector<std::string>& lines,
                                      const TMappingTable& table, bool signatureOption) {
    const Converter converter(table);
    std::vector<std::string> result;
    result.reserve(lines.size() + 4);
    for (const auto& line : lines) {
        result.push_back(converter.convert(line));
    }
    for (auto& line : signatureLines(signatureOption)) {
        result.push_back(std::move(line));
    }
    return result;
}

std::string signatureText(bool signatureOption) {
    std::string text;
    for (const auto& line : signatureLines(signatureOption)) {
        text += line;
        text += '\n';
    }
    return text;
}

std::string convertText(std::string_view input, const TMappingTable& table, bool signatureOption) {
    // The line model ends every line, the last one too, in a line break; no
    // key holds a line break, so the lines convert as one text. Whether a
    // break must be added depends on the input: a value may end in one, or
    // delete the last line's every character.
    const Converter converter(table);
    const std::string signature = signatureText(signatureOption);
    std::string output;
    output.reserve(converter.outputSizeHint(input.size()) + 1 + signature.size());
    converter.convertAppend(input, output);
    if (!input.empty() && input.back() != '\n') {
        output += '\n';
    }
    output += signature;
    return output;
}

} // namespace velmora

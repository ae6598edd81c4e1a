// The scans over whole texts that every kernel speeds up, by the kernel in use
// (core/kernels/Kernels.h).
#pragma once

#include <cstddef>
#include <string_view>

namespace velmora::utf8 {

// The end of the well-formed run that starts at p: the first byte that begins
// no well-formed sequence or one cut short, or end.
const unsigned char* validRunEnd(const unsigned char* p, const unsigned char* end);

// The length of the longest prefix of text that is well-formed.
std::size_t validPrefixLength(std::string_view text);

// UTF-16 (as a text box holds it) to UTF-8, writing at most three bytes per
// unit at out; returns the end. A lone surrogate becomes U+FFFD.
char* fromUtf16(std::u16string_view text, char* out);

} // namespace velmora::utf8

namespace velmora::kernels {

// The lead bytes of a run of characters.
struct LeadBytes {
    unsigned char low;
    unsigned char high;
};
// The combining marks that stress marks and accents are written with,
// U+0300..U+036F.
constexpr LeadBytes kMarkLeads{0xCC, 0xCD};
// The Cyrillic letters past the key range, U+0480..U+052F.
constexpr LeadBytes kBeyondKeysLeads{0xD2, 0xD4};
// Every Cyrillic letter, U+0400..U+052F.
constexpr LeadBytes kCyrillicLeads{0xD0, 0xD4};

// Whether the text holds one of the lead bytes: the quick look for the rare
// characters that the fast passes leave to slower ones, so that text without
// them takes the fast path alone.
bool holdsLeadIn(std::string_view text, LeadBytes leads);

} // namespace velmora::kernels

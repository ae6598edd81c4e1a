/*
 * Passes each scan to the kernel that active() returns, with string views turned into begin and
 * end pointers. The first scan may therefore be what makes the choice of kernel.
 */
#include "core/kernels/Scans.h"

#include "core/kernels/Kernels.h"
#include "core/text/Utf8.h"

namespace velmora::utf8 {

const unsigned char* validRunEnd(const unsigned char* p, const unsigned char* end) {
    return kernels::active().validRunEnd(p, end);
}

std::size_t validPrefixLength(std::string_view text) {
    const unsigned char* const begin = bytesOf(text);
    // For "ab" followed by a byte 0xFF the run ends at the third byte, giving 2.
    return std::size_t(validRunEnd(begin, begin + text.size()) - begin);
}

char* fromUtf16(std::u16string_view text, char* out) {
    return kernels::active().fromUtf16(text.data(), text.data() + text.size(), out);
}

} // namespace velmora::utf8

namespace velmora::kernels {

bool holdsLeadIn(std::string_view text, LeadBytes leads) {
    const unsigned char* const p = utf8::bytesOf(text);
    return active().holdsByteIn(p, p + text.size(), leads.low, leads.high);
}

} // namespace velmora::kernels

// The engine's inner loops, one kernel per instruction set, each in a file of
// its own (core/kernels/<name>/), chosen once at run time by what the
// processor supports: the portable loop everywhere, SSE2 on every x86-64,
// SSSE3, AVX2 and AVX-512 (with VBMI and VBMI2) where the processor has
// them. Every kernel gives byte for byte the same output; the faster ones
// only take more of the text per step. The rest of the program stays baseline x86-64: only
// the kernels' own functions are compiled for their instruction set.
//
// VELMORA_KERNEL=portable|sse2|ssse3|avx2|avx512 in the environment forces one (a
// kernel the processor lacks is refused with a message on standard error);
// tests switch between them with use().
#pragma once

#include "core/kernels/Scans.h"
#include "core/kernels/UnitTable.h"

#include <string_view>
#include <vector>

namespace velmora::kernels {

// Where a kernel stopped: the next byte to read, the next byte to write.
struct Progress {
    const unsigned char* read;
    char* written;
};

// Writes the images of the characters from p on by the unit table at w, until
// p reaches stop; a character that starts before stop is taken whole, so it
// may end past stop (up to end). Bytes past the output's end, up to
// kOutputReach of them, may be overwritten.
using SubstituteFn = Progress (*)(const UnitTable& table, const unsigned char* p,
                                  const unsigned char* stop, const unsigned char* end, char* w);

// The official rules: the first place from p on where a word that the rules
// concern may be (two capitals in a row, "ия" in either case, "Бъ" of
// "България"), or end. It may stop early, never late: every word before the
// place it returns converts letter by letter.
using FindRuledWordFn = const unsigned char* (*)(const unsigned char* p, const unsigned char* end);

// The end of the well-formed UTF-8 run that starts at p (see
// utf8::validRunEnd).
using ValidRunEndFn = const unsigned char* (*)(const unsigned char* p, const unsigned char* end);

// Whether a byte from p to end lies in low..high: the quick look for the
// lead bytes of the rare characters that the fast passes leave to slower
// ones (see holdsLeadIn in core/kernels/Scans.h).
using HoldsByteInFn = bool (*)(const unsigned char* p, const unsigned char* end, unsigned char low,
                               unsigned char high);

// The first place i from p on where the byte a stands and the byte b
// `distance` places after it (p[i] == a, p[i + distance] == b, i + distance
// before end), or end when there is none: how the replace-all stages look for
// their keys (core/tolatin/KeySearch.h). It reads from p to end only.
using FindPairFn = const unsigned char* (*)(const unsigned char* p, const unsigned char* end,
                                            unsigned char a, std::size_t distance, unsigned char b);

// UTF-16 from p to end into UTF-8 at out (see utf8::fromUtf16); returns the
// end of what it wrote.
using FromUtf16Fn = char* (*)(const char16_t* p, const char16_t* end, char* out);

// The room beyond a conversion's last byte that the kernels' fixed-size stores
// may reach, and the input bytes one step may take.
constexpr std::size_t kOutputReach = 64;
constexpr std::size_t kWidestStep = 64;

// The instruction sets beyond x86-64's baseline (which has SSE2) that a
// kernel may be compiled for, one bit each.
enum Isa : unsigned {
    kIsaPopcnt = 1u << 0,
    kIsaBmi1 = 1u << 1,
    kIsaBmi2 = 1u << 2,
    kIsaAvx2 = 1u << 3,
    kIsaAvx512f = 1u << 4,
    kIsaAvx512bw = 1u << 5,
    kIsaAvx512vbmi = 1u << 6,
    kIsaAvx512vbmi2 = 1u << 7,
    kIsaSsse3 = 1u << 8,
};
using IsaSet = unsigned;

// The set that a target attribute's list names ("avx2,bmi,bmi2,popcnt"): a
// kernel states its sets once, in that list, and both the compiler and the
// dispatcher read it. A name not known here does not compile.
consteval IsaSet isaSetOf(std::string_view targets) {
    constexpr struct {
        std::string_view name;
        Isa isa;
    } kNames[] = {{"popcnt", kIsaPopcnt},
                  {"bmi", kIsaBmi1},
                  {"bmi2", kIsaBmi2},
                  {"avx2", kIsaAvx2},
                  {"avx512f", kIsaAvx512f},
                  {"avx512bw", kIsaAvx512bw},
                  {"avx512vbmi", kIsaAvx512vbmi},
                  {"avx512vbmi2", kIsaAvx512vbmi2},
                  {"ssse3", kIsaSsse3}};
    IsaSet set = 0;
    while (!targets.empty()) {
        const std::size_t comma = targets.find(',');
        const std::string_view name = targets.substr(0, comma);
        bool known = false;
        for (const auto& entry : kNames) {
            if (entry.name == name) {
                set |= entry.isa;
                known = true;
            }
        }
        if (!known) {
            throw "an instruction set the dispatcher does not check";
        }
        targets = comma == std::string_view::npos ? std::string_view() : targets.substr(comma + 1);
    }
    return set;
}

struct Kernel {
    std::string_view name;
    // What the processor must have for the kernel to run: exactly what its
    // functions are compiled for.
    IsaSet needs;
    SubstituteFn substitute;
    FindRuledWordFn findRuledWord;
    ValidRunEndFn validRunEnd;
    FromUtf16Fn fromUtf16;
    HoldsByteInFn holdsByteIn;
    FindPairFn findPair;
};

// The kernel in use.
const Kernel& active();

// Every kernel this processor can run, the portable loop first.
std::vector<const Kernel*> supported();

// The instruction sets of isaSetOf's list that this processor and system
// support.
IsaSet processorIsas();

// Whether a kernel runs where the instruction sets `available` are.
constexpr bool runsWith(const Kernel& kernel, IsaSet available) {
    return (kernel.needs & ~available) == 0;
}

// Test hook: makes the kernel of that name the active one, when the processor
// supports it. Returns whether it did.
bool use(std::string_view name);

// The kernels, each defined in its own file.
extern const Kernel kPortable;
#if defined(__x86_64__) || defined(_M_X64)
#define VELMORA_KERNELS_X86 1
extern const Kernel kSse2;
extern const Kernel kSsse3;
extern const Kernel kAvx2;
extern const Kernel kAvx512;
// The SSE2 kernel's search for a pair of bytes, which the wider kernels
// share.
const unsigned char* findPairSse2(const unsigned char* p, const unsigned char* end, unsigned char a,
                                  std::size_t distance, unsigned char b);
// The SSSE3 kernel's substitution, which the AVX2 kernel's ends with: a step
// of sixteen bytes where one of thirty-two no longer fits.
Progress substituteSsse3(const UnitTable& table, const unsigned char* p, const unsigned char* stop,
                         const unsigned char* end, char* w);
// The SSE2 kernel's substitution, which the kernels that look images up by
// byte shuffles fall back to for a table they do not take (an image longer
// than kPlaneImage, or one that holds a zero byte), and its scans, which the
// SSSE3 kernel shares.
Progress substituteSse2(const UnitTable& table, const unsigned char* p, const unsigned char* stop,
                        const unsigned char* end, char* w);
const unsigned char* findRuledWordSse2(const unsigned char* p, const unsigned char* end);
const unsigned char* validRunEndSse2(const unsigned char* p, const unsigned char* end);
bool holdsByteInSse2(const unsigned char* p, const unsigned char* end, unsigned char low,
                     unsigned char high);
#endif

// What every kernel does the same way: a text too short for its steps, the
// tail of a text, and the rules' search byte by byte.
Progress substituteBytes(const UnitTable& table, const unsigned char* p, const unsigned char* stop,
                         const unsigned char* end, char* w);
const unsigned char* findRuledWordBytes(const unsigned char* p, const unsigned char* end);
// Well-formed sequences from p on while p < stop (reading up to end): where an
// ill-formed one starts, or the first sequence boundary at or after stop.
const unsigned char* validRunEndBytes(const unsigned char* p, const unsigned char* stop,
                                      const unsigned char* end);

// Characters from first to last that share their lead byte, as bytes: the
// lead byte and the range of second bytes.
struct TwoByteRange {
    unsigned char lead;
    unsigned char low;
    unsigned char high;

    constexpr bool holds(unsigned char b0, unsigned char b1) const {
        return b0 == lead && b1 >= low && b1 <= high;
    }
};

consteval TwoByteRange twoByteRange(char32_t first, char32_t last) {
    const TwoBytes low = twoBytesOf(first);
    const TwoBytes high = twoBytesOf(last);
    if (low.lead != high.lead) {
        throw "a range across lead bytes";
    }
    return {low.lead, low.second, high.second};
}

// What the official rules' search looks for, by every kernel: the capitals
// of the key range, U+0400..U+042F (Ѐ..Я) and the old letters U+0460..U+047F
// (Ѡ..ѿ, whose capitals and small letters alternate: the small ones are
// taken too, as the search may stop early), ...
constexpr TwoByteRange kCapitals = twoByteRange(U'\u0400', U'\u042F');
constexpr TwoByteRange kOldLetters = twoByteRange(U'\u0460', U'\u047F');
// ... and the letters of "ия" and of "Бъ".
constexpr TwoBytes kSmallI = twoBytesOf(U'и');
constexpr TwoBytes kCapitalI = twoBytesOf(U'И');
constexpr TwoBytes kSmallYa = twoBytesOf(U'я');
constexpr TwoBytes kCapitalYa = twoBytesOf(U'Я');
constexpr TwoBytes kCapitalBe = twoBytesOf(U'Б');
constexpr TwoBytes kSmallHardSign = twoBytesOf(U'ъ');

// Every letter the search looks for is in the key range: a kernel finds it
// by where the range's two lead bytes are in its step, at this index, and by
// its second byte.
constexpr std::size_t keyLeadIndex(unsigned char lead) {
    return lead & kKeyLeadBit;
}
static_assert([] {
    for (const unsigned char lead :
         {kCapitals.lead, kOldLetters.lead, kSmallI.lead, kCapitalI.lead, kSmallYa.lead,
          kCapitalYa.lead, kCapitalBe.lead, kSmallHardSign.lead}) {
        if ((lead & kKeyLeadMask) != kKeyLeads.low) {
            return false;
        }
    }
    return true;
}());

// What a wide kernel's search for the official rules knows of each place i of
// its step (bit i), from the byte there and the one after it.
struct LetterMasks {
    std::uint64_t asciiCapital;    // A-Z
    std::uint64_t cyrillicCapital; // kCapitals or kOldLetters
    std::uint64_t i;               // "и" or "И"
    std::uint64_t ya;              // "я" or "Я"
    std::uint64_t capitalBe;       // "Б"
    std::uint64_t smallHardSign;   // "ъ"
};

// The places where findRuledWordBytes stops, given the masks of `width`
// places: only the first width - 2 are answered (a Cyrillic letter's pair
// needs the masks two places on).
inline std::uint64_t ruledPlaces(const LetterMasks& m, unsigned width) {
    const std::uint64_t capitalStart = m.asciiCapital | m.cyrillicCapital;
    const std::uint64_t found = (m.asciiCapital & (capitalStart >> 1)) |
                                (m.cyrillicCapital & (capitalStart >> 2)) | (m.i & (m.ya >> 2)) |
                                (m.capitalBe & (m.smallHardSign >> 2));
    return found & ((std::uint64_t(1) << (width - 2)) - 1);
}

char* fromUtf16Units(const char16_t* p, const char16_t* end, char* out);
bool holdsByteInBytes(const unsigned char* p, const unsigned char* end, unsigned char low,
                      unsigned char high);
const unsigned char* findPairBytes(const unsigned char* p, const unsigned char* end,
                                   unsigned char a, std::size_t distance, unsigned char b);

// The lead bytes of two-byte sequences, U+0080..U+07FF.
constexpr LeadBytes kTwoByteLeads{twoBytesOf(0x80).lead, twoBytesOf(0x7FF).lead};

// One step of a wide kernel's validation, given masks of its `width` bytes
// (bit i for byte i): the bytes with the high bit set, the continuation
// bytes, the leads of two-byte sequences, and the continuation bytes one
// place on (bit i for byte i + 1). True when the step is all ASCII and
// two-byte sequences, the last of which may end in the next step (carry, in
// and out: whether the byte before the step is such a lead); false when it
// holds anything else, which the byte-by-byte loop then reads.
inline bool twoByteStep(std::uint64_t high, std::uint64_t continuation, std::uint64_t lead,
                        std::uint64_t continuationNext, unsigned width, std::uint64_t& carry) {
    const std::uint64_t all = width == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << width) - 1;
    if ((high & ~continuation & ~lead) != 0 || continuation != (((lead << 1) | carry) & all) ||
        (lead & ~continuationNext) != 0) {
        return false;
    }
    carry = lead >> (width - 1);
    return true;
}

} // namespace velmora::kernels

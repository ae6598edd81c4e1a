// fuzz_engine: the fast CyrillicToLatin against the literal algorithm, with and
// without the official rules, other Cyrillic letters kept and in ISO 9, on
// tables and texts made from the input, whole and cut as a stream would be. Up to the first NUL
// byte the input sets values, one per line: "N=value" or "N*R=value" (entry N modulo 66, the value
// R times;
// "{M}" in a value stands for the key of entry M). Such values are kept to what a field can hold,
// valid UTF-8 without line breaks; with "#" in place of "=" the value's bytes are taken as they are
// (the engine keeps invalid bytes in values opaque too). The bytes after the NUL are the text, any
// bytes at all; a line "*R" repeats it R times and "+R" puts R dots before it, so that small inputs
// make texts long enough to cross the engine's blocks at any offset. An input without a NUL is a
// text for the built-in table. Every check runs under every kernel the processor runs.

#include "core/TextConversion.h"
#include "core/table/MappingTable.h"
#include "core/table/TableGrowth.h"
#include "core/tolatin/CyrillicToLatin.h"
#include "tests/core/LineModel.h"
#include "tests/core/ReferenceEngine.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/EachKernel.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace velmora;
using velmora::fuzz::difference;
using velmora::fuzz::Random;

constexpr std::size_t kEntries = TMappingTable::kSize;
// No value grows past this, and the text is cut so that no conversion can.
constexpr std::size_t kMaxValueLength = 4096;
constexpr std::size_t kMaxOutputLength = std::size_t{1} << 20;
constexpr std::size_t kMaxTextLength = 96 * 1024;

std::size_t parseNumber(std::string_view& text) {
    std::size_t number = 0;
    while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
        number = (number * 10 + static_cast<std::size_t>(text.front() - '0')) % 100000;
        text.remove_prefix(1);
    }
    return number;
}

std::string expandValue(std::string_view text, const TMappingTable& table, bool asField) {
    std::string value;
    while (!text.empty()) {
        if (text.front() == '{') {
            std::string_view rest = text.substr(1);
            const std::size_t before = rest.size();
            const std::size_t entry = parseNumber(rest);
            if (rest.size() < before && !rest.empty() && rest.front() == '}') {
                value += table[entry % kEntries].Key;
                text = rest.substr(1);
                continue;
            }
        }
        if (text.front() != '\r') {
            value += text.front();
        }
        text.remove_prefix(1);
    }
    return asField ? fuzz::toValidUtf8(value) : value;
}

struct Case {
    TMappingTable table;
    std::string text;
};

void applyTableLine(std::string_view line, TMappingTable& table, std::size_t& repeat,
                    std::size_t& dots) {
    if (!line.empty() && (line.front() == '*' || line.front() == '+')) {
        const char kind = line.front();
        line.remove_prefix(1);
        (kind == '*' ? repeat : dots) = parseNumber(line);
        return;
    }
    const std::size_t entry = parseNumber(line) % kEntries;
    std::size_t times = 1;
    if (!line.empty() && line.front() == '*') {
        line.remove_prefix(1);
        times = parseNumber(line);
    }
    if (line.empty() || (line.front() != '=' && line.front() != '#')) {
        return;
    }
    const std::string unit = expandValue(line.substr(1), table, line.front() == '=');
    std::string value;
    for (std::size_t i = 0; i < times && value.size() + unit.size() <= kMaxValueLength; ++i) {
        value += unit;
    }
    table.setValue(entry, std::move(value));
}

Case parseCase(std::string_view input) {
    Case result;
    std::string_view text = input;
    std::size_t repeat = 1;
    std::size_t dots = 0;
    if (const std::size_t nul = input.find('\0'); nul != std::string_view::npos) {
        std::string_view tablePart = input.substr(0, nul);
        text = input.substr(nul + 1);
        while (!tablePart.empty()) {
            const std::size_t lineEnd = tablePart.find('\n');
            applyTableLine(tablePart.substr(0, lineEnd), result.table, repeat, dots);
            tablePart = lineEnd == std::string_view::npos ? std::string_view()
                                                          : tablePart.substr(lineEnd + 1);
        }
    }
    result.text.assign(std::min(dots, kMaxTextLength), '.');
    for (std::size_t i = 0; i < repeat && result.text.size() < kMaxTextLength; ++i) {
        result.text += text;
    }
    result.text.resize(std::min(result.text.size(), kMaxTextLength));
    return result;
}

// Where a cut does not split a character: after each well-formed character
// and each byte that belongs to none.
std::vector<bool> characterStarts(std::string_view text) {
    std::vector<bool> starts(text.size() + 1, false);
    for (std::size_t i = 0; i < text.size();) {
        starts[i] = true;
        const std::size_t length = fuzz::validCharLength(text.substr(i));
        i += length == 0 ? 1 : length;
    }
    starts[text.size()] = true;
    return starts;
}

std::string describeTable(const TMappingTable& table) {
    const TMappingTable defaults;
    std::string text;
    for (std::size_t i = 0; i < kEntries; ++i) {
        if (table[i].Value != defaults[i].Value) {
            text += "\n  " + table[i].Name + " (" + table[i].Key +
                    ") = " + fuzz::quoted(table[i].Value);
        }
    }
    return text.empty() ? " the built-in values" : text;
}

} // namespace

namespace {

// Texts up to this long are checked at every cut a stream could make.
constexpr std::size_t kEveryCutLength = 256;

// The converter against the expected conversion, whole and at the cuts that
// safePrefix allows after `arrived` bytes: every length for short texts,
// otherwise a few drawn at random.
void checkCuts(const CyrillicToLatin& converter, std::string_view text, const std::string& expected,
               Random& random, const std::function<std::string()>& context) {
    const std::vector<bool> starts = characterStarts(text);
    const bool everyCut = text.size() <= kEveryCutLength;
    const std::size_t rounds = everyCut ? text.size() + 1 : 6;
    for (std::size_t round = 0; round < rounds; ++round) {
        const std::size_t arrived = everyCut     ? round
                                    : round == 0 ? text.size()
                                                 : random.below(text.size() + 1);
        const std::size_t cut = converter.safePrefix(text.substr(0, arrived));
        FUZZ_CHECK(cut <= arrived && starts[cut], context() + "\nsafePrefix of the first " +
                                                      std::to_string(arrived) + " bytes is " +
                                                      std::to_string(cut));
        const std::string joined =
            converter.convert(text.substr(0, cut)) + converter.convert(text.substr(cut));
        FUZZ_CHECK(joined == expected, context() + "\ncut after " + std::to_string(cut) + " of " +
                                           std::to_string(arrived) + " bytes\n" +
                                           difference(expected, joined));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Case testCase = parseCase(input);
    const TMappingTable& table = testCase.table;
    // A table past the growth limit is refused before anything converts;
    // for any other, no conversion is longer than the bound allows.
    const CharacterGrowth growth = measureGrowth(table);
    if (growth.bytes > kMaxCharacterGrowth) {
        bool refused = false;
        try {
            const CyrillicToLatin converter(table);
        } catch (const GrowthLimitError& error) {
            refused = error.entryName() == table[growth.entry].Name;
        }
        FUZZ_CHECK(refused, "table:" + describeTable(table));
        return 0;
    }
    testCase.text.resize(std::min(testCase.text.size(), kMaxOutputLength / growth.bytes));
    const std::string_view text = testCase.text;

    static const bool announced = [] {
        std::fprintf(stderr, "fuzz_engine: each input under the kernels %s\n",
                     test::kernelNames().c_str());
        return true;
    }();
    (void)announced;
    Random random(fuzz::hashBytes(input));
    for (const OtherLetters otherLetters : {OtherLetters::Kept, OtherLetters::Iso9}) {
        const bool iso9 = otherLetters == OtherLetters::Iso9;
        // The literal algorithm's results, once for all kernels. Its official
        // rules cost a pass per entry on every word, so long texts are left
        // to the other checks.
        const std::string expected = reference::convertEscaped(text, table, iso9);
        const bool checkOfficial = text.size() <= 4096;
        const std::string officialExpected =
            checkOfficial ? reference::convertOfficial(text, table, iso9) : std::string();
        test::forEachKernel([&](const kernels::Kernel& kernel) {
            const auto context = [&] {
                return "kernel: " + std::string(kernel.name) + "\n" +
                       (iso9 ? "other letters in ISO 9\n" : "") + "table:" + describeTable(table) +
                       "\ntext: " + fuzz::quoted(text);
            };
            const CyrillicToLatin converter(table, Rules::Table, otherLetters);
            const std::string actual = converter.convert(text);
            FUZZ_CHECK(actual == expected, context() + "\n" + difference(expected, actual));
            if (!iso9) {
                FUZZ_CHECK(actual.size() <= text.size() * ((growth.bytes + 1) / 2),
                           context() + "\n" + std::to_string(actual.size()) +
                               " bytes, beyond the bound of " + std::to_string(growth.bytes) +
                               " bytes per letter");
            }

            // What a window asks before it converts.
            FUZZ_CHECK(converter.outputSize(text) == actual.size(),
                       context() + "\noutputSize " + std::to_string(converter.outputSize(text)) +
                           ", converted " + std::to_string(actual.size()) + " bytes");

            std::string appended = "kept";
            converter.convertAppend(text, appended);
            FUZZ_CHECK(appended == "kept" + expected,
                       context() + "\nconvertAppend\n" + difference("kept" + expected, appended));

            // A streaming cut: convert the safe prefix of what has arrived,
            // then the rest with whatever follows it.
            checkCuts(converter, text, expected, random, context);

            // The official rules against their literal implementation, whole
            // and cut where they say a cut is safe.
            if (checkOfficial) {
                const auto officialContext = [&] { return context() + "\nofficial rules"; };
                const CyrillicToLatin official(table, Rules::Official, otherLetters);
                const std::string officialActual = official.convert(text);
                FUZZ_CHECK(officialActual == officialExpected,
                           officialContext() + "\n" + difference(officialExpected, officialActual));
                checkCuts(official, text, officialExpected, random, officialContext);
                // At least the size: "я" and "ъ" count as the longer of what
                // the rules may take them for.
                FUZZ_CHECK(official.outputSize(text) >= officialActual.size(),
                           officialContext() + "\noutputSize " +
                               std::to_string(official.outputSize(text)) + ", converted " +
                               std::to_string(officialActual.size()) + " bytes");
            }
        });
    }

    // The whole-text path against the line model it stands for.
    const bool signatureOption = (size & 1) != 0;
    const std::string viaLines =
        testing::TextLines(testing::convertLines(testing::TextLines::fromText(text).lines(), table,
                                                 signatureOption))
            .text();
    test::forEachKernel([&](const kernels::Kernel& kernel) {
        const std::string whole = convertText(text, table, signatureOption);
        FUZZ_CHECK(whole == viaLines,
                   "kernel: " + std::string(kernel.name) + "\ntable:" + describeTable(table) +
                       "\ntext: " + fuzz::quoted(text) + "\nconvertText against convertLines\n" +
                       difference(viaLines, whole));
    });
    return 0;
}

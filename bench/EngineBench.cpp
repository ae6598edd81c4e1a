// The conversion engine against its peers, on one sizeable Bulgarian text:
//   Fast*         the compiled converter (core/tolatin/CyrillicToLatin.h); FastOfficial with the
//                 official rules on; Fast, FastCombinations and FastOfficial
//                 once per kernel the processor runs (Fast/avx2, ...), the
//                 plain name being the kernel the program chooses
//   Reference     the literal algorithm, 66 replace-alls (tests/core/ReferenceEngine.h)
//   Icu*          ICU's "Bulgarian-Latin/BGN" transliterator
//   Copy          memcpy into a preallocated buffer: the limit
// Every rate counts the bytes of the same UTF-8 input text, so the rates
// compare directly. After the run the ratios are printed.
//
// The text is bench/BulgarianText.h's, as bench_engine_rate's (which runs in the
// Windows build too).

#include "bench/BulgarianText.h"
#include "core/kernels/Kernels.h"
#include "core/table/MappingTable.h"
#include "core/tolatin/CyrillicToLatin.h"
#include "tests/core/ReferenceEngine.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <unicode/translit.h>
#include <unicode/unistr.h>
#include <vector>

namespace {

using velmora::CyrillicToLatin;
using velmora::TMappingTable;

const velmora::bench::BulgarianText& corpus() {
    static const auto text = velmora::bench::makeBulgarianText(velmora::bench::benchTextSize());
    return text;
}

void setRate(benchmark::State& state) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(corpus().text.size()));
}

// Into an output buffer that is reused, as memcpy gets a preallocated one.
void convertRepeatedly(benchmark::State& state, const CyrillicToLatin& converter) {
    const std::string& text = corpus().text;
    std::string out;
    out.reserve(converter.outputSizeHint(text.size()));
    for (auto _ : state) {
        out.clear();
        converter.convertAppend(text, out);
        benchmark::DoNotOptimize(out.data());
    }
    setRate(state);
}

void Fast(benchmark::State& state) {
    convertRepeatedly(state, CyrillicToLatin(TMappingTable()));
}

// A new output string every time, as the window's conversion makes one.
void FastNewString(benchmark::State& state) {
    const std::string& text = corpus().text;
    const CyrillicToLatin converter{TMappingTable()};
    for (auto _ : state) {
        std::string out = converter.convert(text);
        benchmark::DoNotOptimize(out.data());
    }
    setRate(state);
}

// Combinations in effect (their letters mapped to themselves): the
// substitution pass plus six replace-alls.
void FastCombinations(benchmark::State& state) {
    TMappingTable table;
    for (std::size_t i = 0; i < table.size(); ++i) {
        for (const char* letter : {"Д", "ж", "Ь", "о", "Й", "д", "ь", "й"}) {
            if (table[i].Key == letter) {
                table.setValue(i, letter);
            }
        }
    }
    convertRepeatedly(state, CyrillicToLatin(table));
}

// The official rules on: the built-in values, word by word.
void FastOfficial(benchmark::State& state) {
    convertRepeatedly(state, CyrillicToLatin(TMappingTable(), velmora::Rules::Official));
}

void Reference(benchmark::State& state) {
    const std::string& text = corpus().text;
    const TMappingTable table;
    for (auto _ : state) {
        std::string out = velmora::reference::convert(text, table);
        benchmark::DoNotOptimize(out.data());
    }
    setRate(state);
}

std::unique_ptr<icu::Transliterator> bulgarianLatin() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> transliterator(
        icu::Transliterator::createInstance("Bulgarian-Latin/BGN", UTRANS_FORWARD, status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    return transliterator;
}

// The text's lines, each a piece of ICU's work: transliterating a text in
// place moves its rest at every replacement that changes the length, so one
// multi-megabyte string would take time quadratic in its length.
std::vector<std::string_view> lines(const std::string& text) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size() - 1);
        result.push_back(std::string_view(text).substr(start, end + 1 - start));
        start = end + 1;
    }
    return result;
}

// ICU works on UTF-16: the conversion from and back to UTF-8 is part of the
// job when the text is UTF-8, as ours is.
void IcuWithUtf8(benchmark::State& state) {
    const std::vector<std::string_view> pieces = lines(corpus().text);
    const auto transliterator = bulgarianLatin();
    if (!transliterator) {
        state.SkipWithError("ICU has no Bulgarian-Latin/BGN");
        return;
    }
    std::string out;
    for (auto _ : state) {
        out.clear();
        for (const std::string_view piece : pieces) {
            icu::UnicodeString unicode =
                icu::UnicodeString::fromUTF8(icu::StringPiece(piece.data(), int32_t(piece.size())));
            transliterator->transliterate(unicode);
            unicode.toUTF8String(out);
        }
        benchmark::DoNotOptimize(out.data());
    }
    setRate(state);
}

// The transliteration alone, on UTF-16 text (plus a copy of each line, since
// ICU transliterates in place).
void IcuUtf16Only(benchmark::State& state) {
    std::vector<icu::UnicodeString> sources;
    for (const std::string_view piece : lines(corpus().text)) {
        sources.push_back(
            icu::UnicodeString::fromUTF8(icu::StringPiece(piece.data(), int32_t(piece.size()))));
    }
    const auto transliterator = bulgarianLatin();
    if (!transliterator) {
        state.SkipWithError("ICU has no Bulgarian-Latin/BGN");
        return;
    }
    for (auto _ : state) {
        for (const auto& source : sources) {
            icu::UnicodeString unicode(source);
            transliterator->transliterate(unicode);
            benchmark::DoNotOptimize(unicode.getBuffer());
        }
    }
    setRate(state);
}

void Copy(benchmark::State& state) {
    const std::string& text = corpus().text;
    std::string out(text.size(), '\0');
    for (auto _ : state) {
        std::memcpy(out.data(), text.data(), text.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    setRate(state);
}

// The worst table the growth limit accepts: every letter becomes eight "ю"
// and "ю" 2047 bytes, so each letter 16376 bytes (the limit is 16384). Its
// output is some 8000 times its input, so it converts the first 16 KiB of
// the text, side by side with the built-in table on the same 16 KiB; the
// rate counts input bytes, and OutputRate output bytes.
TMappingTable worstAcceptedTable() {
    TMappingTable table;
    std::size_t yu = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].Key == "ю") {
            yu = i;
        }
    }
    for (std::size_t i = 0; i < yu; ++i) {
        table.setValue(i, "юююююююю");
    }
    table.setValue(yu, std::string(2047, 'x'));
    return table;
}

void convertSlice(benchmark::State& state, const CyrillicToLatin& converter) {
    const std::string text = corpus().text.substr(0, corpus().text.rfind(' ', 16 * 1024));
    std::string out;
    out.reserve(converter.outputSizeHint(text.size()));
    std::size_t outputSize = 0;
    for (auto _ : state) {
        out.clear();
        converter.convertAppend(text, out);
        outputSize = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["OutputRate"] = benchmark::Counter(
        double(state.iterations()) * double(outputSize), benchmark::Counter::kIsRate);
    state.counters["Growth"] = double(outputSize) / double(text.size());
}

void Slice16KDefaultTable(benchmark::State& state) {
    convertSlice(state, CyrillicToLatin(TMappingTable()));
}

void Slice16KWorstAcceptedTable(benchmark::State& state) {
    convertSlice(state, CyrillicToLatin(worstAcceptedTable()));
}

// What the window pays per conversion before converting.
void BuildConverterOf(benchmark::State& state, const TMappingTable& table) {
    for (auto _ : state) {
        const CyrillicToLatin converter(table);
        benchmark::DoNotOptimize(&converter);
    }
}

void BuildConverter(benchmark::State& state) {
    BuildConverterOf(state, TMappingTable());
}

BENCHMARK(Fast)->Unit(benchmark::kMillisecond);
BENCHMARK(FastNewString)->Unit(benchmark::kMillisecond);
BENCHMARK(FastCombinations)->Unit(benchmark::kMillisecond);
BENCHMARK(FastOfficial)->Unit(benchmark::kMillisecond);

// Fast, FastCombinations and FastOfficial again under each kernel, named
// "<benchmark>/<kernel>".
void registerPerKernel() {
    using Body = void (*)(benchmark::State&);
    const std::pair<const char*, Body> bodies[] = {
        {"Fast", Fast}, {"FastCombinations", FastCombinations}, {"FastOfficial", FastOfficial}};
    for (const velmora::kernels::Kernel* kernel : velmora::kernels::supported()) {
        for (const auto& [name, body] : bodies) {
            const std::string kernelName(kernel->name);
            benchmark::RegisterBenchmark((std::string(name) + "/" + kernelName).c_str(),
                                         [kernelName, body](benchmark::State& state) {
                                             const std::string chosen(
                                                 velmora::kernels::active().name);
                                             velmora::kernels::use(kernelName);
                                             body(state);
                                             velmora::kernels::use(chosen);
                                         })
                ->Unit(benchmark::kMillisecond);
        }
    }
}
BENCHMARK(Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(IcuWithUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(IcuUtf16Only)->Unit(benchmark::kMillisecond);
BENCHMARK(Copy)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildConverter)->Unit(benchmark::kMicrosecond);
BENCHMARK(Slice16KDefaultTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(Slice16KWorstAcceptedTable)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BuildConverterOf, WorstAcceptedTable, worstAcceptedTable())
    ->Unit(benchmark::kMicrosecond);

// Shows the runs as usual and keeps each benchmark's rate for the ratios.
class RateRecorder : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> rates;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            const auto rate = run.counters.find("bytes_per_second");
            if (run.error_occurred || rate == run.counters.end()) {
                continue;
            }
            // With repetitions, the median stands for the benchmark.
            if (run.aggregate_name.empty() || run.aggregate_name == "median") {
                rates[run.run_name.function_name +
                      (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
                    rate->second.value;
            }
        }
    }
};

void printRatio(const RateRecorder& recorder, const std::string& name, const std::string& numerator,
                const std::string& denominator, const char* goal) {
    const auto a = recorder.rates.find(numerator);
    const auto b = recorder.rates.find(denominator);
    if (a == recorder.rates.end() || b == recorder.rates.end() || b->second <= 0) {
        return;
    }
    std::printf("  %-40s %8.1fx   (%s)\n", name.c_str(), a->second / b->second, goal);
}

void printRate(const RateRecorder& recorder, const std::string& name, const char* goal) {
    const auto a = recorder.rates.find(name);
    if (a != recorder.rates.end()) {
        std::printf("  %-40s %8.2f GB/s (%s)\n", name.c_str(), a->second / 1e9, goal);
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const auto& text = corpus();
    std::printf("Text: %.1f MiB of UTF-8 in %zu lines, from %s\n",
                double(text.text.size()) / (1 << 20), lines(text.text).size(), text.source.c_str());
    const std::string sample = text.text.substr(0, text.text.rfind(' ', 160));
    std::printf("  starts: %s\n  fast:   %s\n", sample.c_str(),
                CyrillicToLatin(TMappingTable()).convert(sample).c_str());
    std::fflush(stdout);

    registerPerKernel();
    std::printf("Kernel chosen: %s\n", std::string(velmora::kernels::active().name).c_str());
    RateRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    std::cout.flush();
    std::printf("\nRatios of throughput (bytes of UTF-8 input per second):\n");
    printRatio(recorder, "Fast / IcuWithUtf8", "Fast", "IcuWithUtf8", "goal: at least 150x");
    printRatio(recorder, "FastOfficial / IcuWithUtf8", "FastOfficial", "IcuWithUtf8",
               "official rules on; goal: at least 60x");
    printRatio(recorder, "Fast / IcuUtf16Only", "Fast", "IcuUtf16Only", "ICU without conversions");
    printRatio(recorder, "Fast / Reference", "Fast", "Reference", "the literal algorithm");
    printRatio(recorder, "Copy / Fast", "Copy", "Fast", "goal: within 8x");
    printRatio(recorder, "Copy / FastNewString", "Copy", "FastNewString", "with a new string");
    printRatio(recorder, "Copy / FastCombinations", "Copy", "FastCombinations",
               "combinations in effect");
    printRatio(recorder, "Slice16KDefaultTable / Slice16KWorstAcceptedTable",
               "Slice16KDefaultTable", "Slice16KWorstAcceptedTable",
               "input bytes; the worst table writes ~8000x as much");
    printRate(recorder, "FastCombinations", "goal: at least 1 GB/s");
    std::printf("\nEach kernel, in the same run:\n");
    for (const velmora::kernels::Kernel* kernel : velmora::kernels::supported()) {
        std::string k = "/";
        k += kernel->name;
        printRatio(recorder, "Fast" + k + " / IcuWithUtf8", "Fast" + k, "IcuWithUtf8",
                   "goal: at least 150x");
        printRatio(recorder, "Copy / Fast" + k, "Copy", "Fast" + k, "goal: within 8x");
        printRatio(recorder, "FastOfficial" + k + " / IcuWithUtf8", "FastOfficial" + k,
                   "IcuWithUtf8", "goal: at least 60x");
        printRate(recorder, "FastCombinations" + k, "goal: at least 1 GB/s");
    }
    return 0;
}

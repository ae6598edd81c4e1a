// The conversion engine's throughput with nothing but velmora_core, so that
// it builds for every platform (the Windows build included, which has no
// Google Benchmark or ICU): bench/windows.sh runs the Linux and the Windows
// build on the same text file and compares them.
//   bench_engine_rate --make-text FILE   writes bench/BulgarianText.h's text
//                                        (VELMORA_BENCH_MIB MiB, 8 unless set)
//   bench_engine_rate FILE [RUNS]        converts FILE RUNS times (10 unless
//                                        given) with the built-in table, then
//                                        as often with the official rules on,
//                                        under each kernel the processor runs
// Each line printed is "<rules>/<kernel> <MB/s> MB/s ...": the best run, in bytes of
// UTF-8 input per second (MB = 10^6 bytes), as bench_engine's Fast and
// FastOfficial measure it (into an output buffer that is reused). The size and
// a hash of the output follow, so that two builds can be seen to do the same
// work.

#include "bench/BulgarianText.h"
#include "core/kernels/Kernels.h"
#include "core/table/MappingTable.h"
#include "core/tolatin/CyrillicToLatin.h"

#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

using velmora::CyrillicToLatin;
using velmora::Rules;
using velmora::TMappingTable;

// FNV-1a, 64 bits: the same on every platform.
std::uint64_t hashOf(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

void measure(const std::string& name, const std::string& text, Rules rules, int runs) {
    const CyrillicToLatin converter(TMappingTable(), rules);
    std::string out;
    out.reserve(converter.outputSizeHint(text.size()));
    double best = 0;
    for (int run = 0; run < runs; ++run) {
        out.clear();
        const auto start = std::chrono::steady_clock::now();
        converter.convertAppend(text, out);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (run == 0 || took.count() < best) {
            best = took.count();
        }
    }
    std::printf("%-16s %8.1f MB/s  (best of %d: %.2f ms; output %zu bytes, hash %016" PRIx64 ")\n",
                name.c_str(), double(text.size()) / best / 1e6, runs, best * 1e3, out.size(),
                hashOf(out));
}

int usage() {
    std::fprintf(stderr, "usage: bench_engine_rate --make-text FILE\n"
                         "       bench_engine_rate FILE [RUNS]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--make-text") {
        const auto text = velmora::bench::makeBulgarianText(velmora::bench::benchTextSize());
        std::ofstream out(std::filesystem::path(argv[2]), std::ios::binary);
        out.write(text.text.data(), std::streamsize(text.text.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "bench_engine_rate: cannot write %s\n", argv[2]);
            return 1;
        }
        std::printf("Text: %.1f MiB of UTF-8, from %s\n", double(text.text.size()) / (1 << 20),
                    text.source.c_str());
        return 0;
    }
    if (argc < 2 || argc > 3 || std::string_view(argv[1]).starts_with("-")) {
        return usage();
    }
    const int runs = argc == 3 ? std::atoi(argv[2]) : 10;
    if (runs < 1) {
        return usage();
    }
    std::ifstream in(std::filesystem::path(argv[1]), std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    if (!in || text.empty()) {
        std::fprintf(stderr, "bench_engine_rate: cannot read %s, or it is empty\n", argv[1]);
        return 1;
    }
    for (const velmora::kernels::Kernel* kernel : velmora::kernels::supported()) {
        velmora::kernels::use(kernel->name);
        const std::string name(kernel->name);
        measure("table/" + name, text, Rules::Table, runs);
        measure("official/" + name, text, Rules::Official, runs);
    }
    return 0;
}

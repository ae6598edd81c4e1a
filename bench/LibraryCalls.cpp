// The library's cost per call, for programs that convert many short texts
// (names, addresses) one call at a time, through each of its doors:
//   core                the private engine, as the programs call it
//   C++ convert         velmora::Converter::convert, a new std::string a call
//   C++ convertTo       velmora::Converter::convertTo into one reused string
//   C velmora_convert   into the caller's buffer
//   C convert_alloc     into a buffer of the library's, freed by velmora_free
// on the words of the benchmark text (bench/BulgarianText.h), one call a
// word. The methods take turns, each timed as its best of the rounds; the
// ratios are to C++ convert.
#include "bench/BulgarianText.h"
#include "core/table/MappingTable.h"
#include "core/tolatin/CyrillicToLatin.h"
#include "velmora/velmora.h"
#include "velmora/velmora.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size() || text[i] == ' ' || text[i] == '\n' || text[i] == ',' ||
                         text[i] == '.';
        if (end) {
            if (i > start) {
                words.emplace_back(text.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    return words;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const velmora::bench::BulgarianText text = velmora::bench::makeBulgarianText(2 << 20);
    const std::vector<std::string> words = wordsOf(text.text);

    const velmora::CyrillicToLatin core(velmora::TMappingTable{});
    const velmora::Converter converter;
    velmora_converter* cConverter = nullptr;
    if (velmora_converter_new(nullptr, 0, &cConverter) != VELMORA_OK) {
        std::fprintf(stderr, "velmora_converter_new: %s\n", velmora_last_error());
        return 1;
    }

    // Each method sums the lengths of its results, so that nothing is left
    // out by the optimiser, and the sums must agree.
    std::size_t sink = 0;
    std::string reused;
    char buffer[1024];
    const std::vector<std::pair<const char*, std::function<std::size_t()>>> methods = {
        {"core",
         [&] {
             std::size_t total = 0;
             for (const std::string& word : words) {
                 total += core.convert(word).size();
             }
             return total;
         }},
        {"C++ convert",
         [&] {
             std::size_t total = 0;
             for (const std::string& word : words) {
                 total += converter.convert(word).size();
             }
             return total;
         }},
        {"C++ convertTo",
         [&] {
             std::size_t total = 0;
             for (const std::string& word : words) {
                 reused.clear();
                 converter.convertTo(word, reused);
                 total += reused.size();
             }
             return total;
         }},
        {"C velmora_convert",
         [&] {
             std::size_t total = 0;
             for (const std::string& word : words) {
                 std::size_t length = 0;
                 velmora_convert(cConverter, word.data(), word.size(), buffer, sizeof buffer,
                                 &length);
                 total += length;
             }
             return total;
         }},
        {"C convert_alloc",
         [&] {
             std::size_t total = 0;
             for (const std::string& word : words) {
                 char* latin = nullptr;
                 std::size_t length = 0;
                 velmora_convert_alloc(cConverter, word.data(), word.size(), &latin, &length);
                 velmora_free(latin);
                 total += length;
             }
             return total;
         }},
    };

    std::vector<double> best(methods.size(), std::numeric_limits<double>::infinity());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t m = 0; m < methods.size(); ++m) {
            const auto start = std::chrono::steady_clock::now();
            const std::size_t total = methods[m].second();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            best[m] = std::min(best[m], took.count());
            if (sink == 0) {
                sink = total;
            } else if (total != sink) {
                std::fprintf(stderr, "%s gave %zu bytes, not %zu\n", methods[m].first, total, sink);
                return 1;
            }
        }
    }
    velmora_converter_free(cConverter);

    std::size_t bytes = 0;
    for (const std::string& word : words) {
        bytes += word.size();
    }
    std::printf("%zu words of %s, %.1f bytes on average; best of %d rounds\n", words.size(),
                text.source.c_str(), double(bytes) / double(words.size()), rounds);
    std::printf("%-20s %10s %10s\n", "", "ns a call", "ratio");
    const double perCall = 1e9 / double(words.size());
    for (std::size_t m = 0; m < methods.size(); ++m) {
        std::printf("%-20s %10.1f %9.2fx\n", methods[m].first, best[m] * perCall,
                    best[m] / best[1]);
    }
    std::printf("goal: C velmora_convert within 1.2x of C++ convert\n");
    return 0;
}

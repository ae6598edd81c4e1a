// The Bulgarian text the engine benchmarks convert: the words of the Bulgarian
// hunspell dictionary (Debian's hunspell-bg) in random sentences, the same
// every time; without the dictionary, random words. bench_engine makes it in
// memory; bench_engine_rate writes it to a file so that its Linux and Windows
// builds convert the very same bytes.
#pragma once

#include <cstddef>
#include <string>

namespace velmora::bench {

struct BulgarianText {
    std::string text;
    std::string source; // where the words came from, to print beside a result
};

// The text's size: 8 MiB unless VELMORA_BENCH_MIB says otherwise.
std::size_t benchTextSize();

// At least size bytes of UTF-8, ending with a whole sentence.
BulgarianText makeBulgarianText(std::size_t size);

} // namespace velmora::bench

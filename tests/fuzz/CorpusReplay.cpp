// The main of a fuzz target in the normal test build: runs the target once on
// every file given, or on every file in each folder given, so that CTest
// replays the committed corpus (and any saved crash input) on every run.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool readFile(const std::filesystem::path& file, std::string& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream content;
    // An empty file inserts nothing, which sets failbit on content.
    if (in.peek() != std::ifstream::traits_type::eof()) {
        content << in.rdbuf();
    }
    bytes = std::move(content).str();
    return !in.bad() && !content.bad();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER_OR_FILE...\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path = argv[i];
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            for (const auto& entry : std::filesystem::directory_iterator(path)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
        } else if (std::filesystem::is_regular_file(path, error)) {
            files.push_back(path);
        } else {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            return 1;
        }
    }
    // An empty corpus would make the test pass while checking nothing.
    if (files.empty()) {
        std::fprintf(stderr, "no inputs found\n");
        return 1;
    }
    std::sort(files.begin(), files.end());
    std::string bytes;
    for (const auto& file : files) {
        if (!readFile(file, bytes)) {
            std::fprintf(stderr, "%s: cannot read\n", file.string().c_str());
            return 1;
        }
        // Printed first, so that a crash names its input.
        std::fprintf(stderr, "Running %s\n", file.string().c_str());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::fprintf(stderr, "Ran %zu inputs\n", files.size());
    return 0;
}

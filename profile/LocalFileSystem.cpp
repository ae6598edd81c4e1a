/*
 * Reads a whole file into memory under a size limit, and names, closes and deletes the temporary
 * file a save writes. Reading checks the kind of file first, then opens it through openForReading
 * and counts the bytes as they arrive. The destructor and removeTemporary both go through
 * closeTemporary, which does nothing while m_temporary is -1, so either may follow a flush that
 * has already closed the file.
 */
#include "profile/LocalFileSystem.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace velmora {

namespace fs = std::filesystem;

namespace {

// Eight hex digits that differ between calls and between processes, for
// temporary file names; a name that exists already is simply skipped.
std::string randomSuffix() {
    static std::atomic<unsigned> counter = 0;
    unsigned long long seed = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    try {
        std::random_device device;
        seed ^= (static_cast<unsigned long long>(device()) << 32) ^ device();
    } catch (const std::exception&) {
        // The clock and the counter alone still give distinct names.
    }
    // The counter keeps two calls within one clock tick apart even when random_device throws.
    std::mt19937_64 generator(seed + ++counter);
    char text[9];
    // The mask leaves 32 bits, so at most eight digits and the NUL go into text: 0x2A becomes
    // "0000002a".
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(generator() & 0xFFFFFFFFu));
    return text;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

std::string displayedPath(const fs::path& path) {
    fs::path shown = path;
    const std::u8string text = shown.make_preferred().u8string();
    return std::string(text.begin(), text.end());
}

fs::path LocalFileSystem::temporaryName(const fs::path& target) {
    fs::path name = target;
    // += extends the file name without a separator, so "a.ini" becomes
    // "a.ini.velmora-0000002a.tmp" in the same folder, and the later rename stays on one volume.
    name += ".velmora-" + randomSuffix() + ".tmp";
    return name;
}

LocalFileSystem::~LocalFileSystem() {
    closeTemporary();
}

std::optional<std::string> LocalFileSystem::readExisting(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    // Tested before error, because status may set error for a missing file as well.
    if (status.type() == fs::file_type::not_found) {
        return std::nullopt;
    }
    if (error) {
        throw std::system_error(error);
    }
    if (status.type() == fs::file_type::directory) {
        throw std::system_error(std::make_error_code(std::errc::is_a_directory));
    }
    // A device or a pipe could be read forever; a profile is a plain file.
    if (status.type() != fs::file_type::regular) {
        throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                                "not a regular file");
    }
    const auto tooLarge = [] {
        return std::runtime_error("the file takes more than " +
                                  std::to_string(kMaxProfileSize / (1024 * 1024)) +
                                  " MiB, far more than any profile");
    };
    std::unique_ptr<std::FILE, FileCloser> stream(openForReading(file));
    if (!stream) {
        throw std::system_error(errno, std::generic_category());
    }
    std::string bytes;
    // The size only allows an early refusal and a single allocation; if it cannot be had, the loop
    // below still enforces the limit.
    const auto size = fs::file_size(file, error);
    if (!error) {
        if (size > kMaxProfileSize) {
            throw tooLarge();
        }
        bytes.reserve(static_cast<std::size_t>(size));
    }
    char buffer[64 * 1024];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, stream.get())) > 0) {
        // A file that grows while it is read.
        if (bytes.size() + count > kMaxProfileSize) {
            throw tooLarge();
        }
        bytes.append(buffer, count);
    }
    // fread returns 0 both at the end and on a failure; without this test a partly read file would
    // pass for a whole one.
    if (std::ferror(stream.get())) {
        throw std::system_error(std::make_error_code(std::errc::io_error));
    }
    return bytes;
}

void LocalFileSystem::removeTemporary(const fs::path& temporary) noexcept {
    // Closing comes first, since Windows does not delete a file that is open without sharing.
    closeTemporary();
    std::error_code ignored;
    fs::remove(temporary, ignored);
}

} // namespace velmora

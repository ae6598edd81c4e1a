// velmora-convert's input and output buffers against system calls that
// misbehave as real ones do: interrupted by a signal, writing only part of
// what they were given, failing half-way through a text. Whatever happens,
// what reached the output is the conversion up to a whole character, and the
// exit status and message say what went wrong.
#include "cli/ConvertCommand.h"
#include "cli/FdInputBuf.h"
#include "cli/FdOutputBuf.h"
#include "core/kernels/Scans.h"
#include "core/text/Utf8.h"
#include "core/tolatin/CyrillicToLatin.h"

#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <istream>
#include <ostream>
#include <sstream>

namespace velmora {
namespace {

// One descriptor read and one written, each call going as a script says:
// a negative step fails the call with that errno, a positive one lets it
// move at most that many bytes; after the script, reads give 5 bytes at a
// time and writes take all.
class ScriptedDescriptors final : public FileDescriptors {
public:
    ScriptedDescriptors(std::string input, std::vector<int> reads, std::vector<int> writes)
        : m_input(std::move(input)), m_reads(std::move(reads)), m_writes(std::move(writes)) {}

    Result openForReading(const std::filesystem::path&) override { return {3, 0}; }

    Result read(int, char* buffer, std::size_t count) override {
        const int step = next(m_reads, 5);
        if (step < 0) {
            return {-1, -step};
        }
        const std::size_t size =
            std::min({count, std::size_t(step), m_input.size() - m_readOffset});
        std::copy_n(m_input.data() + m_readOffset, size, buffer);
        m_readOffset += size;
        return {static_cast<long long>(size), 0};
    }

    Result write(int, const char* data, std::size_t count) override {
        const int step = next(m_writes, 1 << 30);
        if (step < 0) {
            return {-1, -step};
        }
        const std::size_t size = std::min(count, std::size_t(step));
        written.append(data, size);
        return {static_cast<long long>(size), 0};
    }

    void close(int) noexcept override {}

    std::string written;

private:
    static int next(std::vector<int>& script, int otherwise) {
        if (script.empty()) {
            return otherwise;
        }
        const int step = script.front();
        script.erase(script.begin());
        return step;
    }

    std::string m_input;
    std::size_t m_readOffset = 0;
    std::vector<int> m_reads;
    std::vector<int> m_writes;
};

// Two-byte letters throughout, so that 5-byte reads fall inside characters,
// and characters that stay as they are (« » €), so that short writes do.
const std::string kInput = "«България» и Юлия\nЖаба € щастлив джоб\n";

// velmora-convert with standard input, standard output and its FILEs on
// system's calls, reading 4 bytes at a time; returns the exit status.
int run(ScriptedDescriptors& system, const std::vector<std::string>& args, std::string& err) {
    FdInputBuf inBuffer(0, system);
    FdOutputBuf outBuffer(1, system);
    std::istream in(&inBuffer);
    std::ostream out(&outBuffer);
    std::ostringstream messages;
    ConvertCommand command(in, out, messages);
    command.setFileDescriptors(system);
    command.setChunkSize(4);
    const int status = command.run(args);
    err = messages.str();
    return status;
}

TEST(SystemCalls, InterruptedAndShortCallsLoseNothing) {
    const struct {
        const char* name;
        std::vector<int> reads;
        std::vector<int> writes;
        bool fromFile;
    } cases[] = {
        {"every read interrupted once", {-EINTR, 5, -EINTR, 5, -EINTR, 3}, {}, false},
        {"writes interrupted", {}, {-EINTR, -EINTR, 7, -EINTR}, false},
        {"writes of 1 and 3 bytes, inside characters", {}, {1, 3, 1, 3, 1, 3, 1, 3, 1, 3}, false},
        {"one byte read at a time", std::vector<int>(kInput.size(), 1), {}, false},
        {"a file opened and read with interruptions", {-EINTR, 2, -EINTR, 9}, {-EINTR}, true},
    };
    const std::string expected = CyrillicToLatin(TMappingTable()).convert(kInput);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDescriptors system(kInput, c.reads, c.writes);
        std::string err;
        EXPECT_EQ(
            run(system,
                c.fromFile ? std::vector<std::string>{"text.txt"} : std::vector<std::string>{},
                err),
            0);
        EXPECT_EQ(system.written, expected);
        EXPECT_EQ(err, "");
    }
}

TEST(SystemCalls, AFailureMidStreamEndsTheOutputOnAWholeCharacter) {
    const struct {
        const char* name;
        std::vector<int> reads;
        std::vector<int> writes;
        std::vector<std::string> args;
        const char* err;
        std::size_t readBeforeFailure; // input bytes read, or all
    } cases[] = {
        {"device full after some writes",
         {},
         {2, 1, 1 << 20, 1 << 20, -ENOSPC},
         {},
         "velmora-convert: write error: No space left on device\n",
         kInput.size()},
        {"write error right after a short write",
         {},
         {3, -EIO},
         {},
         "velmora-convert: write error: Input/output error\n",
         kInput.size()},
        {"reader gone: no message", {}, {1 << 20, -EPIPE}, {}, "", kInput.size()},
        {"read error inside a character",
         {5, 5, 5, -EIO},
         {},
         {},
         "velmora-convert: standard input: Input/output error\n",
         15},
        {"read error inside a character of a file",
         {5, 5, 3, -EIO},
         {},
         {"text.txt"},
         "velmora-convert: text.txt: Input/output error\n",
         13},
        {"read error, signature left off",
         {5, 6, -EIO},
         {},
         {"-s"},
         "velmora-convert: standard input: Input/output error\n",
         11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDescriptors system(kInput, c.reads, c.writes);
        std::string err;
        EXPECT_EQ(run(system, c.args, err), 1);
        EXPECT_EQ(err, c.err);
        // The conversion of what was read, as far as the output took it, and
        // never a part of a character.
        const std::string readText = kInput.substr(0, c.readBeforeFailure);
        const std::string converted =
            CyrillicToLatin(TMappingTable())
                .convert(readText.substr(0, utf8::validPrefixLength(readText)));
        EXPECT_EQ(system.written, converted.substr(0, system.written.size()));
        EXPECT_EQ(utf8::validPrefixLength(system.written), system.written.size());
        EXPECT_FALSE(system.written.empty());
    }
}

} // namespace
} // namespace velmora

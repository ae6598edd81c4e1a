// Stream buffers over a console (see Console) that the command reads and
// writes as UTF-8, as it does files and pipes. Like FdInputBuf and
// FdOutputBuf, a failure is thrown as std::system_error.
#pragma once

#include "cli/Console.h"

#include <array>
#include <cstddef>
#include <streambuf>
#include <string>

namespace velmora {

// Writes UTF-8 text as the console's characters. A character cut between two
// writes is held until its end comes; a byte that begins no well-formed
// sequence shows as U+FFFD (a console has no way to show a byte). A byte
// order mark (U+FEFF) is left out: it is no character to see.
class ConsoleOutputBuf : public std::streambuf {
public:
    // Whole lines: text is shown a line at a time (and on sync), as messages
    // are written piece by piece and a console redraws what each write
    // changes; otherwise each write shows at once.
    enum class Showing { AtOnce, WholeLines };

    ConsoleOutputBuf(Console& console, int fd, Showing showing = Showing::AtOnce)
        : m_console(console), m_fd(fd), m_wholeLines(showing == Showing::WholeLines) {}
    // A character still cut short at the end shows as U+FFFD.
    ~ConsoleOutputBuf() override;

    ConsoleOutputBuf(const ConsoleOutputBuf&) = delete;
    ConsoleOutputBuf& operator=(const ConsoleOutputBuf&) = delete;

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;
    int sync() override;

private:
    void put(const unsigned char* p, const unsigned char* end);
    void show(const char16_t* units, std::size_t count);
    void writeUnits(const char16_t* units, std::size_t count);

    static constexpr std::size_t kBlock = 4096;

    Console& m_console;
    int m_fd;
    bool m_wholeLines;
    std::u16string m_line;
    std::array<unsigned char, 4> m_held{};
    std::size_t m_heldSize = 0;
    std::array<char16_t, kBlock> m_units{};
};

// Reads what is typed into a console as UTF-8 text, a line as soon as it is
// entered. Ctrl+Z ends the input, as it does for the C runtime's text mode:
// what it follows is the input's last text.
class ConsoleInputBuf : public std::streambuf {
public:
    ConsoleInputBuf(Console& console, int fd) : m_console(console), m_fd(fd) {}

    ConsoleInputBuf(const ConsoleInputBuf&) = delete;
    ConsoleInputBuf& operator=(const ConsoleInputBuf&) = delete;

protected:
    int_type underflow() override;
    // What one read of the console gives, so that a line is passed on as
    // soon as it is typed.
    std::streamsize xsgetn(char* buffer, std::streamsize count) override;

private:
    // Fills the get area; false at the end of the input.
    bool readMore();

    static constexpr std::size_t kUnits = 4096;

    Console& m_console;
    int m_fd;
    bool m_ended = false;
    // A high surrogate that ended the last read waits for its other half.
    std::array<char16_t, kUnits> m_units{};
    std::size_t m_heldUnits = 0;
    std::array<char, 3 * kUnits> m_bytes{};
};

} // namespace velmora

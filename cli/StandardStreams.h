// The process's standard streams as velmora-convert reads and writes them: a
// console in characters (ConsoleInputBuf, ConsoleOutputBuf), anything else
// (a file, a pipe) in bytes (FdInputBuf, FdOutputBuf). main() makes them
// from the system's calls; tests from fakes.
#pragma once

#include "cli/Console.h"
#include "cli/FileDescriptors.h"

#include <istream>
#include <memory>
#include <ostream>
#include <streambuf>

namespace velmora {

class StandardStreams {
public:
    explicit StandardStreams(Console& console = systemConsole(),
                             FileDescriptors& files = systemFileDescriptors());

    std::istream& in() { return m_in; }
    std::ostream& out() { return m_out; }
    std::ostream& err() { return m_err; }

    bool inputIsConsole() const { return m_inputIsConsole; }
    bool outputIsConsole() const { return m_outputIsConsole; }

private:
    bool m_inputIsConsole;
    bool m_outputIsConsole;
    std::unique_ptr<std::streambuf> m_inBuffer;
    std::unique_ptr<std::streambuf> m_outBuffer;
    std::unique_ptr<std::streambuf> m_errBuffer;
    std::istream m_in;
    std::ostream m_out;
    std::ostream m_err;
};

} // namespace velmora

#include "cli/StandardStreams.h"

#include "cli/ConsoleBuf.h"
#include "cli/FdInputBuf.h"
#include "cli/FdOutputBuf.h"

namespace velmora {

namespace {

std::unique_ptr<std::streambuf> outputBuffer(bool console, Console& consoles,
                                             FileDescriptors& files, int fd,
                                             ConsoleOutputBuf::Showing showing) {
    if (console) {
        return std::make_unique<ConsoleOutputBuf>(consoles, fd, showing);
    }
    return std::make_unique<FdOutputBuf>(fd, files);
}

} // namespace

StandardStreams::StandardStreams(Console& console, FileDescriptors& files)
    : m_inputIsConsole(console.isConsole(0)), m_outputIsConsole(console.isConsole(1)),
      m_inBuffer(m_inputIsConsole ? std::unique_ptr<std::streambuf>(
                                        std::make_unique<ConsoleInputBuf>(console, 0))
                                  : std::make_unique<FdInputBuf>(0, files)),
      m_outBuffer(
          outputBuffer(m_outputIsConsole, console, files, 1, ConsoleOutputBuf::Showing::AtOnce)),
      // A message is written in pieces: shown whole, a line at a time.
      m_errBuffer(outputBuffer(console.isConsole(2), console, files, 2,
                               ConsoleOutputBuf::Showing::WholeLines)),
      m_in(m_inBuffer.get()), m_out(m_outBuffer.get()), m_err(m_errBuffer.get()) {}

} // namespace velmora

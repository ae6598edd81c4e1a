#include "cli/ConvertCommand.h"
#include "cli/FdInputBuf.h"
#include "cli/FdOutputBuf.h"

#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

// Reads and writes file descriptors 0 and 1 directly: no iostream buffering
// in the way of large blocks, and the system's own reason when a write fails.
// SIGPIPE keeps its default, so a closed output pipe ends the program quietly
// as it does cat; where it is ignored, the command itself stops quietly.
int main(int argc, char** argv) {
#ifdef _WIN32
    // Line ends and bytes pass through unchanged.
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
#endif
    velmora::FdInputBuf inBuffer(0);
    velmora::FdOutputBuf outBuffer(1);
    std::istream in(&inBuffer);
    std::ostream out(&outBuffer);
    return velmora::runConvertCommand(std::vector<std::string>(argv + 1, argv + argc), in, out,
                                      std::cerr);
}

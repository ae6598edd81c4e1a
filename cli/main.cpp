#include "cli/ConvertCommand.h"
#include "cli/FdInputBuf.h"
#include "cli/FdOutputBuf.h"
#include "cli/Process.h"

#include <istream>
#include <ostream>

// Reads and writes file descriptors 0 and 1 directly: no iostream buffering
// in the way of large blocks, and the system's own reason when a write fails.
// SIGPIPE keeps its default, so a closed output pipe ends the program quietly
// as it does cat; where it is ignored, the command itself stops quietly.
int main(int argc, char** argv) {
    velmora::useBinaryStandardStreams();
    velmora::FdInputBuf inBuffer(0);
    velmora::FdOutputBuf outBuffer(1);
    std::istream in(&inBuffer);
    std::ostream out(&outBuffer);
    return velmora::runConvertCommand(velmora::commandArguments(argc, argv), in, out,
                                      velmora::messageStream());
}

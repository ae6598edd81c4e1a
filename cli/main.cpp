#include "cli/ConvertCommand.h"
#include "cli/Process.h"
#include "cli/StandardStreams.h"

// Reads and writes file descriptors 0, 1 and 2 directly (a console through
// the console's own calls): no iostream buffering in the way of large
// blocks, and the system's own reason when a write fails. SIGPIPE keeps its
// default, so a closed output pipe ends the program quietly as it does cat;
// where it is ignored, the command itself stops quietly.
int main(int argc, char** argv) {
    velmora::useBinaryStandardStreams();
    velmora::StandardStreams streams;
    return velmora::runConvertCommand(velmora::commandArguments(argc, argv), streams);
}

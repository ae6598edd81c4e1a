// velmora-convert as a function over arguments and streams, so that tests run
// it in-process; main() only wires it to the process's standard streams.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace velmora {

// Runs the command; returns the exit status (0 done, 1 failure, 2 usage).
int runConvertCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                      std::ostream& err);

} // namespace velmora

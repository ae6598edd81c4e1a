#include "cli/ConvertCommand.h"

#include <iostream>
#include <iterator>

#include "core/Engine.h"

namespace velmora {

// Placeholder: converts standard input with the default table.
int runConvertCommand(const std::vector<std::string>&, std::istream& in, std::ostream& out,
                      std::ostream&) {
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    out << Converter(TMappingTable()).convert(text);
    return 0;
}

} // namespace velmora

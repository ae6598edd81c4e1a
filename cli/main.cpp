#include <iostream>

#include "cli/ConvertCommand.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return velmora::runConvertCommand(std::vector<std::string>(argv + 1, argv + argc), std::cin,
                                      std::cout, std::cerr);
}

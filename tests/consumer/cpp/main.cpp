// Converts its arguments both ways with the installed library and its
// installed word data, and prints the results, one a line.
#include <iostream>
#include <velmora/velmora.hpp>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: consumer <Cyrillic> <Latin>\n";
        return 2;
    }
    try {
        velmora::Options options;
        options.official = true;
        const velmora::Converter converter(velmora::Table(), options);
        velmora::ToCyrillic toCyrillic;
        std::cout << velmora::version() << '\n'
                  << converter.convert(argv[1]) << '\n'
                  << toCyrillic.convert(argv[2]) << '\n';
    } catch (const velmora::Error& error) {
        std::cerr << "consumer: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

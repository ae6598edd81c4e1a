// What the API's classes hold: the private core objects behind the public
// header's pointers, shared by the files that implement them.
#pragma once

#include "core/ConversionStream.h"
#include "core/table/MappingTable.h"
#include "core/tocyrillic/LatinToCyrillic.h"
#include "core/tolatin/CyrillicToLatin.h"
#include "velmora/velmora.hpp"

#include <memory>

namespace velmora {

struct Table::Impl {
    TMappingTable table;
    // Opened from a profile: the Latin-to-Cyrillic direction then reads its
    // values too, as the programs do after -p or "Отвори".
    bool fromProfile = false;
};

// Built with no constructor of its own: a member function of a class that
// the library exports would be exported too.
struct Converter::Impl {
    CyrillicToLatin converter;
    Options options;
};

struct Stream::Impl {
    explicit Impl(std::shared_ptr<const Converter::Impl> owner)
        : owner(std::move(owner)), stream(this->owner->converter) {}

    // The stream refers to the converter, which must outlive it.
    std::shared_ptr<const Converter::Impl> owner;
    ConversionStream stream;
    bool refused = false;
};

struct ToCyrillic::Impl {
    LatinToCyrillic converter;
};

} // namespace velmora

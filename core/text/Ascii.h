// ASCII, the part of every text that passes every table as it is.
#pragma once

namespace velmora::ascii {

inline bool isLetter(unsigned char b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

} // namespace velmora::ascii

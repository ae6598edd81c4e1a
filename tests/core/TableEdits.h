// Tables for engine tests, written as the edits that make them from the
// built-in one.
#pragma once

#include "core/table/MappingTable.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace velmora::testing {

using Edits = std::vector<std::pair<std::string, std::string>>; // Key -> Value

inline TMappingTable tableWith(const Edits& edits, TMappingTable table = TMappingTable()) {
    for (const auto& [key, value] : edits) {
        bool found = false;
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (table[i].Key == key) {
                table.setValue(i, value);
                found = true;
            }
        }
        EXPECT_TRUE(found) << "no entry with key " << key;
    }
    return table;
}

// Letters mapped to themselves, so that the combinations made of them are
// found.
inline Edits selfMapped(std::initializer_list<const char*> keys) {
    Edits edits;
    for (const char* key : keys) {
        edits.emplace_back(key, key);
    }
    return edits;
}

// The worst table the growth limit accepts: every letter before "ю" becomes
// eight "ю", and "ю" 2047 bytes, so each such letter 16376 bytes.
inline TMappingTable worstAcceptedTable() {
    TMappingTable table;
    std::size_t yu = 0;
    while (table[yu].Key != "ю") {
        ++yu;
    }
    for (std::size_t i = 0; i < yu; ++i) {
        table.setValue(i, "юююююююю");
    }
    table.setValue(yu, std::string(2047, 'x'));
    return table;
}

inline Edits operator+(Edits a, const Edits& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace velmora::testing

#pragma once

#include "dovrel/core/models/TweakDescriptor.h"
#include "dovrel/core/models/TweakValue.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

// What the category tables write their rows with. A row leaves out the fields that keep their
// default (useCurrentHost false, no range, no guided texts) and states the rest.
namespace dovrel::TweakCatalogTables {

// One option of a choice tweak. Every option's id is the text `defaults` shows for its value, so
// the id is derived here rather than written beside the value, where the two could drift apart.
TweakOption intOption(std::int64_t value, std::string labelEN, std::string labelTR);
TweakOption stringOption(std::string value, std::string labelEN, std::string labelTR);

// The rows of a table, moved rather than copied into their list (an initializer list would copy
// every string once more).
template <std::size_t Count>
std::vector<TweakDescriptor> moveRows(TweakDescriptor (&rows)[Count]) {
    return std::vector<TweakDescriptor>(std::make_move_iterator(std::begin(rows)),
                                        std::make_move_iterator(std::end(rows)));
}

}  // namespace dovrel::TweakCatalogTables

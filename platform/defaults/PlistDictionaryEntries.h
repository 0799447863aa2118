#pragma once

#include <plist/plist.h>

#include <string>
#include <utility>
#include <vector>

namespace platform {

// A dictionary's keys with their values, in the dictionary's own order. The values stay owned
// by the dictionary.
std::vector<std::pair<std::string, plist_t>> dictionaryEntries(plist_t dictionary);

}  // namespace platform

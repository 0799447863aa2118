/*
 * Copies a dictionary's keys out of libplist's iterator into a vector of pairs; the values stay
 * borrowed, and an empty dictionary gives an empty vector.
 */
#include "platform/defaults/PlistDictionaryEntries.h"

#include <cstdlib>

namespace platform {

std::vector<std::pair<std::string, plist_t>> dictionaryEntries(plist_t dictionary) {
    std::vector<std::pair<std::string, plist_t>> entries;
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(dictionary, &iterator);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        // Each key comes back as a fresh allocation that is freed after copying, and a null value
        // marks the end.
        plist_dict_next_item(dictionary, iterator, &key, &value);
        if (value == nullptr) {
            std::free(key);
            break;
        }
        entries.emplace_back(key, value);
        std::free(key);
    }
    std::free(iterator);
    return entries;
}

}  // namespace platform

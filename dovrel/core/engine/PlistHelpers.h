#pragma once

#include "platform/prefstore/PreferenceStore.h"

#include <plist/plist.h>

#include <cstdint>
#include <string>

// The few libplist steps the engine and the services share: owning a node, reading a property
// list from bytes, looking a key up, and the scalar values of a node.
namespace dovrel::PlistHelpers {

// Owns one libplist node; the preference store's own owner, so that one type travels between them.
using PlistPtr = platform::PlistPtr;

// The top-level dictionary of an XML or binary property list, or nothing.
PlistPtr parseDictionary(const std::string& bytes);

// Looks a key up by its exact text (a wanted key with an embedded NUL finds nothing rather
// than a shorter key).
plist_t dictionaryItem(plist_t dictionary, const std::string& key);

// The value of a node of the matching type.
std::int64_t integerValue(plist_t node);
double realValue(plist_t node);
bool boolValue(plist_t node);
std::string stringValue(plist_t node);

}  // namespace dovrel::PlistHelpers

#pragma once

#include <plist/plist.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pelm {

// Owns one libplist node. The one owner type of the tree: the preference store hands its nodes
// out in it and every reader of property lists keeps them in it.
struct PelmPlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PelmPlistPtr = std::unique_ptr<void, PelmPlistDeleter>;

// The few libplist steps that the preference store, the kit and Dovrel's engine share: reading
// a property list from bytes, writing one, looking a key up, and the scalar values of a node.
namespace PelmPlist {

// The top node of an XML or binary property list, or nothing: for empty bytes, for bytes libplist
// cannot parse, for more than libplist takes (its lengths are 32 bits) and for a list beyond the
// limits of PelmPlistLimits.h, which libplist would follow until the stack ran out.
// An XML real reads with its decimal point whatever the process locale.
PelmPlistPtr decode(std::string_view bytes);
// The same, when the top node is a dictionary; nothing for any other list.
PelmPlistPtr parseDictionary(std::string_view bytes);
// The binary form of a node. Throws std::runtime_error when libplist cannot encode it.
std::string encodeBinary(plist_t node);

// Looks a key up by its exact text (a wanted key with an embedded NUL finds nothing rather
// than a shorter key).
plist_t dictionaryItem(plist_t dictionary, const std::string& key);

// The value of a node of the matching type.
std::int64_t integerValue(plist_t node);
double realValue(plist_t node);
bool boolValue(plist_t node);
std::string stringValue(plist_t node);

}  // namespace PelmPlist

}  // namespace pelm

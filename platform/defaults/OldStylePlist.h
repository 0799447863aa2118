#pragma once

#include "platform/prefstore/PreferenceStore.h"

#include <stdexcept>
#include <string_view>

namespace platform {

class OldStylePlistError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Parses the old-style (NeXTSTEP) property-list text that `defaults write` takes as a value, such
// as {"tile-type"="spacer-tile";} or (a, "b c"). As in that format, every scalar is a string:
// {"list-type"=1;} holds the string "1". Throws OldStylePlistError for text that is not exactly one
// value.
PlistPtr parseOldStylePlist(std::string_view text);

// Whether `defaults write` takes an argument as property-list text rather than as a plain string.
bool looksLikeOldStylePlist(std::string_view text);

}  // namespace platform

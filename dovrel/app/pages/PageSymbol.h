#pragma once

#include <string>
#include <string_view>

namespace dovrel {

// A symbol name that came with data (an imported profile, a catalog entry) resolves only through
// the design's fixed symbol table: an unknown name, or one shaped like a path or an address,
// draws the fallback symbol instead of reaching any file or URL.
std::string pageSymbolName(std::string_view storedName, std::string_view fallback = "star.fill");

}  // namespace dovrel

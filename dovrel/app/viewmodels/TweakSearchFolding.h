#pragma once

#include <string>
#include <string_view>

namespace dovrel {

// The form in which the catalog search compares a query with a tweak's texts: every Turkish
// dotted or dotless i (and "I") becomes a plain "i", then case and diacritics are folded away
// ("Ş" meets "s", "Ü" meets "u") and white space is trimmed at both ends. UTF-8 in and out.
std::string foldForSearch(std::string_view text);

}  // namespace dovrel

#pragma once

#include <string>
#include <string_view>

namespace dovrel {

// One word for a POSIX shell: left bare when it is made only of characters that no shell treats
// specially (A-Z a-z 0-9 _ @ % + = : , . / -), otherwise wrapped in single quotes, with each single
// quote inside written as '\''. The empty word becomes ''. Commands that the user copies into a
// terminal carry values that any local program can plant in the user's defaults, so every word that
// holds outside data goes through here.
std::string shellQuote(std::string_view word);

}  // namespace dovrel

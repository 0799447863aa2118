#pragma once

#include "dovrel/cli/Command.h"

#include <string_view>

namespace dovrel::cli {

// The command registered under `word` (already lower-cased), or nullptr. Words are tried in the
// order of the table, so an earlier entry wins.
const Command* findCommand(std::string_view word);

}  // namespace dovrel::cli

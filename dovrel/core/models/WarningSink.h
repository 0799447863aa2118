#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace dovrel {

// Where a core object reports a fault it survived (a damaged file set aside, a history that could
// not be written) without failing the operation. It lives among the models, the one layer the
// store, the engine and the services all sit on; the kit's log is no place for it, since these
// sentences are for the person at the terminal, not for the diagnostics file.
using WarningSink = std::function<void(const std::string& message)>;

// The default of every core object that is given no sink: each message becomes one line
// "<prefix><message>" on standard error. Every object keeps the prefix its users already know.
WarningSink standardErrorWarningSink(std::string prefix);

// The same line, written at once rather than through a sink: for a fault reported just before
// the program stops. Controls in the message are escaped ("\x1b", "\n").
void writeWarningToStandardError(std::string_view prefix, std::string_view message);

}  // namespace dovrel

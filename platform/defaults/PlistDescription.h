#pragma once

#include <plist/plist.h>

#include <string>

namespace platform {

// A value as macOS's `defaults read` prints it: collections in the old-style text form, with the
// indentation Foundation's descriptions use ("(\n    a,\n    b\n)", "{\n    key = value;\n}"),
// dictionary keys sorted, booleans as 1/0, reals in their shortest round-trip form ("2", "0.25").
// A string at the top level is printed verbatim; inside a collection it is quoted when needed.
std::string describeForRead(plist_t node);

// The shortest text that reads back as the same double, as Foundation prints a number.
std::string formatReal(double value);

}  // namespace platform

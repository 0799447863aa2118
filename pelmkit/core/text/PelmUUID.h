#pragma once

#include <string>

namespace pelm {

// A random (version 4) UUID in its 36-character upper-case form.
std::string makeUUIDString();

}  // namespace pelm

#pragma once

#include <exception>
#include <optional>
#include <string>

namespace dovrel {

// The domain of a write that macOS refused for lack of Full Disk Access; absent for any other
// failure. Such a refusal is a missing permission, not a fault, and is reported as one.
std::optional<std::string> refusedContainerDomain(std::exception_ptr error);

}  // namespace dovrel

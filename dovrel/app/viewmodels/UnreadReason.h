#pragma once

#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <string>

namespace dovrel {

// Why values that were not read are shown as unknown, in the language given: a protected
// container names the permission that would let Dovrel read it, any other failure its own
// description.
std::string unreadReasonText(const DefaultsExecutorError& failure, pelm::PelmLanguage language);

}  // namespace dovrel

#pragma once

#include "dovrel/core/models/Iso8601Date.h"
#include "dovrel/core/models/TweakDescriptor.h"
#include "dovrel/core/models/TweakValue.h"
#include "dovrel/core/audit/TweakAuditReport.h"
#include "dovrel/core/audit/TweakAuditRule.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// The health audit: a fixed table of rules, and a pure evaluation of live values against it.
namespace dovrel::TweakAuditService {

// The 37 rules in table order (8 speed, 10 privacy, 10 productivity, 9 ergonomics); built once,
// safely from any thread, and never changed.
const std::vector<TweakAuditRule>& rules();

// Judges every rule whose tweak is in `catalog`, is not guided manual and, unless
// `includeSandboxedContainers`, does not live in a protected container domain. A tweak without a
// live value, or whose live value is unset, is judged by its macOS default. A tweak among
// `unreadTweakIds` (its value could not be read) is not judged at all: its rule is left out of
// the scores and listed in the report's `unreadTweakIds`. Reads no file and changes nothing. Two
// descriptors with the same id stop the program.
TweakAuditReport evaluate(const std::map<std::string, TweakValue>& liveValues,
                          const std::vector<TweakDescriptor>& catalog,
                          bool includeSandboxedContainers, Timestamp date,
                          const std::set<std::string>& unreadTweakIds = {});

}  // namespace dovrel::TweakAuditService

#pragma once

#include "dovrel/core/models/TweakDescriptor.h"
#include "dovrel/core/models/TweakProfile.h"
#include "dovrel/core/models/TweakSnapshot.h"
#include "dovrel/core/models/TweakValue.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Self-contained bash scripts that apply a set of tweak values with /usr/bin/defaults and restart
// the services they touch, so that a configuration can be reviewed, shared and replayed (or
// rolled back) without Dovrel. Pure text: nothing is read from the system and no file is written.
//
// Scripts are shared between machines and profiles are imported from strangers, so no outside
// text can become a command: every value is one quoted shell word, and the names and notes that
// end up in comment lines have their line breaks and other control characters replaced by spaces.
namespace dovrel::TweakScriptExporter {

using Values = std::map<std::string, TweakValue>;

// Groups the known, non-guided entries of `values` by category (in category order, ids ascending
// within a group), one comment and one command per tweak (a delete for unset), then one killall
// per allow-listed service that a tweak restarts, then an echo of `completionMessage`. An empty
// subtitle gives no subtitle line. Lines end in a line feed, the last one too.
std::string exportScript(std::string_view title, const std::optional<std::string>& subtitle,
                         const Values& values, const std::vector<TweakDescriptor>& catalog,
                         std::string_view completionMessage);

// The profile's values over the whole catalog.
std::string exportProfileScript(const TweakProfile& profile);
// The snapshot's entries over the whole catalog, its notes as the subtitle.
std::string exportSnapshotScript(const TweakSnapshot& snapshot);
// Puts every tweak the profile sets back to its value before Dovrel first changed it, or to the
// macOS default where no such value was recorded; the profile's own values are not used.
std::string exportProfileRollbackScript(const TweakProfile& profile, const Values& baselineValues,
                                        const std::vector<TweakDescriptor>& catalog);
// Restores every recorded pre-Dovrel value; an unset one deletes the key again.
std::string exportBaselineRollbackScript(const Values& baselineValues,
                                         const std::vector<TweakDescriptor>& catalog);

// The text as one shell word: the project's single quoting rule (dovrel::shellQuote).
std::string shellQuote(std::string_view word);

}  // namespace dovrel::TweakScriptExporter

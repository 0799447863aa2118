#pragma once

#include <string>
#include <string_view>

namespace dovrel {

// The names the Studio proposes in its save panels.
namespace StudioFileNames {

// The name lower-cased, every run of characters other than a-z, 0-9, "-" and "_" one hyphen,
// hyphens trimmed ("snapshot" when nothing is left), then ".dovrel.json".
std::string snapshotExport(std::string_view snapshotName);
// "wifi-", the network name with every run of characters other than ASCII letters, digits, "-"
// and "_" one hyphen and hyphens trimmed ("network" when nothing is left), then ".png".
std::string wifiQRCode(std::string_view networkName);
// "<id>.dovrel-profile.json".
std::string customProfileExport(std::string_view profileId);
// "dovrel-<id>.sh", a profile's apply script.
std::string profileApplyScript(std::string_view profileId);

// The bytes `keep` accepts, every run of other bytes one hyphen, no hyphen at either end;
// `fallback` when nothing is left.
std::string hyphenatedRuns(std::string_view text, bool (*keep)(char), std::string_view fallback);

}  // namespace StudioFileNames

}  // namespace dovrel

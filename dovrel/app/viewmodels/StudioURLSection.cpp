#include "dovrel/app/viewmodels/StudioURLSection.h"

#include <map>
#include <string_view>

namespace dovrel {

TweakSidebarDestination destinationForURLSection(const std::optional<std::string>& section) {
    using Kind = TweakSidebarDestination::Kind;
    static const std::map<std::string_view, Kind> kPages = {
        {"modified", Kind::modified},
        {"audit", Kind::audit},
        {"health", Kind::audit},
        {"score", Kind::audit},
        {"profiles", Kind::profiles},
        {"perapp", Kind::perApp},
        {"per-app", Kind::perApp},
        {"app-overrides", Kind::perApp},
        {"apps", Kind::systemApps},
        {"suite", Kind::systemApps},
        {"ecosystem", Kind::systemApps},
        {"companions", Kind::systemApps},
        {"snapshots", Kind::snapshots},
        {"history", Kind::snapshots},
        {"wifi", Kind::wifiQR},
        {"wifiqr", Kind::wifiQR},
        {"qr", Kind::wifiQR},
        {"logs", Kind::versionAndLogs},
        {"version", Kind::versionAndLogs},
    };
    if (section) {
        if (const auto found = kPages.find(*section); found != kPages.end()) {
            return TweakSidebarDestination::plain(found->second);
        }
    }
    return TweakSidebarDestination::all();
}

}  // namespace dovrel

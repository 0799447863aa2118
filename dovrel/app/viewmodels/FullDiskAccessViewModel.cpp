/*
 * Exposes a FullDiskAccessBanner to QML. Each change copies the banner, applies record or update
 * to the copy and installs the copy through setBanner, which emits both change signals. The
 * banner's actions go through the session's launch helper to open the settings pane or to relaunch
 * the application.
 */
#include "dovrel/app/viewmodels/FullDiskAccessViewModel.h"

#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/StudioSession.h"

namespace dovrel {

namespace {

constexpr const char* kFullDiskAccessSettingsURL =
    "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles";

}  // namespace

FullDiskAccessViewModel::FullDiskAccessViewModel(StudioSession& session, QObject* parent)
    : QObject(parent), session_(session) {}

QStringList FullDiskAccessViewModel::fdaBlockedDomainsForView() const {
    QStringList domains;
    for (const auto& domain : banner_.blockedDomains) {
        domains.append(qText(domain));
    }
    return domains;
}

void FullDiskAccessViewModel::recordBlocked(const std::string& domain,
                                            const std::string& refusedItem) {
    // Working on a copy means banner_ changes in one assignment, so signal handlers never see a
    // half-updated banner.
    auto banner = banner_;
    banner.record(domain, refusedItem);
    setBanner(std::move(banner));
}

void FullDiskAccessViewModel::update(const TweakBatchReport& report) {
    auto banner = banner_;
    banner.update(report);
    setBanner(std::move(banner));
}

void FullDiskAccessViewModel::setBanner(FullDiskAccessBanner banner) {
    // Both signals fire on every change, even an unchanged one, because the domains and the count
    // often change together.
    banner_ = std::move(banner);
    emit fdaBlockedDomainsChanged();
    emit fdaSkippedCountChanged();
}

void FullDiskAccessViewModel::openFullDiskAccessSettings() {
    // A failure to open the pane is left to the session's launch helper to report.
    session_.launch(
        [](StudioWorkspace& workspace) { workspace.openURL(kFullDiskAccessSettingsURL); });
}

void FullDiskAccessViewModel::relaunchAppForPermissions() {
    // Quitting before the new instance runs would leave the user with no application at all.
    session_.launch([](StudioWorkspace& workspace) { workspace.startNewInstance(); },
                    [this] { session_.dependencies().workspace->quit(); });
}

void FullDiskAccessViewModel::dismissFullDiskAccessBanner() {
    // A default banner empties both the domains and the refused items, so the count drops to zero.
    setBanner({});
}

}  // namespace dovrel

#include "dovrel/app/views/StudioVersionInfo.h"

#include "pelmkit/core/version/PelmAppVersion.h"
#include "pelmkit/core/version/PelmBundle.h"

#include <QJsonDocument>

#include <nlohmann/json.hpp>

namespace dovrel {

StudioVersionInfo::StudioVersionInfo(QObject* parent) : QObject(parent) {
    const auto version = pelm::PelmAppVersion::current(pelm::PelmBundle::main(), "1.0.0", "100");
    shortVersion_ = QString::fromStdString(version.shortVersion);
    buildNumber_ = QString::fromStdString(version.buildNumber);
}

pelm::PelmReleaseLogRecord StudioVersionInfo::fallbackRelease() {
    // The wording of the first release notes, kept as they were written.
    return pelm::PelmReleaseLogRecord{
        .timestamp = "2026-11-22T00:00:00Z",
        .app = "Dovrel",
        .fromVersion = "0.0.0",
        .toVersion = "1.0.0",
        .fromBuild = 0,
        .toBuild = 100,
        .bumpKind = "initial",
        .section = "Added",
        .summary =
            "Initial release of Dovrel \u2014 Reversible macOS Hidden Settings, Profiles & "
            "Snapshot Tweak Center.",
        .details = {"64 curated macOS tweaks across 8 categories with baseline capture & 1-click "
                    "rollback",
                    "4 built-in workflow profiles, JSON snapshot export/import & change history",
                    "Offline CoreImage Wi-Fi QR generator & Menu Bar quick profile switcher"},
        .summaryI18n = {},
        .detailsI18n = {},
        .gitCommit = "",
    };
}

QVariantList StudioVersionInfo::fallbackReleases() const {
    const std::string json = fallbackRelease().toJSON().dump();
    return {QJsonDocument::fromJson(QByteArray::fromStdString(json)).toVariant()};
}

}  // namespace dovrel

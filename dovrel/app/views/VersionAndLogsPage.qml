// The Version & Logs page: the kit's page for Dovrel's own version and release notes, over the
// view model like every other page, so the Studio loads it the same way (the kit's page takes its
// accent from its palette).
import QtQuick
import Pelm.Design
import Pelm.Views
import Dovrel.Views

VersionAndLogsView {
    id: page
    objectName: "studio.versionAndLogs"

    required property QtObject viewModel

    appName: "Dovrel"
    shortVersion: versionInfo.shortVersion
    buildNumber: versionInfo.buildNumber
    palette: Tokens.DeepViolet
    language: page.viewModel.language
    fallbackReleases: versionInfo.fallbackReleases

    StudioVersionInfo {
        id: versionInfo
    }
}

/*
 * Backs the version-and-logs page. Release notes come from the injected source, falling back to
 * the host's records when that source returns none. Log entries come from a logger resolved lazily
 * by application name. The constructor fills in every service the caller left out except the
 * logger. reloadAll loads releases and then entries, while refresh, the level setter and clearLogs
 * reread the newest entries. entries and releases are rebuilt as lists of maps on every read.
 */
#include "pelmkit/ui/views/PelmVersionLogsViewState.h"

#include "pelmkit/core/files/PelmApplicationSupport.h"
#include "pelmkit/core/version/PelmBundle.h"
#include "pelmkit/ui/views/PelmFileManagerReveal.h"
#include "pelmkit/ui/views/PelmQtClipboard.h"
#include "pelmkit/ui/views/PelmReleaseLogReader.h"
#include "pelmkit/ui/views/PelmViewText.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <filesystem>

namespace pelm {

namespace {

// A program that does not run from an application bundle (the usual case on Linux) carries its
// release notes as the Qt resource ":/release-log.jsonl", which stands in for the bundle's.
std::vector<PelmReleaseLogRecord> runningProgramReleases(const std::string& app) {
    // A bundle with a resources path reads its own release log. Otherwise the embedded resource is
    // parsed, and a resource that cannot be opened gives an empty list, which makes reloadAll use
    // the fallback records.
    const PelmBundle bundle = PelmBundle::main();
    if (bundle.resourcesPath()) {
        return PelmReleaseLogReader::loadBundled(app, bundle);
    }
    QFile resource(QStringLiteral(":/release-log.jsonl"));
    if (!resource.open(QIODevice::ReadOnly)) {
        return {};
    }
    return PelmReleaseLogReader::parse(resource.readAll().toStdString(), app);
}

}  // namespace

PelmVersionLogsViewState::PelmVersionLogsViewState(QObject* parent)
    : PelmVersionLogsViewState(Services{}, parent) {}

// The logger is left empty here so that logger() can choose it once the application name is known.
PelmVersionLogsViewState::PelmVersionLogsViewState(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    if (!services_.clipboard) {
        services_.clipboard = std::make_shared<PelmQtClipboard>();
    }
    if (!services_.reveal) {
        services_.reveal = [](const std::filesystem::path& target, bool selectItem) {
            PelmFileManagerReveal::reveal(target, selectItem);
        };
    }
    if (!services_.bundledReleases) {
        services_.bundledReleases = runningProgramReleases;
    }
}

void PelmVersionLogsViewState::setFallbackReleases(std::vector<PelmReleaseLogRecord> records) {
    fallbackReleases_ = std::move(records);
}

void PelmVersionLogsViewState::setFallbackReleaseMaps(const QVariantList& maps) {
    fallbackReleaseMaps_ = maps;
    std::vector<PelmReleaseLogRecord> records;
    for (const QVariant& map : maps) {
        // Each map is rewritten as one compact JSON line so it goes through the same parser as the
        // release-notes file. The raw maps are kept unchanged for the property's read side.
        const QByteArray line =
            QJsonDocument(QJsonObject::fromVariantMap(map.toMap())).toJson(QJsonDocument::Compact);
        if (auto record = PelmReleaseLogRecord::fromJSONLine(line.toStdString())) {
            records.push_back(std::move(*record));
        }
    }
    setFallbackReleases(std::move(records));
    // The displayed releases are not replaced here; reloadAll picks up the new fallback records.
    emit fallbackReleasesChanged();
}

void PelmVersionLogsViewState::setAppName(const QString& name) {
    if (name == appName_) {
        return;
    }
    appName_ = name;
    emit appNameChanged();
}

void PelmVersionLogsViewState::setLanguage(const QString& code) {
    if (code == language_) {
        return;
    }
    language_ = code;
    emit languageChanged();
    // releasesChanged is emitted too, because release summaries and details are localized on each
    // read.
    emit releasesChanged();
}

void PelmVersionLogsViewState::setSelectedMinLevel(int level) {
    const auto& levels = allLogLevels();
    // The level is an index into allLogLevels, clamped to its bounds, so 99 picks the last level
    // and -1 the first. Entries are reread even when the level is unchanged.
    const int clamped = std::clamp(level, 0, static_cast<int>(levels.size()) - 1);
    if (levels[static_cast<std::size_t>(clamped)] != selectedMinLevel_) {
        selectedMinLevel_ = levels[static_cast<std::size_t>(clamped)];
        emit selectedMinLevelChanged();
    }
    refresh();
}

PelmAppLogger& PelmVersionLogsViewState::logger() {
    // The first call fixes the logger in services_, so a later appName change does not replace it.
    if (!services_.logger) {
        services_.logger = PelmAppLogger::shared(appName_.toStdString());
    }
    return *services_.logger;
}

QString PelmVersionLogsViewState::logFileName() const {
    // QML may read this before it has set the name: no logger is registered for an empty one.
    if (!services_.logger && appName_.isEmpty()) {
        return {};
    }
    const auto& logger =
        services_.logger ? services_.logger : PelmAppLogger::shared(appName_.toStdString());
    return QString::fromStdString(logger->currentLogFileURL().filename().string());
}

QString PelmVersionLogsViewState::timeOfDay(const std::string& timestamp) {
    // Example: "T09:15:30.120Z" gives "09:15:30". With no "T", the first eight characters are
    // taken, and substr stops early on a shorter string.
    const auto t = timestamp.find('T');
    const std::string time =
        t == std::string::npos ? timestamp.substr(0, 8) : timestamp.substr(t + 1, 8);
    return QString::fromStdString(time);
}

QVariantList PelmVersionLogsViewState::entries() const {
    QVariantList rows;
    for (const PelmLogEntry& entry : entries_) {
        rows.append(QVariantMap{
            {QStringLiteral("time"), timeOfDay(entry.timestamp)},
            {QStringLiteral("level"),
             QString::fromUtf8(label(entry.level).data(),
                               static_cast<int>(label(entry.level).size()))},
            {QStringLiteral("levelIndex"), static_cast<int>(entry.level)},
            {QStringLiteral("category"), QString::fromStdString("[" + entry.category + "]")},
            {QStringLiteral("message"), QString::fromStdString(entry.message)},
        });
    }
    return rows;
}

QVariantList PelmVersionLogsViewState::releases() const {
    const PelmLanguage language = PelmViewText::languageFromCode(language_);
    QVariantList rows;
    for (const PelmReleaseLogRecord& record : releases_) {
        QStringList details;
        for (const std::string& line : record.localizedDetails(language)) {
            details.append(QString::fromStdString(line));
        }
        // The build line reads "Build 45 · " followed by the record's bumpKind and section joined
        // by "/".
        rows.append(QVariantMap{
            {QStringLiteral("version"), QString::fromStdString("v" + record.toVersion)},
            {QStringLiteral("build"),
             QString::fromStdString("Build " + std::to_string(record.toBuild) + " \u00B7 " +
                                    record.bumpKind + "/" + record.section)},
            {QStringLiteral("date"), QString::fromStdString(record.shortDate())},
            {QStringLiteral("summary"), QString::fromStdString(record.localizedSummary(language))},
            {QStringLiteral("details"), details},
        });
    }
    return rows;
}

void PelmVersionLogsViewState::reloadAll() {
    auto bundled = services_.bundledReleases(appName_.toStdString());
    // A non-empty result from the source wins; otherwise a copy of the fallback records is shown.
    releases_ = bundled.empty() ? fallbackReleases_ : std::move(bundled);
    emit releasesChanged();
    refresh();
}

void PelmVersionLogsViewState::refresh() {
    // Reads at most listLimit (120) entries at the selected minimum level.
    entries_ = logger().recentEntries(listLimit, selectedMinLevel_);
    emit entriesChanged();
}

void PelmVersionLogsViewState::copyLogs() {
    // Exports at most exportLimit (250) entries at the selected level. The toast flag is only ever
    // set here; this class never clears it.
    services_.clipboard->setPlainText(
        QString::fromStdString(logger().exportPlainText(exportLimit, selectedMinLevel_)));
    if (!copiedToast_) {
        copiedToast_ = true;
        emit copiedToastChanged();
    }
}

// As the logger's own reveal does, through the desktop's file manager instead of xdg-open.
void PelmVersionLogsViewState::revealLogFolder() {
    const PelmAppLogger& log = logger();
    std::error_code error;
    // The directory is created first so that there is something to show, and any error stays in
    // the error code. is_regular_file returns false on error, in which case the folder is revealed
    // instead of the file.
    createDirectoriesKeepingFennimorPrivate(log.logDirectoryURL(), error);
    const bool fileExists = std::filesystem::is_regular_file(log.currentLogFileURL(), error);
    services_.reveal(fileExists ? log.currentLogFileURL() : log.logDirectoryURL(), fileExists);
}

void PelmVersionLogsViewState::clearLogs() {
    logger().clear();
    refresh();
}

}  // namespace pelm

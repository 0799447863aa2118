#pragma once

#include "pelmkit/core/log/PelmAppLogger.h"
#include "pelmkit/ui/views/PelmClipboard.h"
#include "pelmkit/ui/views/PelmReleaseLogRecord.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pelm {

// The version-and-logs page's state: the release history read from the application bundle
// (or the host's fallback records) and the newest log entries at or above a level, with the
// refresh, copy, reveal and clear actions.
class PelmVersionLogsViewState : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(VersionLogsViewState)
    Q_PROPERTY(QString appName READ appName WRITE setAppName NOTIFY appNameChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(int selectedMinLevel READ selectedMinLevel WRITE setSelectedMinLevel NOTIFY
                   selectedMinLevelChanged)
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)
    Q_PROPERTY(QVariantList releases READ releases NOTIFY releasesChanged)
    Q_PROPERTY(bool copiedToast READ copiedToast NOTIFY copiedToastChanged)
    Q_PROPERTY(QString logFileName READ logFileName NOTIFY appNameChanged)
    // The host's records for when the bundle has none: maps with the release-notes file's keys.
    Q_PROPERTY(QVariantList fallbackReleases READ fallbackReleaseMaps WRITE setFallbackReleaseMaps
                   NOTIFY fallbackReleasesChanged)

  public:
    static constexpr int listLimit = 120;
    static constexpr int exportLimit = 250;

    // The release notes of an application, newest first.
    using ReleaseSource = std::function<std::vector<PelmReleaseLogRecord>(const std::string& app)>;

    struct Services {
        // Absent: the process's shared logger for the application name.
        std::shared_ptr<PelmAppLogger> logger;
        std::shared_ptr<PelmClipboard> clipboard;
        // Absent: the running program's bundle, or its Qt resource when it has no bundle.
        ReleaseSource bundledReleases;
        // Shows the log file selected, or its folder; absent: the desktop's file manager.
        PelmAppLogger::RevealHandler reveal;
    };

    explicit PelmVersionLogsViewState(QObject* parent = nullptr);
    PelmVersionLogsViewState(Services services, QObject* parent = nullptr);

    void setFallbackReleases(std::vector<PelmReleaseLogRecord> records);
    QVariantList fallbackReleaseMaps() const { return fallbackReleaseMaps_; }
    // Maps that do not form a record are left out.
    void setFallbackReleaseMaps(const QVariantList& maps);

    QString appName() const { return appName_; }
    void setAppName(const QString& name);
    QString language() const { return language_; }
    void setLanguage(const QString& code);
    int selectedMinLevel() const { return static_cast<int>(selectedMinLevel_); }
    // The filter: the new level, then the entries read again.
    void setSelectedMinLevel(int level);
    QVariantList entries() const;
    QVariantList releases() const;
    bool copiedToast() const { return copiedToast_; }
    QString logFileName() const;

    const std::vector<PelmLogEntry>& entryRecords() const { return entries_; }
    const std::vector<PelmReleaseLogRecord>& releaseRecords() const { return releases_; }

    Q_INVOKABLE void reloadAll();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void copyLogs();
    Q_INVOKABLE void revealLogFolder();
    Q_INVOKABLE void clearLogs();

    // The time column: up to eight characters after the first "T", else the first eight.
    static QString timeOfDay(const std::string& timestamp);

  signals:
    void appNameChanged();
    void languageChanged();
    void selectedMinLevelChanged();
    void entriesChanged();
    void releasesChanged();
    void copiedToastChanged();
    void fallbackReleasesChanged();

  private:
    PelmAppLogger& logger();

    Services services_;
    QString appName_;
    QString language_ = QStringLiteral("en");
    PelmLogLevel selectedMinLevel_ = PelmLogLevel::debug;
    std::vector<PelmLogEntry> entries_;
    std::vector<PelmReleaseLogRecord> releases_;
    std::vector<PelmReleaseLogRecord> fallbackReleases_;
    QVariantList fallbackReleaseMaps_;
    bool copiedToast_ = false;
};

}  // namespace pelm

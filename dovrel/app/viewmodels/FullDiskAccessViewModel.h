#pragma once

#include "dovrel/app/viewmodels/FullDiskAccessBanner.h"

#include <QObject>
#include <QStringList>

#include <string>
#include <vector>

namespace dovrel {

class StudioSession;
struct TweakBatchReport;

// The Full Disk Access banner over the Studio window: the protected domains that writes could not
// reach and how many tweaks were left unwritten, with the banner's three actions. Every part whose
// writes may be refused for lack of the access reports to it.
class FullDiskAccessViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        QStringList fdaBlockedDomains READ fdaBlockedDomainsForView NOTIFY fdaBlockedDomainsChanged)
    Q_PROPERTY(int fdaSkippedCount READ fdaSkippedCount NOTIFY fdaSkippedCountChanged)

  public:
    explicit FullDiskAccessViewModel(StudioSession& session, QObject* parent = nullptr);

    const FullDiskAccessBanner& banner() const { return banner_; }
    int fdaSkippedCount() const { return banner_.skippedCount(); }
    QStringList fdaBlockedDomainsForView() const;

    // One refused change in this domain, of a tweak (its id) or of an application's override
    // (its domain).
    void recordBlocked(const std::string& domain, const std::string& refusedItem);
    // What a batch skipped for lack of the access (see FullDiskAccessBanner::update).
    void update(const TweakBatchReport& report);

    Q_INVOKABLE void openFullDiskAccessSettings();
    // Starts a new instance and quits only once it has started; otherwise an error toast.
    Q_INVOKABLE void relaunchAppForPermissions();
    // The banner's own dismissal: no domains, no count.
    Q_INVOKABLE void dismissFullDiskAccessBanner();

  signals:
    void fdaBlockedDomainsChanged();
    void fdaSkippedCountChanged();

  private:
    void setBanner(FullDiskAccessBanner banner);

    StudioSession& session_;
    FullDiskAccessBanner banner_;
};

}  // namespace dovrel

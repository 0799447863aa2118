#pragma once

#include "dovrel/app/viewmodels/TweakSidebarDestination.h"
#include "dovrel/core/models/TweakURLCommand.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace pelm {
class PelmAppLogger;
}

namespace dovrel {

class TweakStudioViewModel;

// What the Studio does with a "dovrel:" address: every command first brings the Studio window
// forward, then opens a page. A profile address never applies anything by itself: any web page
// or program can open such an address, so it only shows the profile on the profiles page with
// an Apply button (`linkedProfileID` and applyLinkedProfile()), which the user presses or not.
class StudioURLRouter : public QObject {
    Q_OBJECT
    // Empty while no address has asked for a profile.
    Q_PROPERTY(QString linkedProfileID READ linkedProfileIDText NOTIFY linkedProfileChanged)
    Q_PROPERTY(QString linkedProfileName READ linkedProfileName NOTIFY linkedProfileChanged)

  public:
    // `logger` (may be null) gets one "url" line per handled address.
    StudioURLRouter(TweakStudioViewModel& viewModel, std::function<void()> openStudio,
                    std::shared_ptr<pelm::PelmAppLogger> logger, QObject* parent = nullptr);

    // Parses and handles one address; false (and nothing happens) when it is not one of ours.
    bool open(const std::string& url);
    void handleURLCommand(const TweakURLCommand& command);

    // The page a section word of an "open" address leads to ("audit", "per-app", …); every
    // other word, and none, lead to the whole catalog.
    static TweakSidebarDestination destinationForSection(const std::optional<std::string>& word);
    // "applyProfile(<id>)", "openCategory(<raw>)", "open(<word>)" or "open()".
    static std::string describe(const TweakURLCommand& command);

    const std::optional<std::string>& linkedProfileID() const { return linkedProfileID_; }
    QString linkedProfileIDText() const;
    QString linkedProfileName() const;
    // Applies the profile the last address named, as it is now, with the view model's own
    // restart rule; a profile deleted since is ignored.
    Q_INVOKABLE void applyLinkedProfile();
    Q_INVOKABLE void dismissLinkedProfile();

  signals:
    void linkedProfileChanged();

  private:
    QPointer<TweakStudioViewModel> viewModel_;
    std::function<void()> openStudio_;
    std::shared_ptr<pelm::PelmAppLogger> logger_;
    std::optional<std::string> linkedProfileID_;
};

}  // namespace dovrel

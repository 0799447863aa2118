#pragma once

#include "dovrel/core/models/TweakURLCommand.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <string>

namespace dovrel {

class CatalogViewModel;
class ProfilesViewModel;
class StudioSession;

// What the Studio does with a "dovrel:" address: it brings the Studio forward and opens the
// command's page. A profile command opens the profiles page with that profile's differences and
// an Apply button; it never applies anything by itself.
class URLCommandsViewModel : public QObject {
    Q_OBJECT
    // The profile an address asked for; empty while none is asked for.
    Q_PROPERTY(
        QString requestedProfileID READ requestedProfileIDText NOTIFY requestedProfileChanged)
    // What applying the requested profile would change, as the offer lists it: "count",
    // "heading", "rows" (maps of "tweakId", "title" and "values"), "overflowLine", and "note",
    // which says so when nothing would change. It follows the live values and the language.
    Q_PROPERTY(QVariantMap requestedProfileChanges READ requestedProfileChanges NOTIFY
                   requestedProfileChangesChanged)

  public:
    URLCommandsViewModel(StudioSession& session, CatalogViewModel& catalog,
                         ProfilesViewModel& profiles, QObject* parent = nullptr);

    // The application frame's open-the-Studio action.
    void setOnOpenStudioRequested(std::function<void()> action) {
        onOpenStudioRequested_ = std::move(action);
    }
    const std::optional<std::string>& requestedProfileID() const { return requestedProfileID_; }

    void handleURLCommand(const TweakURLCommand& command);
    // Applies the profile the address asked for, as its own rule says, and forgets the request.
    Q_INVOKABLE void applyRequestedProfile();
    Q_INVOKABLE void dismissRequestedProfile();

    QString requestedProfileIDText() const;
    // The requested profile's differences: maps of "tweakId", "title", "currentValue" and
    // "targetValue".
    QVariantList requestedProfileDiffForView() const;
    QVariantMap requestedProfileChanges() const;

  signals:
    void requestedProfileChanged();
    void requestedProfileChangesChanged();

  private:
    void setRequestedProfile(std::optional<std::string> profileId);

    StudioSession& session_;
    CatalogViewModel& catalog_;
    ProfilesViewModel& profiles_;
    std::optional<std::string> requestedProfileID_;
    std::function<void()> onOpenStudioRequested_;
};

}  // namespace dovrel

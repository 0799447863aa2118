#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <string>

namespace dovrel {

class TweakStudioViewModel;

// The Studio window's view of "dovrel:" addresses. The view model handles them (it brings the
// Studio forward through its open-the-Studio action and opens the page); this object hands it
// the addresses the desktop and later starts deliver and shows QML the profile an address asked
// for. A profile address never applies anything by itself: any web page or program can open
// such an address, so the profile is only offered with an Apply button (`linkedProfileID` and
// applyLinkedProfile()), which the user presses or not.
class StudioURLRouter : public QObject {
    Q_OBJECT
    // Empty while no address has asked for a profile.
    Q_PROPERTY(QString linkedProfileID READ linkedProfileIDText NOTIFY linkedProfileChanged)
    Q_PROPERTY(QString linkedProfileName READ linkedProfileName NOTIFY linkedProfileChanged)

  public:
    explicit StudioURLRouter(TweakStudioViewModel& viewModel, QObject* parent = nullptr);

    // Hands one address to the view model; false (and nothing happens) when it is not one of
    // ours.
    bool open(const std::string& url);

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
};

}  // namespace dovrel

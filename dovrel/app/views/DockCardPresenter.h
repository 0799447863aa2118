#pragma once

#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/models/TweakDescriptor.h"
#include "dovrel/core/models/TweakValue.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dovrel {

// The Dock icon card: the live icon and zoom sizes with their slider drafts, the quick sizes, the
// four switches, the Dock's edge, the Dock tools and their status, in the current language.
class DockCardPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* viewModel READ viewModelObject WRITE setViewModelObject NOTIFY cardChanged)
    // Texts and states: "badge", "zoomOn", "zoomLower", "hint", "hintWarning", "statusVisible",
    // "statusText", "busy", the labels, and lists "quickSizes" (maps of "size", "label",
    // "selected"), "switches" (maps of "id", "title", "symbol", "on") and "edges" (maps of "value",
    // "label", "selected").
    Q_PROPERTY(QVariantMap facts READ facts NOTIFY cardChanged)
    Q_PROPERTY(double draftTileSize READ draftTileSize WRITE setDraftTileSize NOTIFY cardChanged)
    Q_PROPERTY(double draftLargeSize READ draftLargeSize WRITE setDraftLargeSize NOTIFY cardChanged)

  public:
    using QObject::QObject;

    struct ZoomBounds {
        int lower = 0;
        int upper = 128;
        int step = 2;
        friend bool operator==(const ZoomBounds&, const ZoomBounds&) = default;
    };
    // The zoom slider starts 4 above the icon size, at least at 24 and at most at 120.
    static ZoomBounds zoomBounds(std::int64_t tileSize);
    // The hint under the zoom slider, and whether it warns (the zoom is not larger).
    static std::pair<QString, bool> zoomHint(std::int64_t tileSize, std::int64_t zoomSize,
                                             pelm::PelmLanguage language);
    // The integer of an effective value, else the fallback.
    static std::int64_t intOr(const TweakValue& value, std::int64_t fallback);

    QObject* viewModelObject() const;
    void setViewModelObject(QObject* viewModel);
    QVariantMap facts() const;
    double draftTileSize() const { return static_cast<double>(draftTileSize_); }
    void setDraftTileSize(double value);
    double draftLargeSize() const { return static_cast<double>(draftLargeSize_); }
    void setDraftLargeSize(double value);

    Q_INVOKABLE void applyTileSize();
    Q_INVOKABLE void applyLargeSize();
    Q_INVOKABLE void chooseQuickSize(int size);
    Q_INVOKABLE void flipSwitch(const QString& tweakId);
    Q_INVOKABLE void chooseEdge(const QString& edge);

  signals:
    void cardChanged();

  private:
    TweakValue effective(const char* tweakId) const;
    std::int64_t liveTileSize() const;
    std::int64_t liveZoomSize() const;
    void followLiveValues();
    void write(const char* tweakId, const TweakValue& value);

    QPointer<TweakStudioViewModel> viewModel_;
    std::int64_t draftTileSize_ = 56;
    std::int64_t draftLargeSize_ = 72;
    std::optional<std::pair<std::int64_t, std::int64_t>> seededFrom_;
    // The effective values the card last showed; nothing before it showed any.
    std::optional<std::vector<TweakValue>> shown_;
};

}  // namespace dovrel

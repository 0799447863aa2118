/*
 * Presents the Dock card. It reads the effective values of several Dock tweaks from the catalog,
 * keeps draft sizes for the two sliders, builds the facts map that QML reads, and writes the
 * user's choices back through the catalog. setViewModelObject wires it to the catalog and
 * view-model signals. followLiveValues compares the shown values with the last ones seen and
 * reseeds the drafts only when a live size moved. An unset live value falls back to the tweak's
 * macOS default, and every write restarts the Dock.
 */
#include "dovrel/app/views/DockCardPresenter.h"

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/DockExtrasViewModel.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/views/StudioPresenterSupport.h"
#include "dovrel/app/views/StudioViewText.h"
#include "dovrel/core/catalog/TweakCatalog.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace dovrel {

namespace {

// Offered as buttons; a button is marked selected when its size equals the live tile size.
constexpr int kQuickSizes[] = {40, 48, 56, 64, 80, 96};
// Every tweak whose value the card shows.
constexpr const char* kShownTweaks[] = {
    "dock.tilesize",       "dock.largesize",          "dock.autohide",   "dock.magnification",
    "dock.size-immutable", "dock.contents-immutable", "dock.orientation"};

// For example, 48 gives "48 px".
QString pixels(std::int64_t size) {
    return QString::number(size) + QStringLiteral(" px");
}

}  // namespace

// The lower bound is tile + 4 clamped to 24..120, the upper bound is 128, and the third field is
// 2. For example, tile 48 gives 52, tile 10 gives 24 and tile 200 gives 120.
DockCardPresenter::ZoomBounds DockCardPresenter::zoomBounds(std::int64_t tileSize) {
    // Clamped before the sum, so that a huge live size cannot overflow.
    const std::int64_t tile = std::clamp<std::int64_t>(tileSize, 0, 1000);
    return {static_cast<int>(std::clamp<std::int64_t>(tile + 4, 24, 120)), 128, 2};
}

// The target is the larger of the two sizes, so the text never shows a shrink. For example, tile
// 64 and zoom 48 read "64 px → 64 px", and the flag is true because zoom <= tile.
std::pair<QString, bool> DockCardPresenter::zoomHint(std::int64_t tileSize, std::int64_t zoomSize,
                                                     pelm::PelmLanguage language) {
    const QString from = QString::number(tileSize);
    const QString to = QString::number(std::max(tileSize, zoomSize));
    const QString text =
        language == pelm::PelmLanguage::tr
            ? QStringLiteral(
                  "İmleç üzerine gelince ikonlar %1 px → %2 px büyür (İkon Boyutundan "
                  "büyük olmalıdır).")
                  .arg(from, to)
            : viewText(language, "Icons zoom from ", "") + from + QStringLiteral(" px → ") + to +
                  viewText(language, " px on hover (must be larger than Icon Size).", "");
    return {text, zoomSize <= tileSize};
}

// Any value other than an integer, or an integer with no value, gives the fallback.
std::int64_t DockCardPresenter::intOr(const TweakValue& value, std::int64_t fallback) {
    return value.kind() == TweakValue::Kind::integer ? value.intValue().value_or(fallback)
                                                     : fallback;
}

QObject* DockCardPresenter::viewModelObject() const {
    return viewModel_;
}

// The old view model is disconnected before the new one is taken, and an object that is not a
// TweakStudioViewModel becomes null. shown_ is reset so that the followLiveValues call below
// always emits.
void DockCardPresenter::setViewModelObject(QObject* viewModel) {
    if (viewModel_ == viewModel) {
        return;
    }
    if (viewModel_) {
        forgetViewModel(*viewModel_, this);
    }
    viewModel_ = qobject_cast<TweakStudioViewModel*>(viewModel);
    shown_.reset();
    if (viewModel_) {
        connect(&viewModel_->catalog(), &CatalogViewModel::catalogViewChanged, this,
                &DockCardPresenter::followLiveValues);
        follow(*viewModel_, this, &DockCardPresenter::cardChanged,
               &TweakStudioViewModel::languageChanged, &TweakStudioViewModel::isBusyChanged);
        follow(viewModel_->dockExtras(), this, &DockCardPresenter::cardChanged,
               &DockExtrasViewModel::lastDockActionStatusChanged);
    }
    // Runs even when the new view model is null, so the card redraws with default values.
    followLiveValues();
}

// An unknown id or a missing view model gives a default TweakValue.
TweakValue DockCardPresenter::effective(const char* tweakId) const {
    const TweakDescriptor* tweak = TweakCatalog::tweak(tweakId);
    if (tweak == nullptr || !viewModel_) {
        return TweakValue();
    }
    const TweakValue live = viewModel_->catalog().catalogState().liveValue(*tweak);
    return live.isUnset() ? tweak->macOSDefaultValue : live;
}

// Falls back to 48 when the effective value is not an integer.
std::int64_t DockCardPresenter::liveTileSize() const {
    return intOr(effective("dock.tilesize"), 48);
}

// Falls back to 64 when the effective value is not an integer.
std::int64_t DockCardPresenter::liveZoomSize() const {
    return intOr(effective("dock.largesize"), 64);
}

// The catalog's inputs change with every copy of the engine's state, mostly elsewhere: the card
// is drawn again only when a value it shows changed, and only a change of the live sizes
// re-seeds, so other writes keep the user's drafts.
void DockCardPresenter::followLiveValues() {
    std::vector<TweakValue> shown;
    for (const char* tweakId : kShownTweaks) {
        shown.push_back(effective(tweakId));
    }
    // An unchanged set of shown values neither redraws the card nor touches the drafts.
    if (shown_ == shown) {
        return;
    }
    shown_ = std::move(shown);
    const std::pair<std::int64_t, std::int64_t> live{liveTileSize(), liveZoomSize()};
    // Both drafts are reset together: if the live pair moves from (48,64) to (56,64), an unapplied
    // zoom draft is also set back to 64.
    if (seededFrom_ != live) {
        seededFrom_ = live;
        draftTileSize_ = live.first;
        draftLargeSize_ = live.second;
    }
    emit cardChanged();
}

// NaN and the infinities are ignored, and 47.6 becomes 48; there is no range check here.
void DockCardPresenter::setDraftTileSize(double value) {
    if (std::isfinite(value)) {
        draftTileSize_ = static_cast<std::int64_t>(std::round(value));
        emit cardChanged();
    }
}

void DockCardPresenter::setDraftLargeSize(double value) {
    if (std::isfinite(value)) {
        draftLargeSize_ = static_cast<std::int64_t>(std::round(value));
        emit cardChanged();
    }
}

// Every field is recomputed on each read from the live values and the drafts.
QVariantMap DockCardPresenter::facts() const {
    const auto language = viewLanguage(viewModel_);
    const auto text = [language](std::string_view en, std::string_view tr) {
        return viewText(language, en, tr);
    };
    const std::int64_t tile = liveTileSize();
    const std::int64_t zoom = liveZoomSize();
    // Only a Boolean true counts as on; because effective() applies defaults, an unset tweak
    // follows its macOS default.
    const auto isOn = [this](const char* id) {
        const TweakValue value = effective(id);
        return value.kind() == TweakValue::Kind::boolean && value.boolValue() == true;
    };
    QVariantList quickSizes;
    for (const int size : kQuickSizes) {
        quickSizes.append(QVariantMap{{QStringLiteral("size"), QVariant(size)},
                                      {QStringLiteral("label"), QVariant(pixels(size))},
                                      {QStringLiteral("selected"), QVariant(size == tile)}});
    }
    const struct {
        const char* id;
        std::string_view en;
        std::string_view tr;
        const char* onSymbol;
        const char* offSymbol;
    } switches[] = {
        {"dock.autohide", "Auto-Hide Dock", "Dock'u Gizle", "eye.slash.fill", "eye.fill"},
        {"dock.magnification", "Hover Zoom", "İkon Büyütme", "plus.magnifyingglass",
         "plus.magnifyingglass"},
        {"dock.size-immutable", "Lock Size", "Boyutu Kilitle", "lock.fill", "lock.open"},
        {"dock.contents-immutable", "Lock Icons", "İkonları Kilitle", "pin.fill", "pin"},
    };
    QVariantList switchList;
    for (const auto& entry : switches) {
        const bool on = isOn(entry.id);
        switchList.append(
            QVariantMap{{QStringLiteral("id"), QVariant(QString::fromLatin1(entry.id))},
                        {QStringLiteral("title"), QVariant(text(entry.en, entry.tr))},
                        {QStringLiteral("symbol"),
                         QVariant(QString::fromLatin1(on ? entry.onSymbol : entry.offSymbol))},
                        {QStringLiteral("on"), QVariant(on)}});
    }
    // An orientation that is not text shows as bottom.
    const auto edgeValue = effective("dock.orientation").stringValue().value_or("bottom");
    const struct {
        const char* value;
        std::string_view en;
        std::string_view tr;
    } edges[] = {{"bottom", "Bottom", "Alt"}, {"left", "Left", "Sol"}, {"right", "Right", "Sağ"}};
    QVariantList edgeList;
    for (const auto& edge : edges) {
        edgeList.append(
            QVariantMap{{QStringLiteral("value"), QVariant(QString::fromLatin1(edge.value))},
                        {QStringLiteral("label"), QVariant(text(edge.en, edge.tr))},
                        {QStringLiteral("selected"), QVariant(edgeValue == edge.value)}});
    }
    // The hint and bounds come from the live sizes, not from the drafts.
    const auto [hint, warning] = zoomHint(tile, zoom, language);
    const ZoomBounds bounds = zoomBounds(tile);
    // While busy, the fixed updating text replaces any last status.
    const bool busy = viewModel_ && viewModel_->isBusy();
    const QString status =
        viewModel_ ? viewModel_->dockExtras().lastDockActionStatusText() : QString();
    return {
        {QStringLiteral("title"),
         text("Dock Icon Quick Studio", "Dock İkon Hızlı Kontrol Merkezi")},
        {QStringLiteral("subtitle"),
         text("Resize Dock icons live, control visibility & magnification, lock icon layout, or "
              "add visual spacers.",
              "Dock ikon boyutunu canlı ayarlayın, görünürlük/büyütmeyi yönetin, düzeni "
              "kilitleyin veya ikon ayıracı ekleyin.")},
        {QStringLiteral("badge"), pixels(tile)},
        {QStringLiteral("iconSize"), text("Icon Size", "İkon Boyutu")},
        {QStringLiteral("hoverZoom"), text("Hover Zoom", "Büyütme Boyutu")},
        {QStringLiteral("apply"), text("Apply & Refresh", "Uygula & Yenile")},
        {QStringLiteral("quickSizesLabel"), text("Quick Sizes:", "Hızlı Boyut:")},
        {QStringLiteral("toolsLabel"), text("Dock Tools:", "Dock Araçları:")},
        {QStringLiteral("slimSpacer"), text("Add Slim Spacer", "İnce Ayırıcı Ekle")},
        {QStringLiteral("wideSpacer"), text("Add Wide Spacer", "Geniş Ayırıcı Ekle")},
        {QStringLiteral("recents"), text("Add Recent Apps Stack", "Son Kullanılanlar Yığını")},
        {QStringLiteral("recentsHelp"),
         text("Adds macOS's native Recent Applications/Documents stack to the right side of the "
              "Dock",
              "Dock'un sağ tarafına macOS'un yerel Son Kullanılan Uygulamalar/Belgeler yığınını "
              "ekler")},
        {QStringLiteral("launchpad"), text("Reset Launchpad", "Launchpad Sıfırla")},
        {QStringLiteral("launchpadHelp"),
         text("Resets Launchpad app grid back to factory alphabetical layout",
              "Launchpad uygulama ızgarasını fabrika alfabetik düzenine sıfırlar")},
        {QStringLiteral("tileDraftText"), pixels(draftTileSize_)},
        {QStringLiteral("largeDraftText"), pixels(draftLargeSize_)},
        {QStringLiteral("tileApplyEnabled"), draftTileSize_ != tile},
        {QStringLiteral("largeApplyEnabled"), draftLargeSize_ != zoom},
        {QStringLiteral("zoomOn"), isOn("dock.magnification")},
        {QStringLiteral("zoomLower"), bounds.lower},
        {QStringLiteral("zoomUpper"), bounds.upper},
        {QStringLiteral("hint"), hint},
        {QStringLiteral("hintWarning"), warning},
        {QStringLiteral("busy"), busy},
        {QStringLiteral("statusVisible"), busy || !status.isEmpty()},
        {QStringLiteral("statusText"),
         busy ? text("Updating Dock & refreshing…", "Dock güncelleniyor ve yenileniyor…") : status},
        {QStringLiteral("quickSizes"), quickSizes},
        {QStringLiteral("switches"), switchList},
        {QStringLiteral("edges"), edgeList},
    };
}

// An id the catalog does not know is ignored without notice.
void DockCardPresenter::write(const char* tweakId, const TweakValue& value) {
    const TweakDescriptor* tweak = TweakCatalog::tweak(tweakId);
    if (tweak != nullptr && viewModel_) {
        // Every change on this card restarts the Dock at once.
        viewModel_->catalog().applyValue(value, *tweak, true);
    }
}

void DockCardPresenter::applyTileSize() {
    write("dock.tilesize", TweakValue::makeInt(draftTileSize_));
}

void DockCardPresenter::applyLargeSize() {
    write("dock.largesize", TweakValue::makeInt(draftLargeSize_));
}

// The draft is set before the write so the slider shows the size at once; the live change that
// follows reseeds it to the same value.
void DockCardPresenter::chooseQuickSize(int size) {
    draftTileSize_ = size;
    emit cardChanged();
    write("dock.tilesize", TweakValue::makeInt(size));
}

// The new value is the opposite of the effective one, so any value that is not Boolean true writes
// true.
void DockCardPresenter::flipSwitch(const QString& tweakId) {
    const std::string id = stdText(tweakId);
    const TweakValue value = effective(id.c_str());
    const bool wasOn = value.kind() == TweakValue::Kind::boolean && value.boolValue() == true;
    write(id.c_str(), TweakValue::makeBool(!wasOn));
}

// The edge text is written as given, without checking it against the three listed edges.
void DockCardPresenter::chooseEdge(const QString& edge) {
    write("dock.orientation", TweakValue::makeString(stdText(edge)));
}

}  // namespace dovrel

// The live tile the Studio publishes to the suite, its heartbeat and the language menu.

#include "dovrel/app/viewmodels/StudioLiveTile.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/catalog/TweakCatalog.h"

namespace dovrel {

void TweakStudioViewModel::startTelemetryHeartbeat() {
    telemetryTimer_ = session_->dependencies().makeTimer();
    telemetryTimer_->start(kHeartbeatInterval, [this] { heartbeat(); });
}

void TweakStudioViewModel::heartbeat() {
    // A one-shot timer made to repeat: armed again before the tile is built.
    telemetryTimer_->start(kHeartbeatInterval, [this] { heartbeat(); });
    publishTelemetryTile();
}

void TweakStudioViewModel::publishTelemetryTile() {
    StudioLiveTileInputs inputs;
    inputs.modifiedCount = catalog_->modifiedTweakCount();
    inputs.pendingRestarts = catalog_->pendingRestartList();
    if (lastAppliedProfileID_) {
        if (const auto applied = profile(*lastAppliedProfileID_)) {
            inputs.lastProfileNameEN = applied->nameEN;
            inputs.lastProfileNameTR = applied->nameTR;
        }
    }
    inputs.snapshotCount = static_cast<int>(snapshots_.size());
    inputs.executableTweakCount = static_cast<int>(TweakCatalog::executableTweaks().size());
    auto tile = makeStudioLiveTile(inputs, session_->language(), session_->now(),
                                   session_->dependencies().processId);
    // A file and a bus signal: on the ordered pool, so tiles land in the order they were made.
    session_->runOrdered([bus = session_->dependencies().telemetryBus, tile = std::move(tile)] {
        bus->publishLiveTile(tile, true);
    });
}

void TweakStudioViewModel::chooseLanguage(pelm::PelmLanguage language) {
    setLanguage(language);
    session_->runOrdered(
        [store = session_->dependencies().storeLanguage, language] { store(language); });
    publishTelemetryTile();
}

void TweakStudioViewModel::chooseLanguage(const QString& code) {
    if (const auto language = pelm::PelmLanguage::fromRawValue(stdText(code))) {
        chooseLanguage(*language);
    }
}

}  // namespace dovrel

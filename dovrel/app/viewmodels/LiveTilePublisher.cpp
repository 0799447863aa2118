#include "dovrel/app/viewmodels/LiveTilePublisher.h"

#include "dovrel/app/viewmodels/StudioSession.h"
#include "dovrel/app/viewmodels/StudioTimer.h"

namespace dovrel {

LiveTilePublisher::LiveTilePublisher(StudioSession& session,
                                     std::function<StudioLiveTileInputs()> readInputs)
    : session_(session),
      readInputs_(std::move(readInputs)),
      timer_(session_.dependencies().makeTimer()) {
    timer_->start(kHeartbeatInterval, [this] { heartbeat(); });
}

LiveTilePublisher::~LiveTilePublisher() = default;

void LiveTilePublisher::heartbeat() {
    // A one-shot timer made to repeat: armed again before the tile is built.
    timer_->start(kHeartbeatInterval, [this] { heartbeat(); });
    publish();
}

void LiveTilePublisher::publish() {
    const auto& dependencies = session_.dependencies();
    auto tile = makeStudioLiveTile(readInputs_(), session_.language(), session_.now(),
                                   dependencies.processId);
    // A file and a bus signal: on the ordered pool, so tiles land in the order they were made.
    session_.runOrdered([bus = dependencies.telemetryBus, tile = std::move(tile)] {
        bus->publishLiveTile(tile, true);
    });
}

void LiveTilePublisher::stop() {
    timer_.reset();
    session_.runOrdered([bus = session_.dependencies().telemetryBus] {
        bus->clearLiveTile(pelm::PelmSuiteApp::dovrel);
    });
}

}  // namespace dovrel

#pragma once

#include "dovrel/app/viewmodels/StudioLiveTile.h"

#include <chrono>
#include <functional>
#include <memory>

namespace dovrel {

class StudioSession;
class StudioTimer;

// Dovrel's live tile in the suite: published after each copy of the engine's state and each
// change of what it shows, and again by a heartbeat while the Studio runs.
class LiveTilePublisher {
  public:
    static constexpr std::chrono::milliseconds kHeartbeatInterval{20000};

    // Starts the heartbeat; publishes nothing yet. `readInputs` gives what the tile shows now.
    LiveTilePublisher(StudioSession& session, std::function<StudioLiveTileInputs()> readInputs);
    ~LiveTilePublisher();
    LiveTilePublisher(const LiveTilePublisher&) = delete;
    LiveTilePublisher& operator=(const LiveTilePublisher&) = delete;

    // Writes the tile to the suite's telemetry folder and tells the suite.
    void publish();
    // Before the application ends: no heartbeat, and the tile is taken away after every tile
    // still on its way, so that none comes back.
    void stop();

  private:
    void heartbeat();

    StudioSession& session_;
    std::function<StudioLiveTileInputs()> readInputs_;
    std::unique_ptr<StudioTimer> timer_;
};

}  // namespace dovrel

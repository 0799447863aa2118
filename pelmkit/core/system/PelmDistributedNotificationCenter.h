#pragma once

#include "pelmkit/core/system/PelmMainThreadDispatcher.h"

#include <nlohmann/json.hpp>

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace pelm {

// One notification as an observer receives it.
struct PelmDistributedNotification {
    std::string name;
    // The poster's user information; absent when none was sent or it was not a JSON object.
    std::optional<nlohmann::json> userInfo;
};

// The registration of one observer; the caller removes it from the center that gave it.
struct PelmNotificationObserverToken {
    std::uint64_t id = 0;
    friend bool operator==(const PelmNotificationObserverToken&,
                           const PelmNotificationObserverToken&) = default;
};

struct PelmNotificationObserveOptions {
    // Drop notifications whose sender does not run with our effective user id, and those whose
    // sender's credentials cannot be learnt (for example because it has already left the bus).
    bool onlyFromSameUser = false;
};

// System-wide notifications between processes of the same user, carried as signals on the D-Bus
// session bus: object path "/com/fennimor/DistributedNotification", interface
// "com.fennimor.DistributedNotification", member "Posted", arguments (name, user information as
// compact JSON or the empty string). Without a session bus posting does nothing and observing
// reports that it cannot observe; neither ever throws. Safe to use from any thread; not usable in
// a child made by fork() (sd-bus connections do not survive it), so a child must exec first.
class PelmDistributedNotificationCenter {
  public:
    using Handler = std::function<void(const PelmDistributedNotification&)>;

    using ObserverToken = PelmNotificationObserverToken;
    using ObserveOptions = PelmNotificationObserveOptions;

    static constexpr const char* objectPath = "/com/fennimor/DistributedNotification";
    static constexpr const char* interfaceName = "com.fennimor.DistributedNotification";
    static constexpr const char* memberName = "Posted";

    // Connects lazily, on the first post or observation, to the session bus that the environment
    // names at that moment (DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus).
    PelmDistributedNotificationCenter();
    ~PelmDistributedNotificationCenter();
    PelmDistributedNotificationCenter(const PelmDistributedNotificationCenter&) = delete;
    PelmDistributedNotificationCenter& operator=(const PelmDistributedNotificationCenter&) = delete;

    // The process-wide center.
    static PelmDistributedNotificationCenter& defaultCenter();

    // Sends at once; true when the signal was handed to the bus. No bus: false, nothing else.
    bool post(const std::string& name,
              const std::optional<nlohmann::json>& userInfo = std::nullopt);

    // Every later notification called `name` is passed to `handler` through `dispatcher`. The
    // match is in place on the bus when this returns, so a notification posted afterwards is
    // seen. Absent when there is no bus to observe on.
    std::optional<ObserverToken> addObserver(const std::string& name,
                                             std::shared_ptr<PelmMainThreadDispatcher> dispatcher,
                                             Handler handler, ObserveOptions options = {});

    // After this returns, the observer's handler is not called again, also not for work already
    // handed to the dispatcher (provided this is called on the dispatcher's thread). Unknown
    // tokens are ignored.
    void removeObserver(const ObserverToken& token);

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace pelm

/*
 * Carries named notifications between processes as session-bus signals, binding libsystemd's
 * sd-bus functions through dlopen on first use. Posting and observing use separate connections.
 * post emits on a connection guarded by its own mutex and reopened after a failure, while
 * observers share one connection owned by a background loop thread. Other threads never touch that
 * connection: they queue commands under `mutex` and write to an eventfd to wake the loop, which
 * runs the commands, processes bus traffic and polls. Each observed name gets one match, whose
 * handler hands the notification to every observer of that name through its dispatcher, guarded by
 * the observer's alive flag.
 */
#include "pelmkit/core/system/PelmDistributedNotificationCenter.h"
#include "pelmkit/core/text/PelmOutsideJSON.h"

#include <dlfcn.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <climits>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace pelm {
namespace {

// libsystemd is opened the first time a connection is wanted rather than when the program
// starts: most runs of a command-line program never touch the bus, and loading libsystemd with
// the six libraries it needs costs more than many of those runs take altogether.
struct SdBusFunctions {
    bool available = false;  // libsystemd was found with every function below
    decltype(&sd_bus_open_user) openUser = nullptr;
    decltype(&sd_bus_flush_close_unref) flushCloseUnref = nullptr;
    decltype(&sd_bus_emit_signal) emitSignal = nullptr;
    decltype(&sd_bus_flush) flush = nullptr;
    decltype(&sd_bus_add_match) addMatch = nullptr;
    decltype(&sd_bus_slot_unref) slotUnref = nullptr;
    decltype(&sd_bus_process) process = nullptr;
    decltype(&sd_bus_get_events) getEvents = nullptr;
    decltype(&sd_bus_get_timeout) getTimeout = nullptr;
    decltype(&sd_bus_get_fd) getFd = nullptr;
    decltype(&sd_bus_query_sender_creds) querySenderCreds = nullptr;
    decltype(&sd_bus_creds_get_euid) credsGetEuid = nullptr;
    decltype(&sd_bus_creds_unref) credsUnref = nullptr;
    decltype(&sd_bus_message_read) messageRead = nullptr;
};

// Binds the functions once; the function-local static is initialised under the language's
// thread-safe rule, so concurrent first callers share one load. If the library or any symbol is
// missing, `available` stays false, and callers check it before using any pointer.
const SdBusFunctions& sdBus() {
    static const SdBusFunctions functions = [] {
        SdBusFunctions loaded;
        // Never closed: the functions stay in use until the process ends.
        void* library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return loaded;
        }
        bool complete = true;
        const auto bind = [&](auto& slot, const char* name) {
            // dlsym returns a data pointer; bit_cast turns it into the exact function-pointer type
            // of the slot.
            slot = std::bit_cast<std::remove_reference_t<decltype(slot)>>(dlsym(library, name));
            complete = complete && slot != nullptr;
        };
        bind(loaded.openUser, "sd_bus_open_user");
        bind(loaded.flushCloseUnref, "sd_bus_flush_close_unref");
        bind(loaded.emitSignal, "sd_bus_emit_signal");
        bind(loaded.flush, "sd_bus_flush");
        bind(loaded.addMatch, "sd_bus_add_match");
        bind(loaded.slotUnref, "sd_bus_slot_unref");
        bind(loaded.process, "sd_bus_process");
        bind(loaded.getEvents, "sd_bus_get_events");
        bind(loaded.getTimeout, "sd_bus_get_timeout");
        bind(loaded.getFd, "sd_bus_get_fd");
        bind(loaded.querySenderCreds, "sd_bus_query_sender_creds");
        bind(loaded.credsGetEuid, "sd_bus_creds_get_euid");
        bind(loaded.credsUnref, "sd_bus_creds_unref");
        bind(loaded.messageRead, "sd_bus_message_read");
        loaded.available = complete;
        return loaded;
    }();
    return functions;
}

struct BusCloser {
    // Flushes queued outgoing messages before releasing the connection. It is only reached for
    // handles made by openSessionBus, which requires `available`.
    void operator()(sd_bus* bus) const { sdBus().flushCloseUnref(bus); }
};
using BusHandle = std::unique_ptr<sd_bus, BusCloser>;

// Gives an empty handle when libsystemd is unusable or no user bus can be opened; sd-bus reports
// failure as a negative return.
BusHandle openSessionBus() {
    if (!sdBus().available) {
        return nullptr;
    }
    sd_bus* connection = nullptr;
    if (sdBus().openUser(&connection) < 0) {
        return nullptr;
    }
    return BusHandle(connection);
}

// A name that cannot stand inside a quoted match-rule value is matched on the interface alone;
// the signal handler compares names itself in any case.
std::string matchRule(const std::string& name) {
    // Appended piece by piece: GCC 12 at -O2 takes a chain of "+" here for an out-of-bounds
    // copy (a false -Warray-bounds).
    std::string rule = "type='signal',path='";
    rule += PelmDistributedNotificationCenter::objectPath;
    rule += "',interface='";
    rule += PelmDistributedNotificationCenter::interfaceName;
    rule += "',member='";
    rule += PelmDistributedNotificationCenter::memberName;
    rule += "'";
    // Example: the name "it's" holds a quote, so the rule ends after member='Posted' and every
    // Posted signal reaches this match, to be filtered in onSignal.
    if (name.find_first_of("'\\") == std::string::npos) {
        rule += ",arg0='" + name + "'";
    }
    return rule;
}

// Null or empty text means the poster sent no user information. Text that does not parse, or
// parses to something other than an object, is also reported as absent rather than failing the
// notification.
std::optional<nlohmann::json> parseUserInfo(const char* text) {
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    nlohmann::json parsed = parseOutsideJSON(text);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

}  // namespace

struct PelmDistributedNotificationCenter::Impl {
    struct Observer {
        std::string name;
        std::shared_ptr<PelmMainThreadDispatcher> dispatcher;
        Handler handler;
        ObserveOptions options;
        // Cleared by removeObserver; checked again where the handler runs, so work already
        // queued on the dispatcher is dropped once the observer is gone.
        std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
    };

    // Work that must run on the loop thread, which alone touches the observing connection.
    using Command = std::function<void(sd_bus* bus)>;

    // Posting has its own lock and connection, so a slow emit or flush never holds up observer
    // bookkeeping or the loop thread.
    std::mutex postMutex;
    BusHandle postBus;

    std::mutex mutex;  // guards everything below
    std::map<std::uint64_t, std::shared_ptr<Observer>> observers;
    std::uint64_t nextObserverID = 1;
    std::deque<Command> commands;
    std::thread loopThread;
    bool loopRunning = false;
    bool stopRequested = false;
    // The eventfd the loop polls beside the bus. It is -1 when eventfd failed, which makes
    // observing unavailable while posting still works.
    int wakeFD = -1;

    // One match per observed name, owned by the loop thread. A signal that satisfies several
    // match rules reaches the handler once per rule, so each match serves only its own name.
    struct Match {
        Impl* center = nullptr;
        std::string name;
        sd_bus_slot* slot = nullptr;
    };
    std::map<std::string, std::unique_ptr<Match>> slots;

    Impl() { wakeFD = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }

    // stopRequested is set under the lock before waking, so the loop's next runPendingCommands
    // sees it, hands queued commands a null bus and exits. Joining before closing wakeFD keeps the
    // thread from polling a closed descriptor.
    ~Impl() {
        {
            std::lock_guard lock(mutex);
            stopRequested = true;
        }
        wake();
        if (loopThread.joinable()) {
            loopThread.join();
        }
        if (wakeFD >= 0) {
            close(wakeFD);
        }
    }

    void wake() const {
        if (wakeFD >= 0) {
            const std::uint64_t one = 1;
            // Adding 1 to the eventfd counter is enough: several wakes before the loop reads
            // collapse into one poll wake-up.
            [[maybe_unused]] const ssize_t written = write(wakeFD, &one, sizeof one);
        }
    }

    bool post(const std::string& name, const std::string& userInfo) {
        std::lock_guard lock(postMutex);
        // A connection the daemon has dropped fails once; one fresh connection is tried.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!postBus) {
                postBus = openSessionBus();
                if (!postBus) {
                    return false;
                }
            }
            int result = sdBus().emitSignal(postBus.get(), objectPath, interfaceName, memberName,
                                            "ss", name.c_str(), userInfo.c_str());
            if (result >= 0) {
                result = sdBus().flush(postBus.get());
            }
            if (result >= 0) {
                return true;
            }
            postBus.reset();
        }
        return false;
    }

    // Starts the loop on a fresh connection when none runs. Called with `mutex` held.
    bool ensureLoopRunning() {
        if (loopRunning) {
            return true;
        }
        // Without the eventfd the loop could not be woken for commands, so no loop is started.
        if (wakeFD < 0) {
            return false;
        }
        // A previous loop that ended on a bus error has cleared loopRunning, but its thread still
        // needs joining; assigning to a joinable std::thread would terminate the program.
        if (loopThread.joinable()) {
            loopThread.join();
        }
        BusHandle bus = openSessionBus();
        if (!bus) {
            return false;
        }
        // Observers that outlived a dropped connection get their matches back on the new one.
        std::vector<std::string> names;
        for (const auto& [id, observer] : observers) {
            names.push_back(observer->name);
        }
        // These re-add commands are queued ahead of any command pushed after this call, and the
        // loop consumes the deque in order.
        for (const std::string& name : names) {
            commands.push_back([this, name](sd_bus* loopBus) {
                if (loopBus != nullptr) {
                    addMatch(loopBus, name);
                }
            });
        }
        loopRunning = true;
        // The handle is released into runLoop, which closes the connection itself when the loop
        // ends.
        loopThread =
            std::thread([this, owned = std::move(bus)]() mutable { runLoop(owned.release()); });
        return true;
    }

    bool addMatch(sd_bus* bus, const std::string& name) {
        // A second observer of a name reuses the existing match, so there is only ever one rule
        // per name.
        if (slots.count(name) != 0) {
            return true;
        }
        auto match = std::make_unique<Match>(Match{this, name, nullptr});
        // The Match's heap address is the callback's userdata, which stays valid while the
        // unique_ptr lives in `slots`. On failure no slot exists, and the Match is freed on
        // return.
        if (sdBus().addMatch(bus, &match->slot, matchRule(name).c_str(), &Impl::onSignal,
                             match.get()) < 0) {
            return false;
        }
        slots[name] = std::move(match);
        return true;
    }

    // Runs on the loop thread. Only the observer map needs `mutex`; `slots` belongs to the loop
    // thread, so it is changed after the lock is dropped.
    void releaseMatchIfUnused(const std::string& name) {
        {
            std::lock_guard lock(mutex);
            for (const auto& [id, observer] : observers) {
                if (observer->name == name) {
                    return;
                }
            }
        }
        if (auto found = slots.find(name); found != slots.end()) {
            sdBus().slotUnref(found->second->slot);
            slots.erase(found);
        }
    }

    // Commands are swapped out under the lock and run without it, since a command such as
    // releaseMatchIfUnused takes `mutex` itself. After a stop, pending commands see a null bus and
    // the result is false.
    bool runPendingCommands(sd_bus* bus) {
        std::deque<Command> pending;
        {
            std::lock_guard lock(mutex);
            pending.swap(commands);
            if (stopRequested) {
                bus = nullptr;
            }
        }
        for (Command& command : pending) {
            command(bus);
        }
        std::lock_guard lock(mutex);
        return !stopRequested;
    }

    void runLoop(sd_bus* bus) {
        while (runPendingCommands(bus)) {
            // A positive result means a message was handled and more may be waiting, so the loop
            // processes again before sleeping; zero means nothing is ready.
            const int processed = sdBus().process(bus, nullptr);
            if (processed < 0) {
                break;
            }
            if (processed > 0) {
                continue;
            }
            if (!waitForBusOrWake(bus)) {
                break;
            }
        }
        // Matches are unref'd before the connection closes. Leaving `slots` empty lets a later
        // loop on a new connection add its matches afresh.
        for (auto& [name, match] : slots) {
            sdBus().slotUnref(match->slot);
        }
        slots.clear();
        sdBus().flushCloseUnref(bus);
        // Callers still waiting for a command learn that it failed.
        std::deque<Command> leftover;
        {
            std::lock_guard lock(mutex);
            loopRunning = false;
            leftover.swap(commands);
        }
        // Each leftover command runs with a null bus, so an addObserver waiting on its future gets
        // false instead of blocking forever.
        for (Command& command : leftover) {
            command(nullptr);
        }
    }

    bool waitForBusOrWake(sd_bus* bus) const {
        const int events = sdBus().getEvents(bus);
        if (events < 0) {
            return false;
        }
        // sd_bus_get_timeout gives an absolute CLOCK_MONOTONIC deadline in microseconds, or
        // UINT64_MAX for none, which becomes poll's -1 (wait without limit).
        std::uint64_t timeoutMicroseconds = UINT64_MAX;
        if (sdBus().getTimeout(bus, &timeoutMicroseconds) < 0) {
            timeoutMicroseconds = UINT64_MAX;
        }
        int timeoutMilliseconds = -1;
        if (timeoutMicroseconds != UINT64_MAX) {
            struct timespec now {};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const std::uint64_t nowMicroseconds =
                static_cast<std::uint64_t>(now.tv_sec) * 1000000U +
                static_cast<std::uint64_t>(now.tv_nsec) / 1000U;
            const std::uint64_t remaining =
                timeoutMicroseconds > nowMicroseconds ? timeoutMicroseconds - nowMicroseconds : 0;
            // Rounded up so poll does not wake just before the deadline. Example: a deadline of
            // 5,000,500 µs at now 5,000,000 µs leaves 500 µs, giving (500 + 999) / 1000 = 1 ms; a
            // deadline already passed gives 0, a poll that returns at once.
            timeoutMilliseconds =
                static_cast<int>(std::min<std::uint64_t>((remaining + 999) / 1000, INT_MAX));
        }
        pollfd descriptors[2] = {{sdBus().getFd(bus), static_cast<short>(events), 0},
                                 {wakeFD, POLLIN, 0}};
        const int result = poll(descriptors, 2, timeoutMilliseconds);
        // An interrupted poll counts as a normal wake; the loop simply runs commands and processes
        // again.
        if (result < 0 && errno != EINTR) {
            return false;
        }
        // Reading resets the eventfd counter to zero, so the next poll blocks instead of returning
        // at once.
        if ((descriptors[1].revents & POLLIN) != 0) {
            std::uint64_t drained = 0;
            [[maybe_unused]] const ssize_t bytes = read(wakeFD, &drained, sizeof drained);
        }
        return true;
    }

    // Returns false both for another user and for a sender whose credentials cannot be queried.
    // The creds object is released before the comparison.
    static bool senderIsSameUser(sd_bus_message* message) {
        sd_bus_creds* creds = nullptr;
        if (sdBus().querySenderCreds(message, SD_BUS_CREDS_EUID, &creds) < 0) {
            return false;
        }
        uid_t euid = 0;
        const bool known = sdBus().credsGetEuid(creds, &euid) >= 0;
        sdBus().credsUnref(creds);
        return known && euid == geteuid();
    }

    static int onSignal(sd_bus_message* message, void* userdata, sd_bus_error* /*error*/) {
        const auto* match = static_cast<const Match*>(userdata);
        Impl* self = match->center;
        const char* name = nullptr;
        const char* userInfo = nullptr;
        // arg0 in the rule narrows delivery, but a rule without arg0 passes every name. One signal
        // also reaches each match whose rule it fits, so only the match for this very name goes
        // on.
        if (sdBus().messageRead(message, "ss", &name, &userInfo) < 0 || name == nullptr ||
            match->name != name) {
            return 0;
        }
        // Observers are copied out under the lock so dispatching happens without it; the
        // shared_ptrs keep each Observer alive even if it is removed meanwhile.
        std::vector<std::shared_ptr<Observer>> receivers;
        {
            std::lock_guard lock(self->mutex);
            for (const auto& [id, observer] : self->observers) {
                if (observer->name == name) {
                    receivers.push_back(observer);
                }
            }
        }
        if (receivers.empty()) {
            return 0;
        }
        // Credentials are queried at most once per signal, and only if some receiver asks for the
        // same-user check.
        std::optional<bool> sameUser;
        const PelmDistributedNotification notification{name, parseUserInfo(userInfo)};
        for (const std::shared_ptr<Observer>& observer : receivers) {
            if (observer->options.onlyFromSameUser) {
                if (!sameUser) {
                    sameUser = senderIsSameUser(message);
                }
                if (!*sameUser) {
                    continue;
                }
            }
            observer->dispatcher->dispatch(
                [alive = observer->alive, handler = observer->handler, notification] {
                    if (alive->load()) {
                        handler(notification);
                    }
                });
        }
        return 0;
    }
};

PelmDistributedNotificationCenter::PelmDistributedNotificationCenter()
    : impl_(std::make_unique<Impl>()) {}

PelmDistributedNotificationCenter::~PelmDistributedNotificationCenter() = default;

// Function-local static: created on the first call, and destroyed at program exit, which stops its
// loop thread then.
PelmDistributedNotificationCenter& PelmDistributedNotificationCenter::defaultCenter() {
    static PelmDistributedNotificationCenter center;
    return center;
}

bool PelmDistributedNotificationCenter::post(const std::string& name,
                                             const std::optional<nlohmann::json>& userInfo) {
    std::string encoded;
    if (userInfo) {
        // Compact output (indent -1). Invalid UTF-8 in strings is replaced rather than thrown on.
        // Without userInfo the empty string is sent, which observers read as absent.
        encoded = userInfo->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return impl_->post(name, encoded);
}

std::optional<PelmDistributedNotificationCenter::ObserverToken>
PelmDistributedNotificationCenter::addObserver(const std::string& name,
                                               std::shared_ptr<PelmMainThreadDispatcher> dispatcher,
                                               Handler handler, ObserveOptions options) {
    // A missing dispatcher or an empty handler is refused the same way as a missing bus.
    if (!dispatcher || !handler) {
        return std::nullopt;
    }
    auto observer = std::make_shared<Impl::Observer>();
    observer->name = name;
    observer->dispatcher = std::move(dispatcher);
    observer->handler = std::move(handler);
    observer->options = options;

    auto matched = std::make_shared<std::promise<bool>>();
    std::future<bool> installed = matched->get_future();
    ObserverToken token;
    {
        std::lock_guard lock(impl_->mutex);
        // Refused once the center is being destroyed, or when no loop can be started.
        if (impl_->stopRequested || !impl_->ensureLoopRunning()) {
            return std::nullopt;
        }
        // Registered before the match exists, so that a release of the same name queued
        // earlier cannot take the match away again.
        token.id = impl_->nextObserverID++;
        impl_->observers[token.id] = observer;
        impl_->commands.push_back([this, name, matched](sd_bus* bus) {
            matched->set_value(bus != nullptr && impl_->addMatch(bus, name));
        });
    }
    // Woken after the lock is released. get() then blocks until the loop thread has run the
    // command, so the match is on the bus before this returns.
    impl_->wake();
    if (!installed.get()) {
        // A failed match would leave the observer registered; removing it also queues a release of
        // the name while the loop still runs.
        removeObserver(token);
        return std::nullopt;
    }
    return token;
}

void PelmDistributedNotificationCenter::removeObserver(const ObserverToken& token) {
    std::lock_guard lock(impl_->mutex);
    auto found = impl_->observers.find(token.id);
    if (found == impl_->observers.end()) {
        return;
    }
    found->second->alive->store(false);
    const std::string name = found->second->name;
    impl_->observers.erase(found);
    // A stopped loop has already dropped every match with its connection, so nothing is queued.
    // When queued, the release removes the match only if no other observer of this name remains.
    if (impl_->loopRunning) {
        impl_->commands.push_back([this, name](sd_bus* bus) {
            if (bus != nullptr) {
                impl_->releaseMatchIfUnused(name);
            }
        });
        impl_->wake();
    }
}

}  // namespace pelm

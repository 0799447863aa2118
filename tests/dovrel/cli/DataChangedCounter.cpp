/*
 * Counts the Posted signals on a private bus whose first string argument is Dovrel's data-changed
 * name, and records which other unique connections joined and left the bus. The constructor opens
 * a client connection and registers two matches, passing `this` to the static callbacks. Those
 * callbacks run only inside drain, through sd_bus_process. take makes a round trip to the daemon,
 * drains, and waits for every connection that joined to leave again. It then returns the count and
 * resets all bookkeeping.
 */
#include "tests/dovrel/cli/DataChangedCounter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

namespace dovrel_cli_test {
namespace {

constexpr const char* kDataChangedName = "com.fennimor.suite.datachanged.dovrel";

}  // namespace

DataChangedCounter::DataChangedCounter(const std::string& address) {
    if (sd_bus_new(&bus_) < 0 || sd_bus_set_address(bus_, address.c_str()) < 0 ||
        sd_bus_set_bus_client(bus_, 1) < 0 || sd_bus_start(bus_) < 0) {
        // The constructor is throwing, so the destructor will not run; the connection has to be
        // released here.
        sd_bus_flush_close_unref(bus_);
        throw std::runtime_error("cannot connect to the private bus at " + address);
    }
    const char* uniqueName = nullptr;
    sd_bus_get_unique_name(bus_, &uniqueName);
    // Kept so that onNameOwnerChanged can skip this counter's own connection; it is empty when no
    // name was returned.
    ownName_ = uniqueName != nullptr ? uniqueName : "";
    // `this` is the userdata for both callbacks, so the object must stay where it is; copying is
    // deleted for that reason.
    if (sd_bus_add_match(bus_, nullptr,
                         "type='signal',interface='com.fennimor.DistributedNotification',"
                         "member='Posted'",
                         &DataChangedCounter::onPosted, this) < 0 ||
        sd_bus_add_match(bus_, nullptr,
                         "type='signal',sender='org.freedesktop.DBus',"
                         "interface='org.freedesktop.DBus',member='NameOwnerChanged'",
                         &DataChangedCounter::onNameOwnerChanged, this) < 0) {
        sd_bus_flush_close_unref(bus_);
        throw std::runtime_error("cannot observe the private bus");
    }
}

DataChangedCounter::~DataChangedCounter() {
    sd_bus_flush_close_unref(bus_);
}

// Any other Posted name, or a first argument that is not a string, is ignored. Returning 0 lets
// other handlers see the message.
int DataChangedCounter::onPosted(sd_bus_message* message, void* self, sd_bus_error* /*error*/) {
    const char* name = nullptr;
    if (sd_bus_message_read_basic(message, 's', &name) >= 0 && name != nullptr &&
        std::strcmp(name, kDataChangedName) == 0) {
        ++static_cast<DataChangedCounter*>(self)->count_;
    }
    return 0;
}

int DataChangedCounter::onNameOwnerChanged(sd_bus_message* message, void* self,
                                           sd_bus_error* /*error*/) {
    auto* counter = static_cast<DataChangedCounter*>(self);
    const char* name = nullptr;
    const char* oldOwner = nullptr;
    const char* newOwner = nullptr;
    // Only unique names (starting with ':') are tracked. Well-known names taken by a child, and
    // this counter's own name, are skipped.
    if (sd_bus_message_read(message, "sss", &name, &oldOwner, &newOwner) < 0 || name == nullptr ||
        name[0] != ':' || counter->ownName_ == name) {
        return 0;
    }
    // A non-empty new owner means the name appeared. For example ":1.7" with new owner ":1.7" is
    // joined, and later ":1.7" with an empty new owner is left.
    if (newOwner != nullptr && newOwner[0] != '\0') {
        counter->joined_.insert(name);
    } else {
        counter->left_.insert(name);
    }
    return 0;
}

void DataChangedCounter::drain() {
    // sd_bus_process returns a positive value while it dispatched something, so this loops until
    // the queue is empty.
    while (sd_bus_process(bus_, nullptr) > 0) {
    }
}

int DataChangedCounter::take() {
    // A round trip through the daemon, so that what a finished child left in the daemon's queue has
    // been routed before the bookkeeping below is read.
    sd_bus_message* reply = nullptr;
    sd_bus_call_method(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                       "org.freedesktop.DBus", "GetId", nullptr, &reply, "");
    sd_bus_message_unref(reply);
    drain();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // True when each joined name is also in left_. A name seen leaving without having been seen
    // joining does not hold the wait up.
    const auto everyoneLeft = [this] {
        for (const std::string& name : joined_) {
            if (left_.count(name) == 0) {
                return false;
            }
        }
        return true;
    };
    while (!everyoneLeft() && std::chrono::steady_clock::now() < deadline) {
        // The timeout is 100000 microseconds, so the wait re-checks about ten times a second until
        // the 20-second deadline.
        sd_bus_wait(bus_, 100000);
        drain();
    }
    // A non-fatal check: on timeout the test is marked failed, but the count is still returned.
    EXPECT_TRUE(everyoneLeft()) << "a connection to the private bus never went away";
    const int count = count_;
    // Everything is reset, so the next take counts only what arrives after this call.
    count_ = 0;
    joined_.clear();
    left_.clear();
    return count;
}

}  // namespace dovrel_cli_test

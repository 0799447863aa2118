#pragma once

#include <systemd/sd-bus.h>

#include <set>
#include <string>

namespace dovrel_cli_test {

// Counts the data-changed signals for Dovrel that programs post on the session bus at `address`.
class DataChangedCounter {
  public:
    explicit DataChangedCounter(const std::string& address);
    DataChangedCounter(const DataChangedCounter&) = delete;
    DataChangedCounter& operator=(const DataChangedCounter&) = delete;
    ~DataChangedCounter();

    // The signals received since the last call. Before counting it waits until every connection
    // that joined the bus meanwhile has left again, so all that a finished child sent has been
    // delivered.
    int take();

  private:
    static int onPosted(sd_bus_message* message, void* self, sd_bus_error* error);
    static int onNameOwnerChanged(sd_bus_message* message, void* self, sd_bus_error* error);
    void drain();

    sd_bus* bus_ = nullptr;
    std::string ownName_;
    int count_ = 0;
    std::set<std::string> joined_;
    std::set<std::string> left_;
};

}  // namespace dovrel_cli_test

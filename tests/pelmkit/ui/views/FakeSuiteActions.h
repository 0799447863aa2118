#pragma once

#include "pelmkit/ui/views/PelmSuiteActions.h"

#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace test_support {

// Siblings that are reachable or installed by the test's word, with every command recorded.
class FakeSuiteActions : public pelm::PelmSuiteActions {
  public:
    struct Sent {
        pelm::PelmSuiteCommandKind kind;
        pelm::PelmSuiteApp source;
        pelm::PelmSuiteApp target;
        bool bringToFront;
    };

    bool isReachable(pelm::PelmSuiteApp app) override {
        return reachable.contains(app) || installed.contains(app);
    }
    bool isInstalled(pelm::PelmSuiteApp app) override { return installed.contains(app); }
    pelm::PelmSuiteCommandResult execute(pelm::PelmSuiteCommandKind kind, pelm::PelmSuiteApp source,
                                         pelm::PelmSuiteApp target) override {
        const std::lock_guard lock(mutex);
        executed.push_back({kind, source, target, false});
        return result;
    }
    bool send(pelm::PelmSuiteCommandKind kind, pelm::PelmSuiteApp source, pelm::PelmSuiteApp target,
              bool bringToFront) override {
        sent.push_back({kind, source, target, bringToFront});
        return sendSucceeds;
    }
    bool launch(pelm::PelmSuiteApp app) override {
        launched.push_back(app);
        return true;
    }

    std::set<pelm::PelmSuiteApp> reachable;
    std::set<pelm::PelmSuiteApp> installed;
    pelm::PelmSuiteCommandResult result;
    bool sendSucceeds = true;
    std::mutex mutex;
    std::vector<Sent> executed;
    std::vector<Sent> sent;
    std::vector<pelm::PelmSuiteApp> launched;
};

}  // namespace test_support

#pragma once

#include "pelmkit/core/system/PelmUserDefaults.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace pelm {

// Remembers which permission prompts an application has already shown, so that each is shown
// once. Kept in the user defaults under one key as a JSON object text from prompt key to the
// time it was recorded (seconds since 1970); a value of any other shape reads as nothing
// recorded and the next write replaces it. Safe from any thread.
class PelmPermissionPromptLedger {
  public:
    using Clock = std::chrono::system_clock;

    // Reads and writes nothing yet. An empty pointer means the process-wide user defaults; an
    // empty domain means the application's own.
    PelmPermissionPromptLedger(std::string storageKey,
                               std::shared_ptr<PelmUserDefaults> defaults = nullptr,
                               std::string domain = {});
    PelmPermissionPromptLedger(const PelmPermissionPromptLedger&) = delete;
    PelmPermissionPromptLedger& operator=(const PelmPermissionPromptLedger&) = delete;

    bool hasPrompted(const std::string& promptKey) const;
    // Records the key with the time, replacing an earlier time.
    void markPrompted(const std::string& promptKey, Clock::time_point at = Clock::now());
    // True, and records the key, only for the first caller; check and record are one step.
    bool claimOneTimePrompt(const std::string& promptKey, Clock::time_point at = Clock::now());
    void reset(const std::string& promptKey);
    // Removes the whole stored value.
    void resetAll();

  private:
    using Records = std::map<std::string, double>;
    Records readLocked() const;
    void writeLocked(const Records& records);

    std::shared_ptr<PelmUserDefaults> defaults_;
    std::string domain_;
    std::string storageKey_;
    mutable std::mutex lock_;
};

}  // namespace pelm

#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace dovrel {

// Every failure on the road to the user defaults: the `defaults` and `killall` commands, and the
// checks made before either runs. Callers catch it, look at `errorCase()`, and treat
// `containerPermissionDenied` apart (it means Full Disk Access is missing, not that something
// broke).
class DefaultsExecutorError : public std::exception {
  public:
    enum class Case {
        invalidIdentifier,
        disallowedProcess,
        invalidValue,
        containerPermissionDenied,
        commandFailed,
    };

    // The rejected domain or key, exactly as it was passed in.
    static DefaultsExecutorError invalidIdentifier(std::string identifier);
    static DefaultsExecutorError disallowedProcess(std::string processName);
    static DefaultsExecutorError invalidValue(std::string message);
    static DefaultsExecutorError containerPermissionDenied(std::string domain, std::string key);
    // `stderrText` is kept as the command wrote it; only the description trims it.
    static DefaultsExecutorError commandFailed(std::string command, std::int32_t exitCode,
                                               std::string stderrText);
    // A `commandFailed` that has no exit status to tell, since the command gave no answer (it
    // ran out of time, or never ran): the description says what went wrong instead of "(-1)".
    // Its exitCode() is -1.
    static DefaultsExecutorError commandFailedWithoutExitCode(std::string command,
                                                              std::string stderrText);

    Case errorCase() const { return case_; }

    // Payloads; each accessor belongs to the cases named beside it and is empty for the others.
    const std::string& identifier() const { return first_; }   // invalidIdentifier
    const std::string& processName() const { return first_; }  // disallowedProcess
    const std::string& message() const { return first_; }      // invalidValue
    const std::string& domain() const { return first_; }       // containerPermissionDenied
    const std::string& key() const { return second_; }         // containerPermissionDenied
    const std::string& command() const { return first_; }      // commandFailed
    const std::string& stderrText() const { return second_; }  // commandFailed
    std::int32_t exitCode() const { return exitCode_; }        // commandFailed
    bool hasExitCode() const { return hasExitCode_; }          // commandFailed

    // English or Turkish (or a language pack's text) chosen when asked; `commandFailed` is
    // English only, because it quotes a command line and the command's own output.
    std::string errorDescription(std::optional<pelm::PelmLanguage> language = std::nullopt) const;
    const char* what() const noexcept override;

    friend bool operator==(const DefaultsExecutorError& lhs, const DefaultsExecutorError& rhs) {
        return lhs.case_ == rhs.case_ && lhs.first_ == rhs.first_ && lhs.second_ == rhs.second_ &&
               lhs.exitCode_ == rhs.exitCode_ && lhs.hasExitCode_ == rhs.hasExitCode_;
    }

  private:
    DefaultsExecutorError(Case errorCase, std::string first, std::string second,
                          std::int32_t exitCode, bool hasExitCode = true)
        : case_(errorCase),
          first_(std::move(first)),
          second_(std::move(second)),
          exitCode_(exitCode),
          hasExitCode_(hasExitCode) {}

    Case case_;
    std::string first_;
    std::string second_;
    std::int32_t exitCode_ = 0;
    bool hasExitCode_ = true;
    mutable std::string whatText_;
};

}  // namespace dovrel

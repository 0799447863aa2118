#pragma once

#include "pelmkit/core/version/PelmAppVersion.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelm {

// Ordered: debug < info < warn < error.
enum class PelmLogLevel { debug, info, warn, error };

std::string_view toRawValue(PelmLogLevel level);
std::optional<PelmLogLevel> logLevelFromRawValue(std::string_view text);
// The raw value in upper case: DEBUG, INFO, WARN, ERROR.
std::string_view label(PelmLogLevel level);
const std::array<PelmLogLevel, 4>& allLogLevels();

// One line of the log file.
struct PelmLogEntry {
    std::string id;         // upper-case random UUID
    std::string timestamp;  // UTC, milliseconds: 2024-05-01T09:30:00.125Z
    PelmLogLevel level = PelmLogLevel::info;
    std::string category;  // caller's short lower-case word, never redacted
    std::string message;   // already redacted
    std::string version;
    std::string build;

    // Compact JSON, keys sorted (build, category, id, level, message, timestamp, version), "/"
    // written as "\/"; no line feed.
    std::string jsonLine() const;
    // Absent unless the line is one JSON object with all seven members as texts and a known level.
    static std::optional<PelmLogEntry> fromJSONLine(std::string_view line);

    friend bool operator==(const PelmLogEntry&, const PelmLogEntry&) = default;
};

// The diagnostic log of one application: JSON lines in
// "<Application Support>/Fennimor/<appName>/logs/<slug>.log", rotated by size, every entry
// mirrored to the system log. Safe from any thread; the log never fails its caller.
class PelmAppLogger {
  public:
    using VersionProvider = std::function<PelmAppVersion()>;
    // Receives every entry for the system log: level, subsystem ("com.fennimor.<slug>"),
    // category and the redacted message.
    using SystemLogSink =
        std::function<void(PelmLogLevel level, const std::string& subsystem,
                           const std::string& category, const std::string& message)>;
    // Shows `target` in the file viewer; `selectItem` says the target is a file to select
    // rather than a folder to open.
    using RevealHandler = std::function<void(const std::filesystem::path& target, bool selectItem)>;

    static constexpr std::uint64_t sharedMaxFileBytes = 2097152;
    static constexpr int sharedMaxRotatedFiles = 5;

    // The process's logger for `appName` (case-sensitive); created on first use with the shared
    // limits. A version provider passed after creation is ignored; none means the running
    // program's bundle with the fallbacks "1.0.0" and "100".
    static std::shared_ptr<PelmAppLogger> shared(const std::string& appName,
                                                 VersionProvider versionProvider = {});

    // Touches no file. The size is raised to at least 4096 bytes and the rotation count to at
    // least 1. An empty sink means syslog(3); an empty reveal handler means xdg-open.
    PelmAppLogger(std::string appName, std::optional<std::filesystem::path> directory,
                  std::uint64_t maxFileBytes, int maxRotatedFiles, VersionProvider versionProvider,
                  SystemLogSink systemLog = {}, RevealHandler reveal = {});
    PelmAppLogger(const PelmAppLogger&) = delete;
    PelmAppLogger& operator=(const PelmAppLogger&) = delete;

    const std::string& appName() const { return appName_; }
    const std::filesystem::path& logDirectoryURL() const { return logDirectory_; }
    const std::filesystem::path& currentLogFileURL() const { return currentLogFile_; }
    std::uint64_t maxFileBytes() const { return maxFileBytes_; }
    int maxRotatedFiles() const { return maxRotatedFiles_; }
    const std::string& systemLogSubsystem() const { return subsystem_; }
    // Rotated file `index`, 1 being the newest: the current file's path plus ".<index>".
    std::filesystem::path rotatedLogFileURL(int index) const;

    void log(PelmLogLevel level, std::string_view category, std::string_view message) noexcept;
    void debug(std::string_view message, std::string_view category) noexcept;
    void info(std::string_view message, std::string_view category) noexcept;
    void warn(std::string_view message, std::string_view category) noexcept;
    void error(std::string_view message, std::string_view category) noexcept;

    // Masks bearer tokens, API keys and password-like values.
    static std::string redactSecrets(std::string_view text);

    // Newest first, from the current file only; lines that do not decode are skipped.
    std::vector<PelmLogEntry> recentEntries(int limit, PelmLogLevel minimumLevel) const;
    // Oldest first, one "[timestamp] [LEVEL] [v<version>#<build>] [category] message" per line.
    std::string exportPlainText(int limit, PelmLogLevel minimumLevel) const;
    void clear();
    void revealInFinder() const;

  private:
    void writeLocked(const PelmLogEntry& entry);
    void rotateIfNeededLocked();
    void reportWriteFailure(const std::string& description) const;

    std::string appName_;
    std::filesystem::path logDirectory_;
    std::filesystem::path currentLogFile_;
    std::uint64_t maxFileBytes_;
    int maxRotatedFiles_;
    std::string subsystem_;
    VersionProvider versionProvider_;
    SystemLogSink systemLog_;
    RevealHandler reveal_;
    mutable std::mutex lock_;
};

}  // namespace pelm

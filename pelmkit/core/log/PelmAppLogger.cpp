/*
 * Writes one application's diagnostic log as one JSON object per line, rotates the file by size,
 * and reads recent entries back. Each entry from log() is sanitized and redacted, handed to the
 * system log sink, then written under the logger's mutex: the directory is ensured, the file
 * rotated if full, and the line appended or, for a new file, written aside and renamed in.
 * recentEntries() walks the current file backwards, and exportPlainText() turns that into readable
 * lines, oldest first. shared() hands out one logger per application name from a process-wide
 * registry, so every caller using that name shares one file and one mutex.
 */
#include "pelmkit/core/log/PelmAppLogger.h"

#include "pelmkit/core/files/PelmApplicationSupport.h"
#include "pelmkit/core/files/PelmAtomicFile.h"
#include "pelmkit/core/files/PelmFileContents.h"
#include "pelmkit/core/process/PelmProcessRunner.h"
#include "pelmkit/core/text/PelmOutsideJSON.h"
#include "pelmkit/core/text/PelmRawValueTable.h"
#include "pelmkit/core/text/PelmTerminalText.h"
#include "pelmkit/core/text/PelmUUID.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <nlohmann/json.hpp>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <system_error>

namespace pelm {
namespace {

// The raw level words written into and parsed from the "level" member; kept in the enum's order,
// as are the labels below.
constexpr std::array<std::string_view, 4> kLevelNames{"debug", "info", "warn", "error"};
constexpr std::array<std::string_view, 4> kLevelLabels{"DEBUG", "INFO", "WARN", "ERROR"};

// ---- entry encoding ----

void appendUnicodeEscape(std::string& out, std::uint32_t codePoint) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out.push_back(kHex[(codePoint >> static_cast<unsigned>(shift)) & 0x0FU]);
    }
}

// Escapes as the platform's JSON encoder does by default, "/" included, so lines read the same
// as those written by the macOS build. DEL, C1 controls and the bidirectional controls are
// escaped as well (they decode to the same text), so that a message quoting an outside text
// cannot steer the terminal of whoever reads the file.
void appendJSONString(std::string& out, std::string_view text) {
    out.push_back('"');
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        // A byte at or above 0x80 is part of a multi-byte UTF-8 sequence; only a code point judged
        // steering is escaped and skipped whole, and every other such byte falls through to the
        // default branch and is copied unchanged.
        if (static_cast<unsigned char>(c) >= 0x80) {
            // JSON may carry these as they are; a person reading the file must not get them so.
            const auto [codePoint, length] = terminal::codePointAt(text, at);
            if (length > 0 && terminal::isInvisibleSteering(codePoint)) {
                appendUnicodeEscape(out, codePoint);
                // The loop's own ++at adds the last byte, so a three-byte character starting at
                // index 10 moves at to 12 here and to 13 for the next pass.
                at += length - 1;
                continue;
            }
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '/':
                out += "\\/";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    appendUnicodeEscape(out, static_cast<unsigned char>(c));
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
}

void appendMember(std::string& out, std::string_view name, std::string_view value) {
    // A size of 1 means only the opening brace is there, so the first member gets no leading
    // comma.
    if (out.size() > 1) {
        out.push_back(',');
    }
    appendJSONString(out, name);
    out.push_back(':');
    appendJSONString(out, value);
}

std::string timestampNow() {
    const auto now = std::chrono::system_clock::now();
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // Before the epoch, the division and remainder truncate toward zero: -1500 ms gives seconds -1
    // and millis -500, which the fix below turns into seconds -2 and millis 500, so the fraction
    // is never negative.
    auto seconds = static_cast<std::time_t>(milliseconds / 1000);
    int millis = static_cast<int>(milliseconds % 1000);
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
}

std::string slugOf(const std::string& appName) {
    // E.g. "My App" becomes "my-app"; only spaces are replaced, and the slug names both the log
    // file and the system log subsystem.
    std::string slug = unicode::lowercased(appName);
    std::replace(slug.begin(), slug.end(), ' ', '-');
    return slug;
}

// ---- redaction ----

struct RedactionRule {
    // An ICU regex source and its ICU replacement text, where $1 puts back the first group, so the
    // key name or "Bearer " prefix stays and only the value is masked.
    const char* pattern;
    const char* replacement;
};

// The bearer rule comes first so that a token written in the full base64 or base64url
// alphabet ("+", "/", "~", "=" padding) is masked whole; the narrower rule after it would stop
// at the first such character and leave the rest of the token readable. The rules after the
// four classic ones catch values the classic assignment rule cannot see: quoted values, JSON
// members and Basic credentials.
constexpr std::array<RedactionRule, 9> kRedactionRules{{
    {R"re((?i)(bearer\s+)[A-Za-z0-9._~+/\-]{8,}=*)re", "$1[REDACTED]"},
    {R"re((?i)(bearer\s+)[A-Za-z0-9._\-]{8,})re", "$1[REDACTED]"},
    {R"re(\b(sk-[A-Za-z0-9_\-]{10,})\b)re", "[REDACTED_KEY]"},
    {R"re(\b(AIza[0-9A-Za-z\-_]{16,})\b)re", "[REDACTED_KEY]"},
    {R"re((?i)((?:api[_-]?key|token|secret|password)\s*[=:]\s*)[^\s,;\"']+)re", "$1[REDACTED]"},
    {R"re((?i)(authorization\s*[=:]\s*basic\s+)[A-Za-z0-9._~+/\-]+=*)re", "$1[REDACTED]"},
    {R"re((?i)((?:api[_-]?key|token|secret|password)\s*[=:]\s*)"(?:[^"\\]|\\.)*")re",
     "$1\"[REDACTED]\""},
    {R"re((?i)((?:api[_-]?key|token|secret|password)\s*[=:]\s*)'[^']*')re", "$1'[REDACTED]'"},
    {R"re((?i)("[A-Za-z0-9_\-]*(?:api[_-]?key|token|secret|password)"\s*:\s*)"(?:[^"\\]|\\.)*")re",
     "$1\"[REDACTED]\""},
}};

// Compiled once; a pattern that does not compile is left out.
const std::vector<std::unique_ptr<icu::RegexPattern>>& redactionPatterns() {
    // Built on first call; C++ runs a function-local static initializer once even when threads
    // arrive together, so the rules are compiled a single time.
    static const std::vector<std::unique_ptr<icu::RegexPattern>> patterns = [] {
        std::vector<std::unique_ptr<icu::RegexPattern>> compiled;
        for (const RedactionRule& rule : kRedactionRules) {
            UErrorCode status = U_ZERO_ERROR;
            UParseError parseError{};
            std::unique_ptr<icu::RegexPattern> pattern(icu::RegexPattern::compile(
                icu::UnicodeString::fromUTF8(rule.pattern), 0, parseError, status));
            // A null slot is kept rather than dropped, so index i still pairs pattern i with
            // kRedactionRules[i].replacement in redactSecrets.
            compiled.push_back(U_FAILURE(status) ? nullptr : std::move(pattern));
        }
        return compiled;
    }();
    return patterns;
}

// ---- files ----

std::string errnoText() {
    // Has to run right after the failing system call, since a later call may change errno.
    return std::error_code(errno, std::generic_category()).message();
}

bool endsWithLineFeed(int descriptor) {
    struct stat attributes {};
    // A failed stat, an empty file or a failed read of the last byte all count as ending in a line
    // feed, so no separator is added in those cases.
    if (::fstat(descriptor, &attributes) != 0 || attributes.st_size == 0) {
        return true;
    }
    char last = '\n';
    return ::pread(descriptor, &last, 1, attributes.st_size - 1) != 1 || last == '\n';
}

// Appends to an existing file; an empty result means success, else the failure.
std::string appendToFile(const std::filesystem::path& file, const std::string& line) {
    // Without O_CREAT only an existing file is opened; O_APPEND makes each write land at the
    // current end of the file.
    const int descriptor = ::open(file.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (descriptor < 0) {
        return errnoText();
    }
    // A line torn by a crash would otherwise swallow this entry into the same unreadable line.
    const std::string bytes = endsWithLineFeed(descriptor) ? line : "\n" + line;
    // errnoText runs before close, so the reported error is the write's and not anything close
    // might set.
    std::string failure = writeAllBytes(descriptor, bytes) ? "" : errnoText();
    ::close(descriptor);
    return failure;
}

// A new file appears whole or not at all: written aside, then renamed into place. Readable by
// all (exactly 0644, whatever the umask) and, like the appends after it, not flushed to the
// disk.
std::string writeNewFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code error;
    PelmAtomicFile::replace(file, bytes,
                            {.naming = PelmAtomicFile::TemporaryNaming::sixRandomCharacters,
                             .permissions = 0644,
                             .exactPermissions = true,
                             .flushToDisk = false},
                            error);
    return error ? error.message() : std::string();
}

void writeToSyslog(PelmLogLevel level, const std::string& subsystem, const std::string& category,
                   const std::string& message) {
    // Starts at LOG_ERR so a value outside the four cases still maps somewhere; warn and error
    // both go out as LOG_ERR.
    int priority = LOG_ERR;
    switch (level) {
        case PelmLogLevel::debug:
            priority = LOG_DEBUG;
            break;
        case PelmLogLevel::info:
            priority = LOG_INFO;
            break;
        case PelmLogLevel::warn:
        case PelmLogLevel::error:
            priority = LOG_ERR;
            break;
    }
    // The text goes through "%s" only: a message is data, never a format.
    syslog(LOG_USER | priority, "%s (runtime): [%s] %s", subsystem.c_str(), category.c_str(),
           message.c_str());
}

// Linux file managers cannot be asked through xdg-open to select a file, so the folder is
// opened either way. The shell only backgrounds xdg-open (the path is its argument, never
// parsed), so a file manager that stays open does not hold up the caller.
void openWithXdgOpen(const std::filesystem::path& target, bool selectItem) {
    // For a file its parent folder is opened; for a folder, the folder itself.
    const std::filesystem::path folder = selectItem ? target.parent_path() : target;
    try {
        // In the script "sh" fills $0 and the folder fills $1, so the path reaches xdg-open as one
        // quoted argument, and the trailing & lets the shell return at once.
        PelmProcessRunner::run("/bin/sh", {"-c", "xdg-open \"$1\" >/dev/null 2>&1 </dev/null &",
                                           "sh", folder.string()});
    } catch (const std::exception&) {
        // Nothing to show the user here; revealing is a convenience.
    }
}

// Maps each application name to its logger under its own mutex; nothing in this file removes an
// entry, so a logger handed out by shared() stays registered until exit.
struct LoggerRegistry {
    std::mutex lock;
    std::map<std::string, std::shared_ptr<PelmAppLogger>> loggers;
};

LoggerRegistry& loggerRegistry() {
    static LoggerRegistry registry;
    return registry;
}

}  // namespace

std::string_view toRawValue(PelmLogLevel level) {
    return rowOf(kLevelNames, level);
}

std::optional<PelmLogLevel> logLevelFromRawValue(std::string_view text) {
    return caseForRaw<PelmLogLevel>(kLevelNames, text);
}

std::string_view label(PelmLogLevel level) {
    return rowOf(kLevelLabels, level);
}

const std::array<PelmLogLevel, 4>& allLogLevels() {
    static constexpr std::array<PelmLogLevel, 4> levels = allCasesOf<PelmLogLevel, 4>();
    return levels;
}

// Members are appended by hand in alphabetical key order, which gives the sorted layout; the level
// goes out as its raw word, e.g. "warn".
std::string PelmLogEntry::jsonLine() const {
    std::string out = "{";
    appendMember(out, "build", build);
    appendMember(out, "category", category);
    appendMember(out, "id", id);
    appendMember(out, "level", toRawValue(level));
    appendMember(out, "message", message);
    appendMember(out, "timestamp", timestamp);
    appendMember(out, "version", version);
    out.push_back('}');
    return out;
}

std::optional<PelmLogEntry> PelmLogEntry::fromJSONLine(std::string_view line) {
    // Anything other than a JSON object yields no entry.
    const nlohmann::json json = parseOutsideJSON(line);
    if (!json.is_object()) {
        return std::nullopt;
    }
    // A member that is missing or of another JSON type, a numeric id for instance, counts as
    // absent, and any absent member rejects the whole line; extra members are ignored.
    const auto text = [&json](const char* name) -> std::optional<std::string> {
        const auto found = json.find(name);
        if (found == json.end() || !found->is_string()) {
            return std::nullopt;
        }
        return found->get<std::string>();
    };
    const auto id = text("id");
    const auto timestamp = text("timestamp");
    const auto levelText = text("level");
    const auto category = text("category");
    const auto message = text("message");
    const auto version = text("version");
    const auto build = text("build");
    if (!id || !timestamp || !levelText || !category || !message || !version || !build) {
        return std::nullopt;
    }
    // A level word that logLevelFromRawValue does not recognize also rejects the line.
    const std::optional<PelmLogLevel> level = logLevelFromRawValue(*levelText);
    if (!level) {
        return std::nullopt;
    }
    return PelmLogEntry{*id, *timestamp, *level, *category, *message, *version, *build};
}

std::shared_ptr<PelmAppLogger> PelmAppLogger::shared(const std::string& appName,
                                                     VersionProvider versionProvider) {
    LoggerRegistry& registry = loggerRegistry();
    const std::lock_guard guard(registry.lock);
    // An existing logger wins, so its limits and version provider stay as they were when it was
    // first made.
    if (const auto found = registry.loggers.find(appName); found != registry.loggers.end()) {
        return found->second;
    }
    // Filled in before construction, so a logger made here never has an empty provider.
    if (!versionProvider) {
        versionProvider = [] {
            return PelmAppVersion::current(PelmBundle::main(), "1.0.0", "100");
        };
    }
    auto logger =
        std::make_shared<PelmAppLogger>(appName, std::nullopt, sharedMaxFileBytes,
                                        sharedMaxRotatedFiles, std::move(versionProvider));
    registry.loggers.emplace(appName, logger);
    return logger;
}

// Members are initialized in declaration order, which matches their dependencies: logDirectory_
// uses appName_, and currentLogFile_ uses logDirectory_. With appName "My App" and no directory,
// the file is fennimorDirectory()/"My App"/logs/my-app.log and the subsystem ends in "my-app".
PelmAppLogger::PelmAppLogger(std::string appName, std::optional<std::filesystem::path> directory,
                             std::uint64_t maxFileBytes, int maxRotatedFiles,
                             VersionProvider versionProvider, SystemLogSink systemLog,
                             RevealHandler reveal)
    : appName_(std::move(appName)),
      logDirectory_(directory ? *directory : fennimorDirectory() / appName_ / "logs"),
      currentLogFile_(logDirectory_ / (slugOf(appName_) + ".log")),
      maxFileBytes_(std::max<std::uint64_t>(maxFileBytes, 4096)),
      maxRotatedFiles_(std::max(maxRotatedFiles, 1)),
      subsystem_("com.fennimor." + slugOf(appName_)),
      versionProvider_(std::move(versionProvider)),
      systemLog_(systemLog ? std::move(systemLog) : SystemLogSink(writeToSyslog)),
      reveal_(reveal ? std::move(reveal) : RevealHandler(openWithXdgOpen)) {}

std::filesystem::path PelmAppLogger::rotatedLogFileURL(int index) const {
    // E.g. with current file app.log, index 3 gives app.log.3; the suffix is appended and does not
    // replace the extension.
    std::filesystem::path path = currentLogFile_;
    // Appended piece by piece: GCC 12 at -O3 takes "." + std::string for an overlapping copy
    // (a false -Wrestrict).
    path += '.';
    path += std::to_string(index);
    return path;
}

void PelmAppLogger::log(PelmLogLevel level, std::string_view category,
                        std::string_view message) noexcept {
    try {
        // The provider is asked for every entry, so a version change shows up in later lines; an
        // empty provider, possible through the public constructor, falls back to "1.0.0" and
        // "100".
        const PelmAppVersion version =
            versionProvider_ ? versionProvider_() : PelmAppVersion{"1.0.0", "100"};
        // Every text is made valid UTF-8 first; only the message is redacted, and it is redacted
        // after sanitizing, so the patterns see the final text.
        PelmLogEntry entry{makeUUIDString(),
                           timestampNow(),
                           level,
                           unicode::sanitizedUTF8(category),
                           redactSecrets(unicode::sanitizedUTF8(message)),
                           unicode::sanitizedUTF8(version.shortVersion),
                           unicode::sanitizedUTF8(version.buildNumber)};
        // The sink is called before and outside lock_, so sink calls from different threads can
        // overlap and need not follow the order of the file's lines.
        systemLog_(level, subsystem_, entry.category, entry.message);
        // lock_ serializes rotation and writing within this logger, so two threads never rotate or
        // append at the same time.
        const std::lock_guard guard(lock_);
        writeLocked(entry);
    } catch (const std::exception& failure) {
        reportWriteFailure(failure.what());
    } catch (...) {
        reportWriteFailure("unknown error");
    }
}

void PelmAppLogger::debug(std::string_view message, std::string_view category) noexcept {
    log(PelmLogLevel::debug, category, message);
}

void PelmAppLogger::info(std::string_view message, std::string_view category) noexcept {
    log(PelmLogLevel::info, category, message);
}

void PelmAppLogger::warn(std::string_view message, std::string_view category) noexcept {
    log(PelmLogLevel::warn, category, message);
}

void PelmAppLogger::error(std::string_view message, std::string_view category) noexcept {
    log(PelmLogLevel::error, category, message);
}

void PelmAppLogger::writeLocked(const PelmLogEntry& entry) {
    std::error_code error;
    // Runs on every write; if it fails, the entry is dropped and the failure reported.
    createDirectoriesKeepingFennimorPrivate(logDirectory_, error);
    if (error) {
        reportWriteFailure(error.message());
        return;
    }
    // Rotation runs before the append, so the current file can exceed maxFileBytes_ by one line
    // before the next write rotates it.
    rotateIfNeededLocked();
    const std::string line = entry.jsonLine() + "\n";
    // A failed existence check reads as absent, so the line is then written as a new file.
    const bool exists = std::filesystem::exists(currentLogFile_, error);
    const std::string failure = exists ? appendToFile(currentLogFile_, line)
                                       : writeNewFileAtomically(currentLogFile_, line);
    if (!failure.empty()) {
        reportWriteFailure(failure);
    }
}

void PelmAppLogger::rotateIfNeededLocked() {
    std::error_code error;
    // A missing or unreadable file sets the error, and nothing is rotated.
    const std::uintmax_t size = std::filesystem::file_size(currentLogFile_, error);
    if (error || size < maxFileBytes_) {
        return;
    }
    // With 5 kept files: .5 is removed, .4 becomes .5 and so on down to .1 becoming .2, then the
    // current file becomes .1, so the next write starts a fresh file. Errors along the way are
    // ignored.
    std::filesystem::remove(rotatedLogFileURL(maxRotatedFiles_), error);
    for (int index = maxRotatedFiles_ - 1; index >= 1; --index) {
        if (std::filesystem::exists(rotatedLogFileURL(index), error)) {
            std::filesystem::rename(rotatedLogFileURL(index), rotatedLogFileURL(index + 1), error);
        }
    }
    std::filesystem::rename(currentLogFile_, rotatedLogFileURL(1), error);
}

void PelmAppLogger::reportWriteFailure(const std::string& description) const {
    // One fprintf, so concurrent failures do not interleave within a line.
    std::fprintf(stderr, "[PelmAppLogger:%s] write failed: %s\n", appName_.c_str(),
                 description.c_str());
}

std::string PelmAppLogger::redactSecrets(std::string_view text) {
    // ICU works on UTF-16 text, so the input is converted once and each rule runs on the output of
    // the rule before it.
    icu::UnicodeString current = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    const auto& patterns = redactionPatterns();
    // Rules run in array order, e.g. "Bearer abc/def+ghi==" becomes "Bearer [REDACTED]" at the
    // first rule, and the second rule then finds no match since "[" is outside its class. Also,
    // password="a b" escapes the plain assignment rule, whose value cannot start with a quote, and
    // the double-quoted rule turns it into password="[REDACTED]".
    for (std::size_t index = 0; index < patterns.size(); ++index) {
        if (!patterns[index]) {
            continue;
        }
        UErrorCode status = U_ZERO_ERROR;
        const std::unique_ptr<icu::RegexMatcher> matcher(patterns[index]->matcher(current, status));
        if (U_FAILURE(status)) {
            continue;
        }
        const icu::UnicodeString replaced = matcher->replaceAll(
            icu::UnicodeString::fromUTF8(kRedactionRules[index].replacement), status);
        // A failed replacement keeps the text from the previous rule rather than losing it.
        if (U_SUCCESS(status)) {
            current = replaced;
        }
    }
    std::string out;
    current.toUTF8String(out);
    return out;
}

std::vector<PelmLogEntry> PelmAppLogger::recentEntries(int limit, PelmLogLevel minimumLevel) const {
    std::vector<PelmLogEntry> entries;
    // A zero or negative limit returns at once without reading the file.
    if (limit <= 0) {
        return entries;
    }
    const std::lock_guard guard(lock_);
    std::error_code unreadable;
    // A missing or unreadable file gives an empty list, not an error.
    const std::optional<std::string> content = readFileContents(currentLogFile_, unreadable);
    if (!content || content->empty()) {
        return entries;
    }
    std::string_view rest(*content);
    // Walk back from the end. Each line is judged on its own, so a torn write or one bad byte
    // hides that line only, not the whole log.
    while (!rest.empty() && entries.size() < static_cast<std::size_t>(limit)) {
        // For "A\nB\n" the first pass finds the final line feed, yields the empty line after it
        // (skipped) and leaves "A\nB"; the next yields "B" and leaves "A"; the last finds no line
        // feed and yields "A" with nothing left.
        const std::size_t lineFeed = rest.rfind('\n', rest.size() - 1);
        const std::size_t start = lineFeed == std::string_view::npos ? 0 : lineFeed + 1;
        const std::string_view line = rest.substr(start);
        rest = rest.substr(0, lineFeed == std::string_view::npos ? 0 : lineFeed);
        if (line.empty() || !unicode::isValidUTF8(line)) {
            continue;
        }
        std::optional<PelmLogEntry> entry = PelmLogEntry::fromJSONLine(line);
        // Entries are filtered by level before they are counted, so limit counts kept entries, not
        // lines read.
        if (entry && entry->level >= minimumLevel) {
            entries.push_back(*std::move(entry));
        }
    }
    return entries;
}

std::string PelmAppLogger::exportPlainText(int limit, PelmLogLevel minimumLevel) const {
    std::vector<PelmLogEntry> entries = recentEntries(limit, minimumLevel);
    // recentEntries picks the newest limit entries, newest first; reversing keeps that same set
    // but lists it oldest first.
    std::reverse(entries.begin(), entries.end());
    std::string text;
    for (const PelmLogEntry& entry : entries) {
        if (!text.empty()) {
            text.push_back('\n');
        }
        text.append("[").append(entry.timestamp).append("] [").append(label(entry.level));
        text.append("] [v").append(entry.version).append("#").append(entry.build);
        // One entry, one line: a message quoting an outside text keeps its controls escaped.
        text.append("] [").append(entry.category).append("] ");
        text.append(terminal::escapedControls(entry.message));
    }
    return text;
}

void PelmAppLogger::clear() {
    const std::lock_guard guard(lock_);
    std::error_code error;
    std::filesystem::remove(currentLogFile_, error);
    // Removes every index rotation can produce, 1 to maxRotatedFiles_; failures, including files
    // that are not there, are ignored.
    for (int index = 1; index <= maxRotatedFiles_; ++index) {
        std::filesystem::remove(rotatedLogFileURL(index), error);
    }
}

void PelmAppLogger::revealInFinder() const {
    std::error_code error;
    // Done first so that, when nothing has been logged yet, the folder can still be shown.
    createDirectoriesKeepingFennimorPrivate(logDirectory_, error);
    if (std::filesystem::exists(currentLogFile_, error)) {
        reveal_(currentLogFile_, true);
    } else {
        reveal_(logDirectory_, false);
    }
}

}  // namespace pelm

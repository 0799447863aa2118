#include "dovrel/core/engine/TweakEngine.h"

#include "dovrel/core/engine/DefaultsCommandLine.h"
#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/engine/DefaultsFailureText.h"
#include "dovrel/core/engine/ScreenshotLocation.h"
#include "dovrel/core/engine/TweakBookkeepingError.h"
#include "dovrel/core/engine/TweakEngineStopped.h"
#include "dovrel/core/models/DefaultsTextProblem.h"
#include "dovrel/core/models/WarningSink.h"
#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

namespace dovrel {

namespace {

// Where the changes under way are kept, beside the store's documents.
constexpr std::string_view kJournalFolder = "changes-in-progress";
// How often a value still on its way from an ended process is looked for again.
constexpr auto kInterruptedWritePoll = std::chrono::milliseconds(50);

// Eight exports at once finish the whole catalog in a few rounds; more would only compete for
// process start-up without finishing sooner.
constexpr std::size_t kMaxConcurrentDomainReads = 8;
constexpr double kFloatRangeTolerance = 0.0001;

bool isGuided(const TweakDescriptor& descriptor) {
    return descriptor.safetyLevel == TweakSafetyLevel::guidedManual;
}

bool isProtectedContainer(const TweakDescriptor& descriptor) {
    return TweakDescriptor::sandboxedContainerDomains().contains(descriptor.domain);
}

constexpr const char* kNotReadMessage = "The current value could not be read.";

// In the interface language: the window shows it as the cause of the change that was not made.
std::string notChangedMessage() {
    return pelm::pelmText("The current value could not be read, so nothing was changed.",
                          "Geçerli değer okunamadı, bu yüzden hiçbir şey değiştirilmedi.");
}

// What a failed command said went wrong ("Timed out waiting for macOS defaults."), ending as a
// sentence does, so that another can follow it; nothing when it said nothing.
std::string causeOf(const DefaultsExecutorError& failure) {
    std::string cause = failure.errorCase() == DefaultsExecutorError::Case::commandFailed
                            ? pelm::unicode::trimmed(failure.stderrText())
                            : failure.errorDescription();
    if (!cause.empty() && cause.back() != '.' && cause.back() != '!' && cause.back() != '?') {
        cause += '.';
    }
    return cause;
}

// A change must know the value it replaces: that value becomes the baseline and the record's
// previous value, and a rollback later writes it back. When it cannot be read the change is not
// made, and the refusal tells why the read failed (a time-out, say) where that is known; the read
// gave no exit status, so none is shown. A protected container refuses the write as well, so it
// is reported as the missing permission that both need.
DefaultsExecutorError valueNotReadError(const TweakDescriptor& descriptor,
                                        const std::optional<DefaultsExecutorError>& failure) {
    if (isProtectedContainer(descriptor)) {
        return DefaultsExecutorError::containerPermissionDenied(descriptor.domain, descriptor.key);
    }
    const std::string cause = failure ? causeOf(*failure) : std::string();
    return DefaultsExecutorError::commandFailedWithoutExitCode(
        DefaultsCommandLine::commandText("read", descriptor.domain, descriptor.key,
                                         descriptor.useCurrentHost),
        cause.empty() ? notChangedMessage() : cause + " " + notChangedMessage());
}

TweakSkippedItem containerSkip(const TweakDescriptor& descriptor,
                               const DefaultsExecutorError& refusal) {
    return TweakSkippedItem{descriptor.id, descriptor.domain, refusal.errorDescription(), true};
}

TweakChangeRecord makeRecord(const std::string& tweakId, const TweakValue& previous,
                             const TweakValue& value, const std::string& source) {
    return TweakChangeRecord{
        Uuid::random(), tweakId, previous, value, std::chrono::system_clock::now(), source};
}

// What the type checks leave open for a text, in restores too: a stored profile, snapshot or
// baseline may hold a text that no `defaults` argument can carry, and the screenshot folder is
// created before it is written, so it must name a folder of ours.
void validateText(const std::string& text, const TweakDescriptor& descriptor) {
    if (const auto problem = defaultsTextProblem(text)) {
        throw DefaultsExecutorError::invalidValue(
            describeDefaultsTextProblem(*problem, descriptor.id));
    }
    if (ScreenshotLocation::isScreenshotFolderSetting(descriptor.domain, descriptor.key,
                                                      descriptor.useCurrentHost) &&
        !ScreenshotLocation::acceptedScreenshotFolder(text)) {
        throw DefaultsExecutorError::invalidValue(pelm::pelmText(
            "the folder for '" + descriptor.id +
                "' must be an absolute path, or begin with \"~/\", without \"..\": '" + text + "'.",
            "'" + descriptor.id +
                "' klasörü mutlak bir yol olmalı ya da \"~/\" ile başlamalı ve \"..\" "
                "içermemeli: '" +
                text + "'."));
    }
}

// The kind a value needs to be one of a choice's options, whatever the option list says.
bool hasOptionOfKind(const TweakValueType& type, TweakValue::Kind kind) {
    return std::any_of(type.options().begin(), type.options().end(),
                       [kind](const TweakOption& option) {
                           return !option.value.isUnset() && option.value.kind() == kind;
                       });
}

}  // namespace

class TweakEngine::ChangeScope {
  public:
    explicit ChangeScope(TweakEngine& engine) : engine_(engine) {
        std::lock_guard lock(engine_.runningMutex_);
        if (engine_.stopped_) {
            throw TweakEngineStopped();
        }
        ++engine_.runningChanges_;
    }
    ~ChangeScope() {
        {
            std::lock_guard lock(engine_.runningMutex_);
            --engine_.runningChanges_;
        }
        engine_.runningChanged_.notify_all();
    }
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

  private:
    TweakEngine& engine_;
};

// One entry of a batch's plan: the value to write and, once the batch holds its tweak, the value
// it replaces (none for a protected container whose value could not be read).
struct TweakEngine::PlannedChange {
    const TweakDescriptor* descriptor;
    TweakValue value;
    std::optional<TweakValue> previous;
};

// Working state of one batch, dropped at its end.
struct TweakEngine::BatchRun {
    std::string source;
    std::set<std::string> blockedDomains;  // containers that refused this batch
    std::vector<TweakChangeRecord> applied;
    std::vector<TweakSkippedItem> skipped;
};

// -------------------------------------------------------------------------------------------------
// Construction and look-up

TweakEngine::TweakEngine(std::vector<TweakDescriptor> catalog,
                         std::shared_ptr<const DefaultsExecuting> executor,
                         std::shared_ptr<TweakSnapshotStore> store, WarningHandler warn)
    : TweakEngine(std::make_shared<const std::vector<TweakDescriptor>>(std::move(catalog)),
                  std::move(executor), std::move(store), std::move(warn)) {}

TweakEngine::TweakEngine(std::shared_ptr<const std::vector<TweakDescriptor>> catalog,
                         std::shared_ptr<const DefaultsExecuting> executor,
                         std::shared_ptr<TweakSnapshotStore> store, WarningHandler warn)
    : catalog_(std::move(catalog)),
      executor_(std::move(executor)),
      store_(std::move(store)),
      warn_(warn ? std::move(warn) : standardErrorWarningSink("dovrel: ")) {
    if (!catalog_ || !executor_ || !store_) {
        throw std::invalid_argument("TweakEngine needs a catalog, an executor and a store");
    }
    for (const TweakDescriptor& descriptor : *catalog_) {
        if (!catalogByID_.emplace(descriptor.id, &descriptor).second) {
            // Two tweaks under one id would make every change, baseline and record ambiguous;
            // that is a broken build of the catalog, not something to run with.
            writeWarningToStandardError(
                "dovrel: ", "duplicate tweak id '" + descriptor.id + "' in the catalog");
            std::abort();
        }
    }
    originalBaseline_ = store_->loadOriginalBaseline();
    journal_ =
        std::make_unique<TweakChangeJournal>(store_->baseDirectory() / kJournalFolder, warn_);
}

const TweakDescriptor* TweakEngine::descriptor(std::string_view tweakId) const {
    const auto found = catalogByID_.find(tweakId);
    return found == catalogByID_.end() ? nullptr : found->second;
}

const TweakDescriptor& TweakEngine::requireDescriptor(const std::string& tweakId) const {
    const TweakDescriptor* known = descriptor(tweakId);
    if (known == nullptr) {
        throw TweakEngineError::unknownTweak(tweakId);
    }
    return *known;
}

// -------------------------------------------------------------------------------------------------
// Loading

std::vector<std::pair<std::string, DefaultsReadResult>> TweakEngine::readDomainGroups(
    const std::vector<const TweakDescriptor*>& descriptors) const {
    std::map<DomainReadKey, std::vector<const TweakDescriptor*>> grouped;
    for (const TweakDescriptor* descriptor : descriptors) {
        grouped[DomainReadKey{descriptor->domain, descriptor->useCurrentHost}].push_back(
            descriptor);
    }
    // A key asked twice in one export (two tweaks over one key) would break the executor's
    // contract; the second one goes into a group of its own.
    std::vector<std::pair<DomainReadKey, std::vector<const TweakDescriptor*>>> groups;
    for (auto& [key, members] : grouped) {
        std::vector<std::vector<const TweakDescriptor*>> calls;
        for (const TweakDescriptor* member : members) {
            auto call = std::find_if(calls.begin(), calls.end(), [member](const auto& existing) {
                return std::none_of(
                    existing.begin(), existing.end(),
                    [member](const TweakDescriptor* other) { return other->key == member->key; });
            });
            if (call == calls.end()) {
                calls.push_back({member});
            } else {
                call->push_back(member);
            }
        }
        for (auto& call : calls) {
            groups.emplace_back(key, std::move(call));
        }
    }

    std::vector<std::pair<std::string, DefaultsReadResult>> results;
    std::mutex resultsMutex;
    std::atomic<std::size_t> nextGroup{0};
    const auto readGroups = [&] {
        for (;;) {
            const std::size_t index = nextGroup.fetch_add(1);
            if (index >= groups.size()) {
                return;
            }
            const auto& [key, members] = groups[index];
            std::vector<DefaultsKeyRequest> requests;
            requests.reserve(members.size());
            for (const TweakDescriptor* member : members) {
                requests.push_back({member->key, member->valueType});
            }
            DefaultsDomainValues values;
            try {
                values = executor_->readDomain(key.domain, requests, key.useCurrentHost);
            } catch (...) {
                values.clear();  // a read that fails reads nothing; nothing escapes a worker
            }
            std::lock_guard lock(resultsMutex);
            for (const TweakDescriptor* member : members) {
                const auto found = values.find(member->key);
                results.emplace_back(member->id, found == values.end()
                                                     ? DefaultsReadResult::notRead()
                                                     : found->second);
            }
        }
    };

    // The calling thread is one of the readers; when no further thread can be started the
    // reads simply run with fewer at once.
    const std::size_t readers = std::min(kMaxConcurrentDomainReads, groups.size());
    std::vector<std::jthread> helpers;
    for (std::size_t started = 1; started < readers; ++started) {
        try {
            helpers.emplace_back(readGroups);
        } catch (const std::system_error&) {
            break;
        }
    }
    readGroups();
    helpers.clear();  // joins
    return results;
}

std::map<std::string, TweakValue> TweakEngine::loadAllLiveStates(bool includeSandboxedContainers) {
    settleInterruptedChanges();
    std::uint64_t readSince = 0;
    {
        std::lock_guard lock(mutex_);
        readSince = changeNumber_;
        // The file's entries win (they are the first originals any process recorded); entries
        // this engine recorded but could not save yet stay, or a reload would forget them.
        TweakSnapshotStore::Baseline merged = store_->loadOriginalBaseline();
        merged.insert(originalBaseline_.begin(), originalBaseline_.end());
        originalBaseline_ = std::move(merged);
        // A reload is how this process learns that the files changed outside it. A list whose
        // file is still the one it was read from is kept: reading thousands of snapshots again
        // costs seconds and hundreds of megabytes for nothing.
        if (!stored_.snapshotsStamp || store_->snapshotsFileStamp() != stored_.snapshotsStamp) {
            stored_.snapshots.reset();
            stored_.snapshotsStamp.reset();
        }
        if (!stored_.historyStamp || store_->historyFileStamp() != stored_.historyStamp) {
            stored_.history.reset();
            stored_.historyStamp.reset();
        }
    }

    std::map<std::string, DefaultsReadResult> loaded;
    std::vector<const TweakDescriptor*> toRead;
    for (const TweakDescriptor& descriptor : *catalog_) {
        if (isGuided(descriptor) ||
            (!includeSandboxedContainers && isProtectedContainer(descriptor))) {
            loaded.insert_or_assign(descriptor.id, DefaultsReadResult::notRead());
        } else {
            toRead.push_back(&descriptor);
        }
    }
    std::set<std::string> unread;
    for (auto& [tweakId, result] : readDomainGroups(toRead)) {
        if (!result.wasRead) {
            unread.insert(tweakId);
        }
        loaded.insert_or_assign(tweakId, std::move(result));
    }

    std::lock_guard lock(mutex_);
    // A change made while the groups were read knows better than the read: it may have come
    // after the group's export.
    for (auto& [tweakId, result] : loaded) {
        if (!changedSinceLocked(tweakId, readSince)) {
            continue;
        }
        if (const auto changed = liveValues_.find(tweakId); changed != liveValues_.end()) {
            result = changed->second;
        }
        unread.erase(tweakId);
    }
    liveValues_ = std::move(loaded);
    unreadTweakIds_ = std::move(unread);
    return liveValuesLocked();
}

DefaultsReadResult TweakEngine::readOne(const TweakDescriptor& descriptor) const {
    return executor_->read(descriptor.domain, descriptor.key, descriptor.valueType,
                           descriptor.useCurrentHost);
}

DefaultsReadResult TweakEngine::readAndCache(const TweakDescriptor& descriptor) {
    if (isGuided(descriptor)) {
        std::lock_guard lock(mutex_);
        liveValues_.insert_or_assign(descriptor.id, DefaultsReadResult::notRead());
        unreadTweakIds_.erase(descriptor.id);
        return DefaultsReadResult::notRead();
    }
    const std::uint64_t readSince = changeNumber();
    DefaultsReadResult result = readOne(descriptor);
    std::lock_guard lock(mutex_);
    cacheReadLocked(descriptor.id, result, readSince);
    return result;
}

TweakValue TweakEngine::readLiveValue(const std::string& tweakId) {
    return readAndCache(requireDescriptor(tweakId)).value;
}

DefaultsReadResult TweakEngine::readLiveResult(const std::string& tweakId) {
    const TweakDescriptor& descriptor = requireDescriptor(tweakId);
    DefaultsReadResult result = readAndCache(descriptor);
    if (!result.wasRead && !isGuided(descriptor)) {
        if (result.failure) {
            throw *result.failure;
        }
        if (isProtectedContainer(descriptor)) {
            throw DefaultsExecutorError::containerPermissionDenied(descriptor.domain,
                                                                   descriptor.key);
        }
        throw DefaultsExecutorError::commandFailed(
            DefaultsCommandLine::commandText("read", descriptor.domain, descriptor.key,
                                             descriptor.useCurrentHost),
            -1, kNotReadMessage);
    }
    return result;
}

std::uint64_t TweakEngine::changeNumber() const {
    std::lock_guard lock(mutex_);
    return changeNumber_;
}

bool TweakEngine::changedSinceLocked(const std::string& tweakId, std::uint64_t readSince) const {
    const auto changed = changedAt_.find(tweakId);
    return changed != changedAt_.end() && changed->second > readSince;
}

void TweakEngine::cacheReadLocked(const std::string& tweakId, DefaultsReadResult result,
                                  std::uint64_t readSince) {
    if (changedSinceLocked(tweakId, readSince)) {
        return;
    }
    if (result.wasRead) {
        unreadTweakIds_.erase(tweakId);
    } else {
        unreadTweakIds_.insert(tweakId);
    }
    liveValues_.insert_or_assign(tweakId, std::move(result));
}

std::set<std::string> TweakEngine::unreadTweakIds() const {
    std::lock_guard lock(mutex_);
    return unreadTweakIds_;
}

std::optional<std::string> TweakEngine::unreadReason(const std::set<std::string>& tweakIds) const {
    std::map<std::string, std::size_t> counts;
    std::vector<std::string> order;
    {
        std::lock_guard lock(mutex_);
        for (const std::string& tweakId : tweakIds) {
            if (!unreadTweakIds_.contains(tweakId)) {
                continue;
            }
            // A failed command names itself and its domain; what it shares with the others is
            // its cause, the text it printed (a missing program, a time-out, a damaged file).
            std::string reason = kNotReadMessage;
            if (const auto found = liveValues_.find(tweakId);
                found != liveValues_.end() && found->second.failure) {
                const DefaultsExecutorError& failure = *found->second.failure;
                reason = failure.errorCase() == DefaultsExecutorError::Case::commandFailed &&
                                 !pelm::unicode::trimmed(failure.stderrText()).empty()
                             ? pelm::unicode::trimmed(failure.stderrText())
                             : failure.errorDescription();
            }
            if (counts[reason]++ == 0) {
                order.push_back(reason);
            }
        }
    }
    if (order.empty()) {
        return std::nullopt;
    }
    // Stable: of two causes as common, the one met first (by tweak id) is told.
    return *std::max_element(order.begin(), order.end(),
                             [&counts](const std::string& lhs, const std::string& rhs) {
                                 return counts.at(lhs) < counts.at(rhs);
                             });
}

std::map<std::string, TweakValue> TweakEngine::liveValues() const {
    std::lock_guard lock(mutex_);
    return liveValuesLocked();
}

std::map<std::string, TweakValue> TweakEngine::liveValuesLocked() const {
    std::map<std::string, TweakValue> values;
    for (const auto& [tweakId, result] : liveValues_) {
        values.emplace(tweakId, result.value);
    }
    return values;
}

TweakEngineStateSnapshot TweakEngine::currentState() const {
    std::lock_guard lock(mutex_);
    TweakEngineStateSnapshot state;
    state.liveValues = liveValuesLocked();
    state.originalBaseline = originalBaseline_;
    state.pendingRestartTargets = pendingRestartTargets_;
    for (const auto& [tweakId, result] : liveValues_) {
        if (!result.wasRead) {
            state.placeholderTweakIds.insert(tweakId);
        }
    }
    const StoredLists& lists = storedListsLocked();
    state.snapshots = *lists.snapshots;
    state.history = *lists.history;
    return state;
}

const TweakEngine::StoredLists& TweakEngine::storedListsLocked() const {
    const std::uint64_t revision = store_->revision();
    if (revision != stored_.storeRevision) {
        stored_ = StoredLists{.storeRevision = revision};
    }
    // Each list with the stamp of the very bytes it was decoded from: a file replaced after the
    // read is read again at the next reload.
    if (!stored_.snapshots) {
        stored_.snapshots = store_->loadSnapshots(&stored_.snapshotsStamp);
    }
    if (!stored_.history) {
        stored_.history = store_->loadHistory(&stored_.historyStamp);
    }
    // A write of the store that came in between the reads leaves storeRevision behind the
    // store's, so these lists are shown this once and read again next time.
    return stored_;
}

void TweakEngine::writeStoreLocked(const std::function<void()>& write) {
    const std::uint64_t before = store_->revision();
    if (before != stored_.storeRevision) {
        stored_ = StoredLists{};
    }
    try {
        write();
    } catch (...) {
        // What the files hold now is not known for sure (a damaged file may have been set aside).
        stored_ = StoredLists{};
        throw;
    }
    if (store_->revision() == before + 1) {
        stored_.storeRevision = before + 1;
    } else {
        stored_ = StoredLists{};
    }
}

// -------------------------------------------------------------------------------------------------
// Validation and the modified test

void TweakEngine::validate(const TweakValue& value, const TweakDescriptor& descriptor) {
    validateWith(value, descriptor, Validation::full);
}

void TweakEngine::validateWith(const TweakValue& value, const TweakDescriptor& descriptor,
                               Validation validation) {
    const std::string& id = descriptor.id;
    if (isGuided(descriptor)) {
        throw TweakEngineError::guidedManualOnly(id);
    }
    if (value.isUnset()) {
        return;
    }
    const bool checkRange = validation == Validation::full && descriptor.numericRange.has_value();
    switch (descriptor.valueType.kind()) {
        case TweakValueType::Kind::boolean:
            if (value.kind() != TweakValue::Kind::boolean) {
                throw TweakEngineError::typeMismatch(id, "bool");
            }
            return;
        case TweakValueType::Kind::integer: {
            if (value.kind() != TweakValue::Kind::integer) {
                throw TweakEngineError::typeMismatch(id, "int");
            }
            const auto number = static_cast<double>(*value.intValue());
            if (checkRange &&
                (number < descriptor.numericRange->min || number > descriptor.numericRange->max)) {
                throw TweakEngineError::outOfRange(id, descriptor.numericRange->min,
                                                   descriptor.numericRange->max);
            }
            return;
        }
        case TweakValueType::Kind::floating: {
            if (value.kind() != TweakValue::Kind::floating || !std::isfinite(*value.floatValue())) {
                throw TweakEngineError::typeMismatch(id, "float");
            }
            const double number = *value.floatValue();
            if (checkRange && (number < descriptor.numericRange->min - kFloatRangeTolerance ||
                               number > descriptor.numericRange->max + kFloatRangeTolerance)) {
                throw TweakEngineError::outOfRange(id, descriptor.numericRange->min,
                                                   descriptor.numericRange->max);
            }
            return;
        }
        case TweakValueType::Kind::string:
            if (value.kind() != TweakValue::Kind::string) {
                throw TweakEngineError::typeMismatch(id, "string");
            }
            validateText(*value.stringValue(), descriptor);
            return;
        case TweakValueType::Kind::choice: {
            const bool valid = validation == Validation::full
                                   ? value.isValid(descriptor.valueType)
                                   : hasOptionOfKind(descriptor.valueType, value.kind()) &&
                                         (value.kind() != TweakValue::Kind::floating ||
                                          std::isfinite(*value.floatValue()));
            if (!valid) {
                throw TweakEngineError::invalidChoice(id);
            }
            if (const auto text = value.stringValue()) {
                validateText(*text, descriptor);
            }
            return;
        }
    }
}

bool TweakEngine::isModified(const std::string& tweakId) const {
    const TweakDescriptor* tweak = descriptor(tweakId);
    if (tweak == nullptr || isGuided(*tweak)) {
        return false;
    }
    std::lock_guard lock(mutex_);
    const auto cached = liveValues_.find(tweakId);
    const TweakValue live =
        cached == liveValues_.end() ? TweakValue::makeUnset() : cached->second.value;
    if (const auto baseline = originalBaseline_.find(tweakId);
        baseline != originalBaseline_.end() && !tweak->valuesMatch(baseline->second, live)) {
        return true;
    }
    if (live.isUnset()) {
        return false;
    }
    return !tweak->valuesMatch(live, tweak->macOSDefaultValue);
}

// -------------------------------------------------------------------------------------------------
// Steps shared by single changes and batches

std::optional<TweakValue> TweakEngine::cachedValue(const std::string& tweakId) const {
    std::lock_guard lock(mutex_);
    const auto cached = liveValues_.find(tweakId);
    if (cached != liveValues_.end() && cached->second.wasRead) {
        return cached->second.value;
    }
    return std::nullopt;
}

TweakValue TweakEngine::previousValueForChange(const TweakDescriptor& descriptor, bool& fresh) {
    if (auto cached = cachedValue(descriptor.id)) {
        fresh = false;
        return std::move(*cached);
    }
    DefaultsReadResult result = readOne(descriptor);
    if (!result.wasRead) {
        throw valueNotReadError(descriptor, result.failure);
    }
    fresh = true;
    return result.value;
}

TweakValue TweakEngine::freshPreviousValue(const TweakDescriptor& descriptor) {
    DefaultsReadResult result = readAndCache(descriptor);
    if (!result.wasRead) {
        throw valueNotReadError(descriptor, result.failure);
    }
    return result.value;
}

void TweakEngine::writeOrDelete(const TweakDescriptor& descriptor, const TweakValue& value) const {
    if (value.isUnset()) {
        executor_->deleteKey(descriptor.domain, descriptor.key, descriptor.useCurrentHost);
    } else {
        executor_->write(descriptor.domain, descriptor.key, value, descriptor.useCurrentHost);
    }
}

void TweakEngine::recordFirstTouchesLocked(const std::map<std::string, TweakValue>& previous) {
    bool added = false;
    for (const auto& [tweakId, value] : previous) {
        added = originalBaseline_.emplace(tweakId, value).second || added;
    }
    if (!added) {
        return;
    }
    // On a failed save the entries stay in memory, so the next save or reload still carries them.
    writeStoreLocked([&] { originalBaseline_ = store_->saveOriginalBaseline(originalBaseline_); });
}

void TweakEngine::recordFirstTouchesBeforeChangeLocked(
    const std::map<std::string, TweakValue>& previous) {
    std::vector<std::string> added;
    for (const auto& [tweakId, value] : previous) {
        if (!originalBaseline_.contains(tweakId)) {
            added.push_back(tweakId);
        }
    }
    try {
        recordFirstTouchesLocked(previous);
    } catch (const std::filesystem::filesystem_error& failure) {
        // No change follows, so these are nobody's originals yet; kept, they would let the next
        // change of the tweak go ahead without its original on disk.
        for (const std::string& tweakId : added) {
            originalBaseline_.erase(tweakId);
        }
        // Nothing is written without its original on disk: this is a refusal, not a failed
        // change.
        const std::filesystem::path baseline =
            store_->baseDirectory() / TweakSnapshotStore::kBaselineFileName;
        throw TweakBookkeepingError::baselineUnusable(
            baseline, TweakBookkeepingError::reasonOf(failure, baseline),
            TweakBookkeepingError::remedyFor(failure));
    }
}

TweakChangeJournal::TweakHold TweakEngine::holdTweaks(const std::vector<std::string>& tweakIds) {
    WaitNotice notice;
    {
        std::lock_guard lock(progressMutex_);
        notice = waitNotice_;
    }
    TweakChangeJournal::TweakHold hold;
    try {
        hold = journal_->holdTweaks(tweakIds, notice);
    } catch (const std::filesystem::filesystem_error& failure) {
        // A tweak's lock that cannot be taken is named, not only the folder it is in.
        throw TweakBookkeepingError::journalUnusable(
            journal_->folder(), TweakBookkeepingError::reasonOf(failure, journal_->folder()));
    }
    // A change whose record could have no place would be made and then fail, one more value
    // each time: a history that can take no record is found before anything is changed.
    try {
        store_->checkHistoryCanTakeRecords();
    } catch (const std::filesystem::filesystem_error& unusable) {
        {
            // The file is not the one the kept history was read from or written to.
            std::lock_guard lock(mutex_);
            stored_ = StoredLists{};
        }
        const std::filesystem::path history =
            store_->baseDirectory() / TweakSnapshotStore::kHistoryFileName;
        std::string reason = TweakBookkeepingError::reasonOf(unusable, history);
        if (std::vector<std::string> waiting =
                tweaksWaitingForRecords(journal_->recordsWaitingInEndedJournals());
            !waiting.empty()) {
            throw TweakBookkeepingError::recordsWaiting(history, std::move(reason),
                                                        std::move(waiting));
        }
        throw TweakBookkeepingError::historyUnusable(history, std::move(reason),
                                                     TweakBookkeepingError::remedyFor(unusable));
    }
    // The program may have begun to end while this change waited for another.
    if (stopped_) {
        throw TweakEngineStopped();
    }
    // What an ended process left may still change a value (its `defaults` child finishing the
    // write), and its records belong before any record of this change. A change whose value is
    // in place and whose record still cannot be stored would otherwise be recorded after the
    // change made now, or lost to it: nothing more is changed until the history takes the
    // records that wait, and a full disk costs no more than the one change.
    if (std::vector<std::string> waiting = tweaksWaitingForRecords(settleAndListWaiting());
        !waiting.empty()) {
        std::string reason;
        {
            std::lock_guard lock(mutex_);
            reason = lastRecordFailure_;
        }
        throw TweakBookkeepingError::recordsWaiting(
            store_->baseDirectory() / TweakSnapshotStore::kHistoryFileName,
            reason.empty() ? "it could not be written" : std::move(reason), std::move(waiting));
    }
    // Another process that is still running keeps its own changes: one of these tweaks that it
    // changed and could not record yet (or whose `defaults` it gave up on) gets its record when
    // that process next looks. A change made now would be recorded before it, and the records of
    // the tweak would no longer follow one another. Once that process ends, its journal is an
    // ended one, which the settling above takes over.
    if (std::vector<std::string> elsewhere = tweaksUnderWayElsewhere(tweakIds);
        !elsewhere.empty()) {
        throw TweakBookkeepingError::recordsWaitingElsewhere(
            store_->baseDirectory() / TweakSnapshotStore::kHistoryFileName, std::move(elsewhere));
    }
    return hold;
}

std::vector<std::string> TweakEngine::tweaksUnderWayElsewhere(
    const std::vector<std::string>& heldTweakIds) const {
    const std::set<std::string> held(heldTweakIds.begin(), heldTweakIds.end());
    const std::vector<TweakChangeJournal::Entry> left =
        journal_->changesLeftByRunningProcesses(held);
    if (left.empty()) {
        return {};
    }
    // A change whose record is stored and whose end its process could not note is no longer
    // waiting for anything. Read from the file, not from the list this engine keeps: that
    // process writes it too.
    std::set<Uuid> stored;
    for (const TweakChangeRecord& record : store_->loadHistory()) {
        stored.insert(record.id);
    }
    std::vector<std::string> tweakIds;
    for (const TweakChangeJournal::Entry& entry : left) {
        if (!stored.contains(entry.record.id) &&
            std::find(tweakIds.begin(), tweakIds.end(), entry.record.tweakId) == tweakIds.end()) {
            tweakIds.push_back(entry.record.tweakId);
        }
    }
    return tweakIds;
}

std::vector<std::string> TweakEngine::tweaksWaitingForRecords(
    const std::vector<TweakChangeJournal::Entry>& endedWaiting) const {
    std::vector<std::string> tweakIds;
    const auto add = [&tweakIds](const std::string& tweakId) {
        if (std::find(tweakIds.begin(), tweakIds.end(), tweakId) == tweakIds.end()) {
            tweakIds.push_back(tweakId);
        }
    };
    {
        std::lock_guard lock(mutex_);
        for (const TweakChangeRecord& record : unrecorded_) {
            add(record.tweakId);
        }
    }
    for (const TweakChangeJournal::Entry& entry : endedWaiting) {
        add(entry.record.tweakId);
    }
    return tweakIds;
}

void TweakEngine::setWaitNotice(WaitNotice notice) {
    std::lock_guard lock(progressMutex_);
    waitNotice_ = std::move(notice);
}

void TweakEngine::noteAppliedLocked(const TweakDescriptor& descriptor, const TweakValue& value) {
    changedAt_.insert_or_assign(descriptor.id, ++changeNumber_);
    liveValues_.insert_or_assign(descriptor.id, DefaultsReadResult::read(value));
    unreadTweakIds_.erase(descriptor.id);
    if (descriptor.restartTarget != TweakServiceTarget::none) {
        pendingRestartTargets_.insert(descriptor.restartTarget);
    }
}

TweakChangeRecord TweakEngine::makeChange(const TweakDescriptor& descriptor,
                                          const TweakValue& value, const TweakValue& previous,
                                          const std::string& source) {
    TweakChangeRecord record = makeRecord(descriptor.id, previous, value, source);
    const TweakChangeJournal::Entry entry{record, std::chrono::system_clock::now()};
    // Without the journal a process ended between the write and the record would leave the
    // value changed without its record: no change is made then.
    try {
        journal_->begin(entry);
    } catch (const std::filesystem::filesystem_error& failure) {
        throw TweakBookkeepingError::journalUnusable(journal_->folder(),
                                                     TweakBookkeepingError::reasonOf(failure));
    }
    try {
        writeOrDelete(descriptor, value);
    } catch (const DefaultsExecutorError& failure) {
        if (!DefaultsFailureText::isTimedOut(failure)) {
            journal_->end(record.id);
            throw;
        }
        // `defaults` was stopped before it answered, perhaps after it had written: the change
        // stays under way, and its value settles it at the next look (settleUncertainChanges).
        {
            std::lock_guard lock(mutex_);
            uncertain_.push_back(entry);
        }
        throw TweakBookkeepingError::outcomeUnknown(
            descriptor.id, journal_->folder(),
            DefaultsExecutorError::commandFailedWithoutExitCode(failure.command(),
                                                                failure.stderrText())
                .errorDescription());
    } catch (...) {
        journal_->end(record.id);
        throw;
    }
    std::optional<std::string> failure;
    {
        std::lock_guard lock(mutex_);
        noteAppliedLocked(descriptor, value);
        failure = appendHistoryLocked({record});
        if (failure) {
            unrecorded_.push_back(record);
        }
    }
    if (failure) {
        // Whoever stores the record later (this engine, or the next one once this process has
        // ended) must store it whatever the value is by then.
        journal_->noteValueInPlace(record.id);
        // The value is in user defaults now and its change stays in the journal until its record
        // is stored: reported as what it is, neither a success nor a change that did not happen.
        throw TweakBookkeepingError::recordNotWritten(descriptor.id, journal_->folder(), *failure);
    }
    journal_->end(record.id);
    return record;
}

std::optional<std::string> TweakEngine::appendHistoryLocked(
    const std::vector<TweakChangeRecord>& records) {
    if (records.empty()) {
        return std::nullopt;
    }
    try {
        writeStoreLocked([&] {
            stored_.history = store_->appendHistory(records);
            stored_.historyStamp.reset();
        });
        return std::nullopt;
    } catch (const std::exception& error) {
        lastRecordFailure_ = TweakBookkeepingError::reasonOf(
            error, store_->baseDirectory() / TweakSnapshotStore::kHistoryFileName);
        return lastRecordFailure_;
    }
}

// -------------------------------------------------------------------------------------------------
// Single changes

TweakChangeRecord TweakEngine::applyChecked(const TweakValue& value,
                                            const TweakDescriptor& descriptor,
                                            const std::string& source, Validation validation) {
    const ChangeScope running(*this);
    validateWith(value, descriptor, validation);
    const TweakChangeJournal::TweakHold held = holdTweaks({descriptor.id});
    return applyHeld(value, descriptor, source);
}

TweakChangeRecord TweakEngine::applyHeld(const TweakValue& value, const TweakDescriptor& descriptor,
                                         const std::string& source) {
    bool fresh = false;
    TweakValue previous = previousValueForChange(descriptor, fresh);
    if (previous.matches(value)) {
        // A change that changes nothing is neither written nor recorded. Only a fresh read can
        // tell: the cached value may be older than what another program wrote meanwhile.
        if (!fresh) {
            previous = freshPreviousValue(descriptor);
        }
        if (previous.matches(value)) {
            return makeRecord(descriptor.id, previous, value, source);
        }
    }
    {
        // Saved before the write: a change that took effect always has its original on disk.
        std::lock_guard lock(mutex_);
        recordFirstTouchesBeforeChangeLocked({{descriptor.id, previous}});
    }
    return makeChange(descriptor, value, previous, source);
}

TweakChangeRecord TweakEngine::apply(const TweakValue& value, const std::string& tweakId,
                                     const std::string& source) {
    return applyChecked(value, requireDescriptor(tweakId), source, Validation::full);
}

TweakChangeRecord TweakEngine::rollbackTweak(const std::string& tweakId) {
    const TweakDescriptor& descriptor = requireDescriptor(tweakId);
    if (isGuided(descriptor)) {
        throw TweakEngineError::guidedManualOnly(tweakId);
    }
    const ChangeScope running(*this);
    // Holding the tweak settles what an ended process left, which may still change the value
    // (its `defaults` child finishing the write): the rollback judges the value after that.
    const TweakChangeJournal::TweakHold held = holdTweaks({tweakId});

    std::optional<TweakValue> current = cachedValue(tweakId);
    const bool fresh = !current;
    if (!current) {
        current = freshPreviousValue(descriptor);
    }

    std::optional<TweakValue> baseline;
    {
        std::lock_guard lock(mutex_);
        if (const auto found = originalBaseline_.find(tweakId); found != originalBaseline_.end()) {
            baseline = found->second;
        }
    }
    // Only a fresh read can tell that the tweak is at its original already: the cached value
    // may be older than what another program wrote meanwhile.
    const auto atOriginal = [&] {
        return baseline && !baseline->isUnset() && descriptor.valuesMatch(*baseline, *current);
    };
    if (atOriginal() && !fresh) {
        current = freshPreviousValue(descriptor);
    }
    if (atOriginal()) {
        // Already at its recorded original: deleting the key here would throw that original
        // away (macOS falls back to its own default) and make the next rollback write it back.
        return makeRecord(tweakId, *current, *current, "rollback");
    }
    const TweakValue target = baseline && !descriptor.valuesMatch(*baseline, *current)
                                  ? *baseline
                                  : TweakValue::makeUnset();
    validateWith(target, descriptor, Validation::kindOnly);
    return applyHeld(target, descriptor, "rollback");
}

TweakChangeRecord TweakEngine::resetToFactoryDefault(const std::string& tweakId) {
    const TweakDescriptor& descriptor = requireDescriptor(tweakId);
    return applyChecked(descriptor.macOSDefaultValue, descriptor, "factory-default",
                        Validation::full);
}

// -------------------------------------------------------------------------------------------------
// Batches

void TweakEngine::preparePlannedChanges(std::vector<PlannedChange>& plan) {
    std::map<std::string, TweakValue> changing;
    for (PlannedChange& change : plan) {
        const TweakDescriptor& descriptor = *change.descriptor;
        change.previous = cachedValue(descriptor.id);
        // A protected container whose export was refused is never tried key by key; a write
        // would be refused just the same.
        if (!change.previous && !isProtectedContainer(descriptor)) {
            change.previous = freshPreviousValue(descriptor);
        }
        if (change.previous && !descriptor.valuesMatch(*change.previous, change.value)) {
            changing.emplace(descriptor.id, *change.previous);
        }
    }
    // Saved before the first write, once for the whole batch: a change that took effect always
    // has its original on disk, and a large baseline costs one rewrite, not one per tweak.
    std::lock_guard lock(mutex_);
    recordFirstTouchesBeforeChangeLocked(changing);
}

void TweakEngine::processBatchEntry(BatchRun& run, const PlannedChange& change) {
    const TweakDescriptor& descriptor = *change.descriptor;
    if (run.blockedDomains.contains(descriptor.domain) || !change.previous) {
        run.blockedDomains.insert(descriptor.domain);
        run.skipped.push_back(containerSkip(
            descriptor,
            DefaultsExecutorError::containerPermissionDenied(descriptor.domain, descriptor.key)));
        return;
    }
    if (descriptor.valuesMatch(*change.previous, change.value)) {
        return;
    }
    try {
        run.applied.push_back(makeChange(descriptor, change.value, *change.previous, run.source));
    } catch (const DefaultsExecutorError& error) {
        if (error.errorCase() != DefaultsExecutorError::Case::containerPermissionDenied) {
            throw;
        }
        run.blockedDomains.insert(descriptor.domain);
        run.skipped.push_back(containerSkip(descriptor, error));
    }
}

TweakBatchReport TweakEngine::runBatch(const std::map<std::string, TweakValue>& values,
                                       const std::string& source, bool autoRestart,
                                       bool includeSandboxedContainers, Validation validation) {
    const ChangeScope running(*this);
    // The map already walks its ids in ascending byte order, the batch's processing order.
    std::vector<PlannedChange> plan;
    std::vector<std::string> tweakIds;
    std::vector<const TweakDescriptor*> descriptors;
    for (const auto& [tweakId, value] : values) {
        const TweakDescriptor* tweak = descriptor(tweakId);
        if (tweak == nullptr || isGuided(*tweak) ||
            (!includeSandboxedContainers && isProtectedContainer(*tweak))) {
            continue;
        }
        validateWith(value, *tweak, validation);
        plan.push_back({tweak, value, std::nullopt});
        tweakIds.push_back(tweakId);
        descriptors.push_back(tweak);
    }

    TweakChangeJournal::TweakHold held;
    if (!plan.empty()) {
        reportBatchProgress(0, plan.size());
        held = holdTweaks(tweakIds);
        // The cache may be stale (another program, the command-line tool, System Settings):
        // judged against it, a value someone changed meanwhile would count as already in place.
        const std::uint64_t readSince = changeNumber();
        auto refreshed = readDomainGroups(descriptors);
        {
            std::lock_guard lock(mutex_);
            for (auto& [tweakId, result] : refreshed) {
                cacheReadLocked(tweakId, std::move(result), readSince);
            }
        }
        preparePlannedChanges(plan);
    }

    // Each change stores its record right after its write, so a batch that fails, is stopped or
    // whose process ends leaves the records of every change it made.
    BatchRun run{source, {}, {}, {}};
    std::size_t done = 0;
    for (const PlannedChange& change : plan) {
        if (stopped_) {
            throw TweakEngineStopped();
        }
        try {
            processBatchEntry(run, change);
        } catch (TweakBookkeepingError& stoppedAt) {
            // Said with the change it stopped at: a user would otherwise take the batch for one
            // that did nothing.
            stoppedAt.noteChangesRecordedBefore(run.applied.size());
            throw;
        }
        // Dealt with: a change of it elsewhere may go ahead.
        held.release(change.descriptor->id);
        reportBatchProgress(++done, plan.size());
    }

    TweakBatchReport report{std::move(run.applied), std::move(run.skipped), {}};
    if (autoRestart) {
        bool anyPending = false;
        {
            std::lock_guard lock(mutex_);
            anyPending = !pendingRestartTargets_.empty();
        }
        if (anyPending) {
            report.restartedTargets = restartPendingServices();
        }
    }
    return report;
}

void TweakEngine::setBatchProgressHandler(BatchProgressHandler handler) {
    std::lock_guard lock(progressMutex_);
    batchProgress_ = std::move(handler);
}

void TweakEngine::reportBatchProgress(std::size_t done, std::size_t total) const {
    BatchProgressHandler handler;
    {
        std::lock_guard lock(progressMutex_);
        handler = batchProgress_;
    }
    if (handler) {
        handler(done, total);
    }
}

TweakBatchReport TweakEngine::applyValuesBatchDetailed(
    const std::map<std::string, TweakValue>& values, const std::string& source, bool autoRestart,
    bool includeSandboxedContainers) {
    return runBatch(values, source, autoRestart, includeSandboxedContainers, Validation::full);
}

std::vector<TweakChangeRecord> TweakEngine::applyValuesBatch(
    const std::map<std::string, TweakValue>& values, const std::string& source, bool autoRestart) {
    return applyValuesBatchDetailed(values, source, autoRestart, true).applied;
}

TweakBatchReport TweakEngine::restoreAllToOriginalBaselineWithReport(bool autoRestart) {
    std::map<std::string, TweakValue> baseline;
    {
        std::lock_guard lock(mutex_);
        baseline = originalBaseline_;
    }
    return runBatch(baseline, "baseline-restore", autoRestart, true, Validation::kindOnly);
}

std::vector<TweakChangeRecord> TweakEngine::restoreAllToOriginalBaseline(bool autoRestart) {
    return restoreAllToOriginalBaselineWithReport(autoRestart).applied;
}

TweakBatchReport TweakEngine::applyProfileWithReport(const TweakProfile& profile, bool autoRestart,
                                                     bool includeSandboxedContainers) {
    return runBatch(profile.values, "profile:" + profile.id, autoRestart,
                    includeSandboxedContainers, Validation::full);
}

std::vector<TweakChangeRecord> TweakEngine::applyProfile(const TweakProfile& profile,
                                                         bool autoRestart) {
    return applyProfileWithReport(profile, autoRestart, true).applied;
}

std::map<std::string, TweakValue> TweakEngine::categoryValues(TweakCategory category,
                                                              bool recommended) const {
    std::map<std::string, TweakValue> values;
    for (const TweakDescriptor& descriptor : *catalog_) {
        if (descriptor.category == category && !isGuided(descriptor)) {
            values.insert_or_assign(descriptor.id, recommended ? descriptor.recommendedValue
                                                               : descriptor.macOSDefaultValue);
        }
    }
    return values;
}

TweakBatchReport TweakEngine::applyCategoryRecommendedWithReport(TweakCategory category,
                                                                 bool autoRestart,
                                                                 bool includeSandboxedContainers) {
    return runBatch(categoryValues(category, true),
                    "category-recommended:" + std::string(rawValue(category)), autoRestart,
                    includeSandboxedContainers, Validation::full);
}

std::vector<TweakChangeRecord> TweakEngine::applyCategoryRecommended(TweakCategory category,
                                                                     bool autoRestart) {
    return applyCategoryRecommendedWithReport(category, autoRestart, true).applied;
}

TweakBatchReport TweakEngine::resetCategoryToDefaultsWithReport(TweakCategory category,
                                                                bool autoRestart,
                                                                bool includeSandboxedContainers) {
    return runBatch(categoryValues(category, false),
                    "category-defaults:" + std::string(rawValue(category)), autoRestart,
                    includeSandboxedContainers, Validation::full);
}

std::vector<TweakChangeRecord> TweakEngine::resetCategoryToDefaults(TweakCategory category,
                                                                    bool autoRestart) {
    return resetCategoryToDefaultsWithReport(category, autoRestart, true).applied;
}

TweakBatchReport TweakEngine::restoreSnapshotWithReport(const TweakSnapshot& snapshot,
                                                        bool autoRestart) {
    return runBatch(snapshot.entries, "snapshot:" + snapshot.name, autoRestart, true,
                    Validation::kindOnly);
}

std::vector<TweakChangeRecord> TweakEngine::restoreSnapshot(const TweakSnapshot& snapshot,
                                                            bool autoRestart) {
    return restoreSnapshotWithReport(snapshot, autoRestart).applied;
}

// -------------------------------------------------------------------------------------------------
// Snapshots, history and service restarts

TweakSnapshot TweakEngine::createSnapshot(const std::string& name,
                                          const std::optional<std::string>& notes) {
    bool nothingLoaded = false;
    {
        std::lock_guard lock(mutex_);
        nothingLoaded = liveValues_.empty();
    }
    if (nothingLoaded) {
        loadAllLiveStates(true);
    }

    TweakSnapshot snapshot;
    snapshot.id = Uuid::random();
    snapshot.name = pelm::unicode::trimmed(name);
    snapshot.createdAt = std::chrono::system_clock::now();
    if (notes) {
        snapshot.notes = pelm::unicode::trimmed(*notes);
    }
    std::lock_guard lock(mutex_);
    for (const TweakDescriptor& descriptor : *catalog_) {
        if (isGuided(descriptor)) {
            continue;
        }
        // A value never read is left out: restored later, an `unset` stand-in would delete
        // the user's real value.
        const auto cached = liveValues_.find(descriptor.id);
        if (cached != liveValues_.end() && cached->second.wasRead) {
            snapshot.entries.emplace(descriptor.id, cached->second.value);
        }
    }
    writeStoreLocked([&] {
        stored_.snapshots = store_->saveSnapshot(snapshot);
        stored_.snapshotsStamp.reset();
    });
    return snapshot;
}

void TweakEngine::deleteSnapshot(const Uuid& id) {
    std::lock_guard lock(mutex_);
    writeStoreLocked([&] {
        stored_.snapshots = store_->deleteSnapshot(id);
        stored_.snapshotsStamp.reset();
    });
}

void TweakEngine::clearHistory() {
    std::lock_guard lock(mutex_);
    writeStoreLocked([&] {
        stored_.history = store_->clearHistory();
        stored_.historyStamp.reset();
    });
}

std::vector<TweakServiceTarget> TweakEngine::restartPendingServices() {
    std::vector<TweakServiceTarget> order;
    {
        std::lock_guard lock(mutex_);
        order.assign(pendingRestartTargets_.begin(), pendingRestartTargets_.end());
    }
    std::sort(order.begin(), order.end(), [](TweakServiceTarget lhs, TweakServiceTarget rhs) {
        return rawValue(lhs) < rawValue(rhs);
    });
    std::vector<TweakServiceTarget> restarted;
    for (const TweakServiceTarget target : order) {
        if (target == TweakServiceTarget::none) {
            continue;
        }
        executor_->restartService(target);
        std::lock_guard lock(mutex_);
        pendingRestartTargets_.erase(target);
        restarted.push_back(target);
    }
    return restarted;
}

void TweakEngine::restartService(TweakServiceTarget target) {
    if (target == TweakServiceTarget::none) {
        return;
    }
    executor_->restartService(target);
    std::lock_guard lock(mutex_);
    pendingRestartTargets_.erase(target);
}

void TweakEngine::dismissPendingRestarts() {
    std::lock_guard lock(mutex_);
    pendingRestartTargets_.clear();
}

// -------------------------------------------------------------------------------------------------
// Interrupted changes and the end of the program

void TweakEngine::settleInterruptedChanges() {
    settleAndListWaiting();
}

std::vector<TweakChangeJournal::Entry> TweakEngine::settleAndListWaiting() {
    recordUnrecordedChanges();
    settleUncertainChanges();
    try {
        return journal_->settleInterrupted([this](const TweakChangeJournal::Entry& entry) {
            return settleInterruptedChange(entry);
        });
    } catch (const std::exception&) {
        // The store could not take the record now; the entry stays for the next look, and what
        // waits is read from the journals as settling left them.
        return journal_->recordsWaitingInEndedJournals();
    }
}

void TweakEngine::recordUnrecordedChanges() {
    std::vector<TweakChangeRecord> recorded;
    {
        std::lock_guard lock(mutex_);
        if (unrecorded_.empty() || appendHistoryLocked(unrecorded_)) {
            return;
        }
        recorded = std::exchange(unrecorded_, {});
    }
    for (const TweakChangeRecord& record : recorded) {
        journal_->end(record.id);
    }
}

void TweakEngine::settleUncertainChanges() {
    // Taken out while they are looked at, so that two looks at once never record one twice.
    std::vector<TweakChangeJournal::Entry> uncertain;
    {
        std::lock_guard lock(mutex_);
        uncertain = std::exchange(uncertain_, {});
    }
    std::vector<TweakChangeJournal::Entry> left;
    for (TweakChangeJournal::Entry& entry : uncertain) {
        auto settlement = TweakChangeJournal::Settlement::notYet;
        try {
            // Its `defaults` child was ended before the change was given up on: nothing of it
            // can arrive any more, so one look decides.
            settlement = settleChange(entry.record, std::chrono::system_clock::now());
        } catch (const std::exception&) {
        }
        if (settlement == TweakChangeJournal::Settlement::done) {
            journal_->end(entry.record.id);
        } else if (settlement == TweakChangeJournal::Settlement::recordWaiting) {
            // Its value is known to be in place now: it waits for its record as a change whose
            // record failed does.
            journal_->noteValueInPlace(entry.record.id);
            std::lock_guard lock(mutex_);
            unrecorded_.push_back(entry.record);
        } else {
            left.push_back(std::move(entry));
        }
    }
    if (!left.empty()) {
        std::lock_guard lock(mutex_);
        uncertain_.insert(uncertain_.begin(), std::make_move_iterator(left.begin()),
                          std::make_move_iterator(left.end()));
    }
}

TweakChangeJournal::Settlement TweakEngine::settleInterruptedChange(
    const TweakChangeJournal::Entry& entry) {
    if (entry.valueInPlace) {
        // Its value was written and only its record failed: it is recorded whatever the tweak
        // holds now, since a later change of it may have replaced the value since.
        const TweakDescriptor* tweak = descriptor(entry.record.tweakId);
        if (tweak == nullptr || isGuided(*tweak)) {
            return TweakChangeJournal::Settlement::done;
        }
        std::lock_guard lock(mutex_);
        return recordSettledChangeLocked(entry.record);
    }
    // A start in the future (the clock was set back since, or the entry is damaged) says
    // nothing of when the write could still come: one look decides.
    const auto now = std::chrono::system_clock::now();
    const auto deadline = entry.startedAt > now ? now : entry.startedAt + kInterruptedWriteGrace;
    return settleChange(entry.record, deadline);
}

TweakChangeJournal::Settlement TweakEngine::settleChange(
    const TweakChangeRecord& record, std::chrono::system_clock::time_point deadline) {
    using Settlement = TweakChangeJournal::Settlement;
    const TweakDescriptor* tweak = descriptor(record.tweakId);
    if (tweak == nullptr || isGuided(*tweak)) {
        return Settlement::done;
    }
    const std::uint64_t readSince = changeNumber();
    DefaultsReadResult live;
    for (;;) {
        try {
            live = readOne(*tweak);
        } catch (const std::exception&) {
            return Settlement::notYet;
        }
        if (!live.wasRead) {
            return Settlement::notYet;
        }
        if (live.value.matches(record.newValue)) {
            break;
        }
        const auto later = std::chrono::system_clock::now();
        if (later >= deadline) {
            // The write never happened; what the tweak holds is known now all the same.
            std::lock_guard lock(mutex_);
            cacheReadLocked(record.tweakId, std::move(live), readSince);
            return Settlement::done;
        }
        std::this_thread::sleep_for(
            std::min<std::chrono::system_clock::duration>(kInterruptedWritePoll, deadline - later));
    }
    std::lock_guard lock(mutex_);
    // What the ended process wrote is the tweak's value now, whatever this engine read before.
    cacheReadLocked(record.tweakId, std::move(live), readSince);
    return recordSettledChangeLocked(record);
}

TweakChangeJournal::Settlement TweakEngine::recordSettledChangeLocked(
    const TweakChangeRecord& record) {
    using Settlement = TweakChangeJournal::Settlement;
    if (record.previousValue.matches(record.newValue)) {
        return Settlement::done;
    }
    recordFirstTouchesLocked({{record.tweakId, record.previousValue}});
    // The ended process may have stored the record and ended before it cleared the entry.
    const auto& history = *storedListsLocked().history;
    const bool stored =
        std::any_of(history.begin(), history.end(),
                    [&record](const TweakChangeRecord& kept) { return kept.id == record.id; });
    if (!stored && appendHistoryLocked({record})) {
        // The history cannot be written now: a later look stores it, whatever the value then.
        return Settlement::recordWaiting;
    }
    return Settlement::done;
}

void TweakEngine::stopChanges() {
    std::lock_guard lock(runningMutex_);
    stopped_ = true;
}

bool TweakEngine::waitForChangesToEnd(std::chrono::milliseconds limit) const {
    std::unique_lock lock(runningMutex_);
    return runningChanged_.wait_for(lock, limit, [this] { return runningChanges_ == 0; });
}

}  // namespace dovrel

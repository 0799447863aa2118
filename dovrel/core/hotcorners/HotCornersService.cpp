#include "dovrel/core/hotcorners/HotCornersService.h"

#include "dovrel/core/engine/DefaultsCommandLine.h"
#include "dovrel/core/models/ShellQuote.h"
#include "dovrel/core/models/TweakCategory.h"
#include "dovrel/core/models/TweakValue.h"

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace dovrel {

namespace {

// What a key that was not read reports: the reason its read gave, or, where it gave none, that
// the value could not be read.
DefaultsExecutorError notReadError(const std::string& key,
                                   const std::optional<DefaultsExecutorError>& failure) {
    if (failure) {
        return *failure;
    }
    return DefaultsExecutorError::commandFailed(
        DefaultsCommandLine::commandText("read", std::string(HotCornersService::dockDomain), key,
                                         false),
        -1, "The value could not be read.");
}

// The stored integer of a key, 0 when the key is absent or holds another kind of value. A key
// that was not read has no value to stand for: a corner shown as off while it holds an action
// would be a claim nobody checked.
std::int64_t storedInteger(const DefaultsDomainValues& values, const std::string& key) {
    const auto found = values.find(key);
    if (found == values.end()) {
        throw notReadError(key, std::nullopt);
    }
    if (!found->second.wasRead) {
        throw notReadError(key, found->second.failure);
    }
    return found->second.value.intValue().value_or(0);
}

HotCornerAssignment assignmentFromStored(std::int64_t code, std::int64_t mask) {
    const HotCornerAction action = hotCornerActionFromRawCode(code);
    if (isDisabled(action)) {
        return HotCornerAssignment::disabled();
    }
    return HotCornerAssignment(action, hotCornerModifierFromRawMask(mask));
}

std::string writeCommand(const std::string& key, std::int64_t number) {
    return "defaults write " + shellQuote(HotCornersService::dockDomain) + " " + shellQuote(key) +
           " -int " + shellQuote(std::to_string(number));
}

}  // namespace

HotCornersService::HotCornersService(std::shared_ptr<const DefaultsExecuting> executor)
    : executor_(std::move(executor)) {
    if (!executor_) {
        throw std::invalid_argument("HotCornersService needs a defaults executor");
    }
}

HotCornersState HotCornersService::readState() const {
    std::vector<DefaultsKeyRequest> keys;
    for (const HotCornerPosition corner : allHotCornerPositions()) {
        keys.push_back({cornerKey(corner), TweakValueType::intType()});
        keys.push_back({modifierKey(corner), TweakValueType::intType()});
    }
    const DefaultsDomainValues values =
        executor_->readDomain(std::string(dockDomain), keys, /*useCurrentHost=*/false);
    HotCornersState state;
    for (const HotCornerPosition corner : allHotCornerPositions()) {
        // In key order, so that a failure names the first key that was not read.
        const std::int64_t code = storedInteger(values, cornerKey(corner));
        const std::int64_t mask = storedInteger(values, modifierKey(corner));
        state[corner] = assignmentFromStored(code, mask);
    }
    return state;
}

void HotCornersService::writeCorner(HotCornerPosition corner, std::int64_t code,
                                    std::int64_t mask) const {
    const std::string domain(dockDomain);
    executor_->write(domain, cornerKey(corner), TweakValue::makeInt(code), false);
    executor_->write(domain, modifierKey(corner), TweakValue::makeInt(mask), false);
}

HotCornersState HotCornersService::setCorner(HotCornerPosition corner, HotCornerAction action,
                                             HotCornerModifier modifier,
                                             bool autoRestartDock) const {
    const std::int64_t mask = isDisabled(action) ? 0 : rawValue(modifier);
    writeCorner(corner, rawValue(action), mask);
    if (autoRestartDock) {
        executor_->restartService(TweakServiceTarget::dock);
    }
    return readState();
}

HotCornersState HotCornersService::clearAll(bool autoRestartDock) const {
    for (const HotCornerPosition corner : allHotCornerPositions()) {
        writeCorner(corner, rawValue(HotCornerAction::disabled), 0);
    }
    if (autoRestartDock) {
        executor_->restartService(TweakServiceTarget::dock);
    }
    return readState();
}

std::string HotCornersService::commandPreview(HotCornerPosition corner,
                                              const HotCornerAssignment& assignment) {
    return writeCommand(cornerKey(corner), rawValue(assignment.action)) + " && " +
           writeCommand(modifierKey(corner), rawValue(assignment.modifier)) + " && killall " +
           shellQuote("Dock");
}

}  // namespace dovrel

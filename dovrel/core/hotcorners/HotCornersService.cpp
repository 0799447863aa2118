#include "dovrel/core/hotcorners/HotCornersService.h"

#include "dovrel/core/models/ShellQuote.h"
#include "dovrel/core/models/TweakCategory.h"
#include "dovrel/core/models/TweakValue.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace dovrel {

namespace {

// The stored integer of a key, 0 when it is absent or holds another kind of value.
std::int64_t storedInteger(const DefaultsDomainValues& values, const std::string& key) {
    const auto found = values.find(key);
    if (found == values.end()) {
        return 0;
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
        state[corner] = assignmentFromStored(storedInteger(values, cornerKey(corner)),
                                             storedInteger(values, modifierKey(corner)));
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

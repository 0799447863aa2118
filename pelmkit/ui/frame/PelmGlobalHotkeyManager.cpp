#include "pelmkit/ui/frame/PelmGlobalHotkeyManager.h"

#include "pelmkit/ui/frame/PelmXcbHotkeyBackend.h"

#include <QMetaObject>

#include <utility>

namespace pelm {

PelmGlobalHotkeyManager::PelmGlobalHotkeyManager(std::unique_ptr<PelmHotkeyBackend> backend)
    : backend_(std::move(backend)) {
    if (backend_) {
        backend_->installPressHandler(
            [this](std::optional<PelmHotkeyID> event) { handleHotKeyEvent(event); });
    }
}

PelmGlobalHotkeyManager::~PelmGlobalHotkeyManager() {
    unregisterAll();
}

std::unique_ptr<PelmHotkeyBackend> PelmGlobalHotkeyManager::platformBackend() {
    return PelmXcbHotkeyBackend::forRunningApplication();
}

std::optional<std::uint32_t> PelmGlobalHotkeyManager::registerHotkey(
    const PelmHotkeyDescriptor& descriptor, std::function<void()> action) {
    const std::uint32_t id = nextID_++;
    const PelmHotkeyID hotKeyID{signature, id};
    if (!backend_ || !backend_->registerHotKey(descriptor, hotKeyID)) {
        return std::nullopt;
    }
    hotKeyRefs_[id] = hotKeyID;
    handlers_[id] = std::move(action);
    return id;
}

void PelmGlobalHotkeyManager::unregister(std::uint32_t id) {
    if (const auto found = hotKeyRefs_.find(id); found != hotKeyRefs_.end()) {
        const auto reference = found->second;
        hotKeyRefs_.erase(found);
        backend_->unregisterHotKey(reference);
    }
    handlers_.erase(id);
}

void PelmGlobalHotkeyManager::unregisterAll() {
    for (const auto& [id, reference] : hotKeyRefs_) {
        backend_->unregisterHotKey(reference);
    }
    hotKeyRefs_.clear();
    handlers_.clear();
}

int PelmGlobalHotkeyManager::handleHotKeyEvent(std::optional<PelmHotkeyID> event) {
    if (!event || event->signature != signature) {
        return eventNotHandledErr;
    }
    // The id is looked up when the job runs: a key unregistered in between does nothing.
    QMetaObject::invokeMethod(
        &dispatchContext_,
        [this, id = event->id] {
            if (const auto found = handlers_.find(id); found != handlers_.end()) {
                auto action = found->second;
                action();
            }
        },
        Qt::QueuedConnection);
    return noErr;
}

}  // namespace pelm

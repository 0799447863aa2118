#pragma once

#include "pelmkit/ui/frame/PelmHotkeyBackend.h"
#include "pelmkit/ui/frame/PelmHotkeyDescriptor.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace pelm {

// The owner of an application's global hot keys. Ids are handed out from 1 upwards and never
// reused, also not after a refused registration or unregisterAll(). A press never runs its action
// inside the platform's callback: the action runs afterwards as a job of its own on the GUI
// thread, so it may freely change windows and menus. Used on the GUI thread only.
class PelmGlobalHotkeyManager {
  public:
    // "PELM" read as a big-endian 32-bit number.
    static constexpr std::uint32_t signature = 0x50454C4D;
    static constexpr int noErr = 0;
    static constexpr int eventNotHandledErr = -9874;

    // Without a back end every registration is refused (a desktop without a key service).
    explicit PelmGlobalHotkeyManager(std::unique_ptr<PelmHotkeyBackend> backend);
    // Also gives the keys back to the platform: the back end's handler must not outlive us.
    ~PelmGlobalHotkeyManager();
    PelmGlobalHotkeyManager(const PelmGlobalHotkeyManager&) = delete;
    PelmGlobalHotkeyManager& operator=(const PelmGlobalHotkeyManager&) = delete;

    // X11 key grabs when the application runs on an X server; none elsewhere (Wayland has no
    // service an application may grab keys from).
    static std::unique_ptr<PelmHotkeyBackend> platformBackend();

    // The registration's id, or none when the platform refused it (its id is spent all the same).
    std::optional<std::uint32_t> registerHotkey(const PelmHotkeyDescriptor& descriptor,
                                                std::function<void()> action);
    // Unknown ids are ignored.
    void unregister(std::uint32_t id);
    void unregisterAll();

    // The press handler: noErr when the press is ours and its action was queued,
    // eventNotHandledErr for an unreadable press or another owner's signature.
    int handleHotKeyEvent(std::optional<PelmHotkeyID> event);

  private:
    std::unique_ptr<PelmHotkeyBackend> backend_;
    std::uint32_t nextID_ = 1;
    std::map<std::uint32_t, PelmHotkeyID> hotKeyRefs_;
    std::map<std::uint32_t, std::function<void()>> handlers_;
    // Queued actions run in this object's name, so none runs once the manager is gone.
    QObject dispatchContext_;
};

}  // namespace pelm

#pragma once

#include "pelmkit/ui/frame/PelmHotkeyBackend.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct xcb_connection_t;
struct _XCBKeySymbols;

namespace pelm {

// Global hot keys as passive key grabs on the X server's root window. A combination is grabbed
// four times, with and without Caps Lock and Num Lock, because the server matches the modifier
// state exactly and either lock would otherwise hide the key. A grab that another client holds
// (desktops often bind Control-Alt-T themselves) is refused as a whole. Presses reach the
// application's event loop through Qt's native event filter.
class PelmXcbHotkeyBackend : public PelmHotkeyBackend, private QAbstractNativeEventFilter {
  public:
    // For the running Qt application when it is on the xcb platform; none otherwise.
    static std::unique_ptr<PelmHotkeyBackend> forRunningApplication();

    PelmXcbHotkeyBackend(xcb_connection_t* connection, std::uint32_t rootWindow);
    ~PelmXcbHotkeyBackend() override;
    PelmXcbHotkeyBackend(const PelmXcbHotkeyBackend&) = delete;
    PelmXcbHotkeyBackend& operator=(const PelmXcbHotkeyBackend&) = delete;

    void installPressHandler(PressHandler handler) override;
    bool registerHotKey(const PelmHotkeyDescriptor& descriptor, PelmHotkeyID id) override;
    void unregisterHotKey(PelmHotkeyID id) override;

    // The X keysym of a Carbon virtual key code (ANSI layout), or none for a key X has no
    // counterpart for here.
    static std::optional<std::uint32_t> keysymForCarbonKeyCode(std::uint32_t keyCode);
    // Carbon's modifier mask as X modifier bits (Command is the Super key, Mod4).
    static std::uint16_t xModifiersForCarbon(std::uint32_t carbonModifiers);

  private:
    struct Grab {
        PelmHotkeyID id;
        std::vector<std::uint8_t> keycodes;
        std::uint16_t modifiers = 0;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool grabAll(const std::vector<std::uint8_t>& keycodes, std::uint16_t modifiers);
    void ungrab(const std::vector<std::uint8_t>& keycodes, std::uint16_t modifiers);

    xcb_connection_t* connection_;
    std::uint32_t rootWindow_;
    _XCBKeySymbols* keySymbols_;
    PressHandler handler_;
    std::map<std::uint32_t, Grab> grabs_;
    bool filterInstalled_ = false;
};

}  // namespace pelm

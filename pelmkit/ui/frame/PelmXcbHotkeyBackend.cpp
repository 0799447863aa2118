/*
 * Implements global hot keys on X11. It turns a Carbon key code and modifier mask into X keycodes
 * and modifier bits, grabs them on the root window, and matches key presses that arrive through
 * Qt's native event filter. registerHotKey translates the descriptor, and grabAll makes the grabs,
 * undoing them all if any is refused. Each accepted combination is kept in grabs_ under its id,
 * and nativeEventFilter later looks a press up there and calls the handler set by
 * installPressHandler. The filter is installed only once a handler is set, so no press is seen
 * before that call. Grabs last until unregisterHotKey or the destructor releases them and flushes
 * the connection.
 */
#include "pelmkit/ui/frame/PelmXcbHotkeyBackend.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <array>
#include <cstdlib>
#include <utility>

namespace pelm {

namespace {

// The lock modifiers a grab must ignore: Caps Lock and Num Lock (Mod2 on every common keymap).
constexpr std::array<std::uint16_t, 4> lockVariants{0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                    XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// Only these four modifiers count when a press is matched. Masking the event state with them drops
// Caps Lock, Num Lock and any other bits, so a press with Num Lock on still equals the grabbed
// modifiers; every value xModifiersForCarbon returns lies inside this mask.
constexpr std::uint16_t relevantModifiers =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

// One row of the table below: a Carbon virtual key code and the X keysym it is looked up as.
struct CarbonKey {
    std::uint32_t keyCode;
    std::uint32_t keysym;
};

// Carbon's kVK_ANSI_* and the common special keys, as X keysyms.
constexpr std::array<CarbonKey, 62> carbonKeys{{
    {0, 'a'},      {1, 's'},      {2, 'd'},     {3, 'f'},     {4, 'h'},      {5, 'g'},
    {6, 'z'},      {7, 'x'},      {8, 'c'},     {9, 'v'},     {11, 'b'},     {12, 'q'},
    {13, 'w'},     {14, 'e'},     {15, 'r'},    {16, 'y'},    {17, 't'},     {18, '1'},
    {19, '2'},     {20, '3'},     {21, '4'},    {22, '6'},    {23, '5'},     {24, '='},
    {25, '9'},     {26, '7'},     {27, '-'},    {28, '8'},    {29, '0'},     {30, ']'},
    {31, 'o'},     {32, 'u'},     {33, '['},    {34, 'i'},    {35, 'p'},     {36, 0xff0d},
    {37, 'l'},     {38, 'j'},     {39, '\''},   {40, 'k'},    {41, ';'},     {42, '\\'},
    {43, ','},     {44, '/'},     {45, 'n'},    {46, 'm'},    {47, '.'},     {48, 0xff09},
    {49, ' '},     {50, '`'},     {51, 0xff08}, {53, 0xff1b}, {122, 0xffbe}, {120, 0xffbf},
    {99, 0xffc0},  {118, 0xffc1}, {96, 0xffc2}, {97, 0xffc3}, {98, 0xffc4},  {100, 0xffc5},
    {101, 0xffc6}, {109, 0xffc7},
}};

}  // namespace

// Returns null when there is no QGuiApplication, the platform is not xcb, the X11 native interface
// or its connection is missing, or the server reports no screens; otherwise the backend works on
// the first screen's root window.
std::unique_ptr<PelmHotkeyBackend> PelmXcbHotkeyBackend::forRunningApplication() {
    auto* application = qGuiApp;
    if (application == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return nullptr;
    }
    xcb_connection_t* connection = x11->connection();
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(setup);
    // rem counts the screens the iterator has left; zero means the setup lists none, and data must
    // not be read.
    if (screen.rem == 0) {
        return nullptr;
    }
    return std::make_unique<PelmXcbHotkeyBackend>(connection, screen.data->root);
}

// The keysym table is allocated once per object and freed by the destructor; copying is deleted,
// so no two objects share it.
PelmXcbHotkeyBackend::PelmXcbHotkeyBackend(xcb_connection_t* connection, std::uint32_t rootWindow)
    : connection_(connection),
      rootWindow_(rootWindow),
      keySymbols_(xcb_key_symbols_alloc(connection)) {}

// Every stored grab is released for all four lock variants before the flush, so the ungrab
// requests reach the server instead of waiting in the output buffer. The filter is removed only if
// this object installed it and the application still exists.
PelmXcbHotkeyBackend::~PelmXcbHotkeyBackend() {
    for (const auto& [id, grab] : grabs_) {
        ungrab(grab.keycodes, grab.modifiers);
    }
    xcb_flush(connection_);
    if (filterInstalled_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    xcb_key_symbols_free(keySymbols_);
}

// Each call replaces the handler; the native event filter is installed at most once, on the first
// call made while a QCoreApplication exists.
void PelmXcbHotkeyBackend::installPressHandler(PressHandler handler) {
    handler_ = std::move(handler);
    if (!filterInstalled_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        filterInstalled_ = true;
    }
}

// Linear search of carbonKeys that returns the first row with a matching code; a code with no row,
// such as 10 or 52, gives none, and registerHotKey then refuses the hot key.
std::optional<std::uint32_t> PelmXcbHotkeyBackend::keysymForCarbonKeyCode(std::uint32_t keyCode) {
    for (const auto& key : carbonKeys) {
        if (key.keyCode == keyCode) {
            return key.keysym;
        }
    }
    return std::nullopt;
}

// Each Carbon flag sets one X bit on its own: Command with Shift gives Mod4 | Shift, and a mask
// with none of the four flags gives 0, a grab with no modifiers.
std::uint16_t PelmXcbHotkeyBackend::xModifiersForCarbon(std::uint32_t carbonModifiers) {
    std::uint16_t modifiers = 0;
    if ((carbonModifiers & PelmHotkeyDescriptor::commandFlag) != 0) {
        modifiers |= XCB_MOD_MASK_4;
    }
    if ((carbonModifiers & PelmHotkeyDescriptor::shiftFlag) != 0) {
        modifiers |= XCB_MOD_MASK_SHIFT;
    }
    if ((carbonModifiers & PelmHotkeyDescriptor::optionFlag) != 0) {
        modifiers |= XCB_MOD_MASK_1;
    }
    if ((carbonModifiers & PelmHotkeyDescriptor::controlFlag) != 0) {
        modifiers |= XCB_MOD_MASK_CONTROL;
    }
    return modifiers;
}

bool PelmXcbHotkeyBackend::registerHotKey(const PelmHotkeyDescriptor& descriptor, PelmHotkeyID id) {
    const auto keysym = keysymForCarbonKeyCode(descriptor.keyCode);
    if (!keysym) {
        return false;
    }
    // A keysym can sit on several physical keys, so every keycode that produces it is collected
    // and grabbed. xcb_key_symbols_get_keycode returns either null when the keymap has no such
    // key, or a heap array ended by XCB_NO_SYMBOL, which is freed here.
    std::vector<std::uint8_t> keycodes;
    if (xcb_keycode_t* found = xcb_key_symbols_get_keycode(keySymbols_, *keysym)) {
        for (const xcb_keycode_t* code = found; *code != XCB_NO_SYMBOL; ++code) {
            keycodes.push_back(*code);
        }
        std::free(found);
    }
    const std::uint16_t modifiers = xModifiersForCarbon(descriptor.carbonModifiers);
    // No keycode, or any refused grab, fails the registration with nothing stored and nothing left
    // grabbed.
    if (keycodes.empty() || !grabAll(keycodes, modifiers)) {
        return false;
    }
    // Stored only after every grab succeeded, keyed by the id's number; the filter matches presses
    // against these entries.
    grabs_[id.id] = Grab{id, std::move(keycodes), modifiers};
    return true;
}

// An id never registered, or already removed, is ignored; otherwise its grabs are released and
// flushed before the entry goes.
void PelmXcbHotkeyBackend::unregisterHotKey(PelmHotkeyID id) {
    if (const auto found = grabs_.find(id.id); found != grabs_.end()) {
        ungrab(found->second.keycodes, found->second.modifiers);
        xcb_flush(connection_);
        grabs_.erase(found);
    }
}

bool PelmXcbHotkeyBackend::grabAll(const std::vector<std::uint8_t>& keycodes,
                                   std::uint16_t modifiers) {
    // Checked requests report their errors through the cookies instead of the event queue. All
    // requests are sent first and only then checked, each xcb_request_check waiting for its reply;
    // two keycodes make eight grabs, one per keycode and lock variant. The 1 is owner_events, and
    // both modes are asynchronous, so the grab freezes no input.
    std::vector<xcb_void_cookie_t> cookies;
    for (const auto keycode : keycodes) {
        for (const auto lock : lockVariants) {
            cookies.push_back(xcb_grab_key_checked(
                connection_, 1, rootWindow_, static_cast<std::uint16_t>(modifiers | lock), keycode,
                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
    }
    // A single error refuses the whole combination.
    bool refused = false;
    for (const auto cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
            refused = true;
            std::free(error);
        }
    }
    if (refused) {
        // Half a combination would fire with Num Lock on and not without: give all of it back.
        ungrab(keycodes, modifiers);
        xcb_flush(connection_);
    }
    return !refused;
}

// Sends the release requests without flushing; each caller flushes afterwards.
void PelmXcbHotkeyBackend::ungrab(const std::vector<std::uint8_t>& keycodes,
                                  std::uint16_t modifiers) {
    for (const auto keycode : keycodes) {
        for (const auto lock : lockVariants) {
            xcb_ungrab_key(connection_, keycode, rootWindow_,
                           static_cast<std::uint16_t>(modifiers | lock));
        }
    }
}

// Returns true, which stops Qt from handling the event further, only when a press matched a grab
// and the handler ran.
bool PelmXcbHotkeyBackend::nativeEventFilter(const QByteArray& eventType, void* message,
                                             qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t" || message == nullptr) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Releases are not observed: only a press runs the action.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS) {
        return false;
    }
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    // Only presses reported for the root window, which the passive grabs on it produce, are
    // considered.
    if (press->root != rootWindow_ || press->event != rootWindow_) {
        return false;
    }
    // Control-Shift pressed with Num Lock on arrives as Shift|Control|Mod2 and is masked to
    // Shift|Control, equal to a grab registered for Control and Shift.
    const auto state = static_cast<std::uint16_t>(press->state & relevantModifiers);
    // The modifiers must match exactly and the key must be one of the grab's keycodes; the first
    // matching entry in id order wins. With no handler set, the press falls through and false is
    // returned.
    for (const auto& [id, grab] : grabs_) {
        if (grab.modifiers != state) {
            continue;
        }
        for (const auto keycode : grab.keycodes) {
            if (keycode == press->detail && handler_) {
                handler_(grab.id);
                return true;
            }
        }
    }
    return false;
}

}  // namespace pelm

/*
 * Drives the platform hotkey manager against a real X server. Each fixture test registers chords
 * by key code and modifier mask, presses keys through xdotool, then runs the Qt event loop until
 * the registered action has run. The X server and QApplication live in one X11TestApplication,
 * made before the suite's first test and deleted after its last. Every test therefore shares them
 * while getting its own manager. The last test checks the static translation from Carbon key codes
 * and masks to X keysyms and modifiers, and it needs no server.
 */
#include "pelmkit/ui/frame/PelmXcbHotkeyBackend.h"

#include "pelmkit/ui/frame/PelmGlobalHotkeyManager.h"
#include "tests/pelmkit/ui/frame/X11TestApplication.h"
#include "tests/support/QtEventLoop.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using pelm::PelmGlobalHotkeyManager;
using pelm::PelmHotkeyDescriptor;

// The last test shows that mask 0x1800 becomes Control plus Mod1 and that key code 17 becomes the
// keysym 't', which is why pressing ctrl+alt+t fires this chord.
constexpr PelmHotkeyDescriptor controlOptionT{17, 0x1800};
constexpr PelmHotkeyDescriptor controlOptionU{32, 0x1800};
constexpr PelmHotkeyDescriptor controlOptionY{16, 0x1800};

// A real X server of the test's own and the application on it; xdotool presses the keys the way
// a keyboard would (through the XTEST extension).
class PelmXcbHotkeyBackendTest : public ::testing::Test {
  protected:
    // Static, so one server and one application serve the whole suite; the manager is a plain
    // member, and gtest builds a new fixture object for each test, so every test starts with a
    // manager of its own.
    static void SetUpTestSuite() { application_ = new test_support::X11TestApplication(); }
    static void TearDownTestSuite() { delete application_; }

    static void press(const std::string& keys) {
        test_support::TemporaryDirectory output;
        // The child gets this process's environment, which is where an X client looks for its
        // display, so the keys land on the test's own server.
        const auto result = test_support::runProgram(
            "/usr/bin/xdotool", {"key", keys}, test_support::currentEnvironment(), output.path());
        // An ASSERT inside a void helper only returns from press; the calling test keeps running,
        // but gtest has already marked it failed.
        ASSERT_EQ(result.exitStatus, 0) << result.err;
    }

    PelmGlobalHotkeyManager manager{PelmGlobalHotkeyManager::platformBackend()};

  private:
    static inline test_support::X11TestApplication* application_ = nullptr;
};

TEST_F(PelmXcbHotkeyBackendTest, ControlAltTPressedAnywhereRunsTheActionOnce) {
    int toggles = 0;
    int others = 0;
    ASSERT_TRUE(manager.registerHotkey(controlOptionT, [&toggles] { ++toggles; }).has_value());
    ASSERT_TRUE(manager.registerHotkey(controlOptionU, [&others] { ++others; }).has_value());

    press("ctrl+alt+t");
    // Runs the event loop so the backend can read the key event from X and call the action; the
    // assertion fails if the count never reaches one.
    ASSERT_TRUE(test_support::processEventsUntil([&toggles] { return toggles == 1; }));
    // The release of the keys and a key pressed after them: still one run of the action.
    press("ctrl+alt+u");
    ASSERT_TRUE(test_support::processEventsUntil([&others] { return others == 1; }));
    // U's action ran after T's press and release were sent, so those earlier events have been
    // handled by now; a second run of T's action on the release would have shown up as 2.
    EXPECT_EQ(toggles, 1);
}

TEST_F(PelmXcbHotkeyBackendTest, AnUnregisteredKeyNoLongerRunsItsAction) {
    int toggles = 0;
    int others = 0;
    const auto id = manager.registerHotkey(controlOptionT, [&toggles] { ++toggles; });
    ASSERT_TRUE(manager.registerHotkey(controlOptionU, [&others] { ++others; }).has_value());
    // Only T is withdrawn; U stays registered as a marker that the event loop has caught up with
    // both presses.
    manager.unregister(*id);

    press("ctrl+alt+t");
    press("ctrl+alt+u");
    ASSERT_TRUE(test_support::processEventsUntil([&others] { return others == 1; }));
    // Once U's action has run, any event from the earlier ctrl+alt+t has been handled too, so zero
    // here means T's action really was not called.
    EXPECT_EQ(toggles, 0);
}

TEST_F(PelmXcbHotkeyBackendTest, AChordAnotherClientHoldsIsRefused) {
    // Another program (a desktop's shortcut daemon, say) grabbed Control-Alt-Y first.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    // A second connection is a second X client; a key grab belongs to one client, so the manager's
    // later grab of the same chord must collide with this one.
    ASSERT_EQ(xcb_connection_has_error(other), 0);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(other)).data;
    xcb_keycode_t keycode = 0;
    {
        const xcb_setup_t* setup = xcb_get_setup(other);
        auto* mapping = xcb_get_keyboard_mapping_reply(
            other,
            xcb_get_keyboard_mapping(
                other, setup->min_keycode,
                static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1)),
            nullptr);
        ASSERT_NE(mapping, nullptr);
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
        const int perCode = mapping->keysyms_per_keycode;
        // Takes the first keycode whose first keysym is lowercase y; X keysyms for ASCII letters
        // equal their character codes, so the comparison with 'y' is direct, and the loop stops
        // once keycode turns non-zero.
        for (int code = setup->min_keycode; code <= setup->max_keycode && keycode == 0; ++code) {
            if (keysyms[(code - setup->min_keycode) * perCode] == 'y') {
                keycode = static_cast<xcb_keycode_t>(code);
            }
        }
        // xcb hands back the reply in malloc'd memory that the caller owns.
        free(mapping);
    }
    ASSERT_NE(keycode, 0);
    // The checked request and xcb_request_check make the grab wait for the server's answer, so it
    // is in force before the manager tries; X refuses a second client's grab of the same key and
    // modifiers on the root window with an access error.
    auto* error = xcb_request_check(
        other, xcb_grab_key_checked(other, 1, screen->root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1,
                                    keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    ASSERT_EQ(error, nullptr);

    // The backend reports that refusal as an empty optional instead of a handle.
    EXPECT_EQ(manager.registerHotkey(controlOptionY, [] {}), std::nullopt);
    // Closing the connection drops the grabs this client made, so the chord is free again for
    // later tests.
    xcb_disconnect(other);
}

// Not a fixture test, so it needs no X server: the translations are static functions, and a code
// with no mapping, such as 52, comes back as nullopt.
TEST(PelmXcbHotkeyBackend, TranslatesCarbonKeysAndModifiers) {
    EXPECT_EQ(pelm::PelmXcbHotkeyBackend::keysymForCarbonKeyCode(17), std::uint32_t{'t'});
    EXPECT_EQ(pelm::PelmXcbHotkeyBackend::keysymForCarbonKeyCode(0), std::uint32_t{'a'});
    EXPECT_EQ(pelm::PelmXcbHotkeyBackend::keysymForCarbonKeyCode(52), std::nullopt);
    EXPECT_EQ(pelm::PelmXcbHotkeyBackend::xModifiersForCarbon(0x1800),
              XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
    EXPECT_EQ(pelm::PelmXcbHotkeyBackend::xModifiersForCarbon(0x300),
              XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT);
}

}  // namespace

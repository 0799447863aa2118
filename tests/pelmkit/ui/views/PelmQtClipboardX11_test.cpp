// The kit's clipboard on a real X server: another X client asks for the CLIPBOARD selection's
// targets, as a terminal or an editor does before it pastes, and for the text under them.

#include "pelmkit/ui/views/PelmQtClipboard.h"

#include "tests/pelmkit/ui/frame/X11TestApplication.h"
#include "tests/support/QtEventLoop.h"

#include <QMimeData>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// A plain xcb client of its own, apart from Qt's connection: what a paste in another program
// sees. The owner (Qt) answers on its own connection, so the test keeps Qt's events flowing while
// it waits for each answer.
class SelectionReader {
  public:
    SelectionReader() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_) != 0) {
            return;
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
        xcb_flush(connection_);
    }
    ~SelectionReader() { xcb_disconnect(connection_); }
    SelectionReader(const SelectionReader&) = delete;
    SelectionReader& operator=(const SelectionReader&) = delete;

    bool connected() const { return xcb_connection_has_error(connection_) == 0; }

    xcb_atom_t atom(const std::string& name) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(
                connection_,
                xcb_intern_atom(connection_, 0, static_cast<uint16_t>(name.size()), name.data()),
                nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    std::string atomName(xcb_atom_t atom) {
        std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> reply(
            xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr),
            &std::free);
        if (!reply) {
            return {};
        }
        return std::string(xcb_get_atom_name_name(reply.get()),
                           static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())));
    }

    // The CLIPBOARD selection converted to `target`: its bytes, or nothing when the owner
    // refused the target.
    std::optional<std::vector<std::uint8_t>> convert(const std::string& target) {
        const xcb_atom_t property = atom("PELM_TEST_SELECTION");
        xcb_convert_selection(connection_, window_, atom("CLIPBOARD"), atom(target), property,
                              XCB_CURRENT_TIME);
        xcb_flush(connection_);
        std::optional<xcb_atom_t> answered;
        test_support::processEventsUntil([&] {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                if ((event->response_type & 0x7f) == XCB_SELECTION_NOTIFY) {
                    answered = reinterpret_cast<xcb_selection_notify_event_t*>(event)->property;
                }
                std::free(event);
            }
            return answered.has_value();
        });
        if (!answered || *answered == xcb_atom_t{XCB_ATOM_NONE}) {
            return std::nullopt;
        }
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 1, window_, property,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                                   nullptr),
            &std::free);
        if (!reply) {
            return std::nullopt;
        }
        const auto* bytes = static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get()));
        const auto length = xcb_get_property_value_length(reply.get());
        return std::vector<std::uint8_t>(bytes, bytes + length);
    }

    // The names of the targets the owner offers.
    std::set<std::string> targets() {
        std::set<std::string> names;
        const auto bytes = convert("TARGETS");
        if (!bytes) {
            return names;
        }
        const auto* atoms = reinterpret_cast<const xcb_atom_t*>(bytes->data());
        for (std::size_t index = 0; index < bytes->size() / sizeof(xcb_atom_t); ++index) {
            names.insert(atomName(atoms[index]));
        }
        return names;
    }

    std::string text(const std::string& target) {
        const auto bytes = convert(target);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<refused>");
    }

  private:
    xcb_connection_t* connection_;
    xcb_window_t window_ = 0;
};

class PelmQtClipboardOnX11 : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { application_ = new test_support::X11TestApplication(); }
    static void TearDownTestSuite() {
        delete application_;
        application_ = nullptr;
    }

    static inline test_support::X11TestApplication* application_ = nullptr;
};

TEST_F(PelmQtClipboardOnX11, TextIsOfferedUnderEveryStandardTextTarget) {
    const std::string payload = "WIFI:T:WPA;S:Çay Ağı;P:p\\;w;;";
    const std::set<std::string> textTargets{"UTF8_STRING", "STRING", "TEXT", "text/plain",
                                            "text/plain;charset=utf-8"};
    const std::set<std::string> concealmentTargets{"x-kde-passwordManagerHint",
                                                   "org.nspasteboard.ConcealedType",
                                                   "org.nspasteboard.TransientType"};
    struct Case {
        const char* name;
        bool concealed;
    };
    const Case cases[] = {{"plain", false}, {"concealed", true}};
    SelectionReader reader;
    ASSERT_TRUE(reader.connected());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pelm::PelmQtClipboard clipboard;
        if (c.concealed) {
            clipboard.setConcealedText(QString::fromStdString(payload));
        } else {
            clipboard.setPlainText(QString::fromStdString(payload));
        }
        const std::set<std::string> offered = reader.targets();
        for (const std::string& target : textTargets) {
            EXPECT_TRUE(offered.contains(target)) << target;
        }
        for (const std::string& target : concealmentTargets) {
            EXPECT_EQ(offered.contains(target), c.concealed) << target;
        }
        EXPECT_EQ(reader.text("UTF8_STRING"), payload);
        EXPECT_EQ(reader.text("text/plain;charset=utf-8"), payload);
        if (c.concealed) {
            EXPECT_EQ(reader.text("x-kde-passwordManagerHint"), "secret");
        }
    }
}

}  // namespace

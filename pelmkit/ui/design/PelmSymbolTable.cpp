#include "pelmkit/ui/design/PelmSymbolTable.h"

#include <algorithm>
#include <array>

namespace pelm {

namespace {

// Sorted by name for the look-up. The right column is the Material Icons glyph's code point.
constexpr std::array<PelmSymbolTable::Entry, 149> symbolEntries{{
    {"antenna.radiowaves.left.and.right", 0xe1e2},             // wifi_tethering
    {"app.badge.checkmark.fill", 0xef40},                      // app_registration
    {"app.dashed", 0xe3c2},                                    // crop_free
    {"arrow.clockwise", 0xe5d5},                               // refresh
    {"arrow.clockwise.circle", 0xe863},                        // autorenew
    {"arrow.clockwise.circle.fill", 0xe2e7},                   // change_circle
    {"arrow.counterclockwise", 0xe8ba},                        // settings_backup_restore
    {"arrow.counterclockwise.circle.fill", 0xe8b3},            // restore
    {"arrow.down.app.fill", 0xe884},                           // get_app
    {"arrow.down.circle.fill", 0xf181},                        // arrow_circle_down
    {"arrow.triangle.2.circlepath", 0xe627},                   // sync
    {"arrow.triangle.2.circlepath.circle.fill", 0xe2e7},       // change_circle
    {"arrow.up.forward.app", 0xe89e},                          // open_in_new
    {"arrow.uturn.backward", 0xe166},                          // undo
    {"arrow.uturn.backward.circle", 0xe042},                   // replay
    {"arrow.uturn.backward.circle.fill", 0xe9d8},              // replay_circle_filled
    {"bell.badge.fill", 0xe7f7},                               // notifications_active
    {"bolt.badge.automatic.fill", 0xe3e5},                     // flash_auto
    {"bolt.batteryblock.fill", 0xe1a3},                        // battery_charging_full
    {"bolt.circle", 0xe932},                                   // offline_bolt
    {"bolt.circle.fill", 0xe932},                              // offline_bolt
    {"bolt.fill", 0xea0b},                                     // bolt
    {"bolt.horizontal.circle.fill", 0xec1c},                   // electric_bolt
    {"book.closed.fill", 0xe865},                              // book
    {"briefcase.fill", 0xe8f9},                                // work
    {"bubble.left.and.bubble.right.fill", 0xe0bf},             // forum
    {"bubble.left.and.exclamationmark.bubble.right", 0xe87f},  // feedback
    {"camera.metering.spot", 0xe3b4},                          // center_focus_strong
    {"camera.viewfinder", 0xe412},                             // photo_camera
    {"chart.bar.xaxis", 0xe26b},                               // bar_chart
    {"checkerboard.shield", 0xe32a},                           // security
    {"checkmark", 0xe5ca},                                     // check
    {"checkmark.circle.fill", 0xe86c},                         // check_circle
    {"checkmark.seal.fill", 0xef76},                           // verified
    {"checkmark.shield.fill", 0xe8e8},                         // verified_user
    {"checkmark.square.fill", 0xe834},                         // check_box
    {"chevron.down", 0xe5cf},                                  // expand_more
    {"chevron.left", 0xe5cb},                                  // chevron_left
    {"chevron.right", 0xe5cc},                                 // chevron_right
    {"chevron.up", 0xe5ce},                                    // expand_less
    {"chevron.up.chevron.down", 0xe5d7},                       // unfold_more
    {"circle", 0xe836},                                        // radio_button_unchecked
    {"circle.inset.filled", 0xe837},                           // radio_button_checked
    {"clock.arrow.circlepath", 0xe889},                        // history
    {"cup.and.saucer.fill", 0xe541},                           // local_cafe
    {"display", 0xe30c},                                       // desktop_windows
    {"display.2", 0xe30c},                                     // desktop_windows
    {"doc.on.clipboard", 0xe14f},                              // content_paste
    {"doc.on.doc", 0xe14d},                                    // content_copy
    {"doc.text.magnifyingglass", 0xe880},                      // find_in_page
    {"dock.rectangle", 0xe06c},                                // call_to_action
    {"exclamationmark.octagon.fill", 0xe160},                  // report
    {"exclamationmark.triangle.fill", 0xe002},                 // warning
    {"externaldrive.badge.timemachine", 0xe864},               // backup
    {"externaldrive.fill.badge.checkmark", 0xe1db},            // storage
    {"eye", 0xe8f4},                                           // visibility
    {"eye.fill", 0xe8f4},                                      // visibility
    {"eye.slash", 0xe8f5},                                     // visibility_off
    {"eye.slash.fill", 0xe8f5},                                // visibility_off
    {"flame.fill", 0xef55},                                    // local_fire_department
    {"folder", 0xe2c7},                                        // folder
    {"folder.badge.plus", 0xe2cc},                             // create_new_folder
    {"folder.fill", 0xe2c7},                                   // folder
    {"folder.fill.badge.gearshape", 0xe617},                   // folder_special
    {"gamecontroller.fill", 0xea28},                           // sports_esports
    {"gauge.with.dots.needle.33percent", 0xe9e4},              // speed
    {"gauge.with.dots.needle.67percent", 0xe9e4},              // speed
    {"gearshape.2.fill", 0xe8b9},                              // settings_applications
    {"gearshape.fill", 0xe8b8},                                // settings
    {"globe", 0xe894},                                         // language
    {"hammer.fill", 0xe869},                                   // build
    {"hand.raised.fill", 0xe925},                              // pan_tool
    {"headphones", 0xe310},                                    // headset
    {"info.circle.fill", 0xe88e},                              // info
    {"internaldrive.fill", 0xe1c2},                            // sd_storage
    {"key.fill", 0xe0da},                                      // vpn_key
    {"keyboard", 0xe312},                                      // keyboard
    {"keyboard.fill", 0xe312},                                 // keyboard
    {"ladybug.fill", 0xe868},                                  // bug_report
    {"laptopcomputer", 0xe31e},                                // laptop
    {"lightbulb.fill", 0xe0f0},                                // lightbulb
    {"link", 0xe157},                                          // link
    {"link.circle.fill", 0xe157},                              // link
    {"list.bullet.indent", 0xe23e},                            // format_indent_increase
    {"list.bullet.rectangle", 0xef42},                         // article
    {"lock.fill", 0xe897},                                     // lock
    {"lock.open", 0xe898},                                     // lock_open
    {"lock.shield.fill", 0xe32a},                              // security
    {"macwindow", 0xe069},                                     // web_asset
    {"macwindow.badge.plus", 0xe05c},                          // add_to_queue
    {"macwindow.on.rectangle", 0xe3e0},                        // filter_none
    {"magnifyingglass", 0xe8b6},                               // search
    {"memorychip", 0xe322},                                    // memory
    {"memorychip.fill", 0xe322},                               // memory
    {"menubar.rectangle", 0xe069},                             // web_asset
    {"moon.fill", 0xe3a8},                                     // brightness_3
    {"moon.stars.fill", 0xea46},                               // nights_stay
    {"moon.zzz.fill", 0xef44},                                 // bedtime
    {"note.text", 0xf1fc},                                     // sticky_note_2
    {"paintbrush.pointed.fill", 0xe3ae},                       // brush
    {"pencil", 0xe3c9},                                        // edit
    {"person.crop.circle.badge.plus", 0xe7fe},                 // person_add
    {"photo.on.rectangle.angled", 0xe413},                     // photo_library
    {"pin", 0xf10d},                                           // push_pin
    {"pin.fill", 0xf10d},                                      // push_pin
    {"play.fill", 0xe037},                                     // play_arrow
    {"plus", 0xe145},                                          // add
    {"plus.circle", 0xe148},                                   // add_circle_outline
    {"plus.circle.fill", 0xe147},                              // add_circle
    {"plus.magnifyingglass", 0xe8ff},                          // zoom_in
    {"plus.rectangle", 0xe146},                                // add_box
    {"plus.rectangle.on.rectangle", 0xe02e},                   // library_add
    {"qrcode", 0xef6b},                                        // qr_code
    {"qrcode.viewfinder", 0xf206},                             // qr_code_scanner
    {"rectangle.3.group", 0xe8f1},                             // view_quilt
    {"rectangle.inset.topright.filled", 0xe8aa},               // picture_in_picture
    {"rectangle.topthird.inset.filled", 0xe051},               // web
    {"safari", 0xe87a},                                        // explore
    {"scope", 0xe1b3},                                         // gps_fixed
    {"shield.lefthalf.filled", 0xe9e0},                        // shield
    {"slider.horizontal.2.square.on.square", 0xe99b},          // dashboard_customize
    {"slider.horizontal.3", 0xe429},                           // tune
    {"slider.horizontal.below.rectangle", 0xe429},             // tune
    {"sparkles", 0xe65f},                                      // auto_awesome
    {"sparkles.rectangle.stack.fill", 0xe661},                 // auto_awesome_motion
    {"square", 0xe835},                                        // check_box_outline_blank
    {"square.and.arrow.down", 0xf090},                         // download
    {"square.and.arrow.up", 0xe6b8},                           // ios_share
    {"square.grid.2x2.fill", 0xe9b0},                          // grid_view
    {"square.grid.3x3.fill", 0xe5c3},                          // apps
    {"square.stack.3d.up.fill", 0xe53b},                       // layers
    {"star", 0xe83a},                                          // star_border
    {"star.fill", 0xe838},                                     // star
    {"stethoscope", 0xf109},                                   // medical_services
    {"sun.max.fill", 0xe430},                                  // wb_sunny
    {"tag.fill", 0xe892},                                      // label
    {"terminal", 0xeb8e},                                      // terminal
    {"terminal.fill", 0xeb8e},                                 // terminal
    {"thermometer.medium", 0xf076},                            // thermostat
    {"trash", 0xe872},                                         // delete
    {"tray.full.fill", 0xe156},                                // inbox
    {"video.badge.checkmark", 0xea75},                         // video_settings
    {"wand.and.stars", 0xe663},                                // auto_fix_high
    {"waveform.path.ecg", 0xeaa2},                             // monitor_heart
    {"wifi", 0xe63e},                                          // wifi
    {"xmark", 0xe5cd},                                         // close
    {"xmark.circle", 0xe888},                                  // highlight_off
    {"xmark.circle.fill", 0xe5c9},                             // cancel
    {"xmark.octagon.fill", 0xe99a},                            // dangerous
}};

constexpr bool isSortedByName() {
    for (std::size_t index = 1; index < symbolEntries.size(); ++index) {
        if (!(symbolEntries[index - 1].name < symbolEntries[index].name)) {
            return false;
        }
    }
    return true;
}
static_assert(isSortedByName(), "the symbol table is searched by halves");

}  // namespace

std::span<const PelmSymbolTable::Entry> PelmSymbolTable::entries() {
    return symbolEntries;
}

std::optional<char32_t> PelmSymbolTable::codePoint(std::string_view name) {
    const auto found = std::lower_bound(
        symbolEntries.begin(), symbolEntries.end(), name,
        [](const Entry& entry, std::string_view wanted) { return entry.name < wanted; });
    if (found == symbolEntries.end() || found->name != name) {
        return std::nullopt;
    }
    return found->codePoint;
}

}  // namespace pelm

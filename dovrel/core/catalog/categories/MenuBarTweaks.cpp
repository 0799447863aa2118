/*
 * Builds the menu-bar category of the tweak catalog as thirteen TweakDescriptor rows, covering the
 * menu-bar clock, the spacing of status icons and the visibility of Control Center modules. Each
 * row ties a preferences domain and key to a value type, a recommended value, the macOS default, a
 * safety level and a service to restart. menuBarTweaks fills a local array with designated
 * initializers and passes it to moveRows, whose result it returns. A file-local helper supplies
 * the one option list that four Control Center rows share, so their numbers live in a single
 * place. No state outlives a call, and no call order is required.
 */
#include "dovrel/core/catalog/TweakCatalogTables.h"

#include "dovrel/core/catalog/TweakCatalogRows.h"

namespace dovrel::TweakCatalogTables {

namespace {

// Control Center's menu-bar modules share one visibility number: 18 always shows the item, 2 shows
// it while the module is in use, 8 hides it.
std::vector<TweakOption> controlCenterVisibilityOptions() {
    // Returns a new vector on each call, so every row that uses it gets its own list while all of
    // them take their numbers from this one place. Editing a value here changes the Sound,
    // Bluetooth, Now Playing and Focus rows together. The entries sit in the vector in the order
    // written, with Always Show first. The Siri row does not call this helper: it lists only 18
    // and 8, so Siri has no while-active setting. The anonymous namespace keeps the helper private
    // to this file.
    return {
        intOption(18, "Always Show", "Her Zaman Göster"),
        intOption(2, "When Active", "Etkinken"),
        intOption(8, "Hide", "Gizle"),
    };
}

}  // namespace

// Returns the menu-bar rows in the order written below, and builds a new set on every call because
// the array is local and not static. Five rows use the com.apple.menuextra.clock domain, two use
// NSGlobalDomain and six use com.apple.controlcenter. Every row pairs
// TweakSafetyLevel::restartsService with TweakServiceTarget::systemUIServer, so a new row that
// needs no restart must set its own level and target rather than copy these. In each choice row,
// both the recommended and the macOS default value are among its listed options; for example,
// Sound recommends 18 against a default of 2.
std::vector<TweakDescriptor> menuBarTweaks() {
    // The array's length comes from the number of initializers, so adding or removing a brace
    // block needs no other edit. Designated initializers must follow the order in which
    // TweakDescriptor declares its fields, so a new field goes in the same relative place. Fields
    // left out, such as numericRange on most rows, take their default member initializer or are
    // value-initialized. The two numeric rows keep their values inside their ranges. Spacing
    // recommends 8 against a default of 12: both lie between 4.0 and 24.0, and both are 4.0 plus a
    // multiple of 2.0. Padding recommends 6 against 8, both between 2.0 and 16.0.
    TweakDescriptor rows[] = {
        {
            .id = "menubar.clock-seconds",
            .category = TweakCategory::menubar,
            .titleEN = "Show Seconds in Menu Bar Clock",
            .titleTR = "Menü Çubuğu Saatinde Saniyeleri Göster",
            .descriptionEN = "Adds seconds to the time shown by the menu-bar clock.",
            .descriptionTR = "Menü çubuğu saatinin gösterdiği zamana saniyeleri ekler.",
            .domain = "com.apple.menuextra.clock",
            .key = "ShowSeconds",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::systemUIServer,
        },
        {
            .id = "menubar.clock-flash-separators",
            .category = TweakCategory::menubar,
            .titleEN = "Flash Clock Time Separators",
            .titleTR = "Saat Ayırıcılarını Yanıp Söndür",
            .descriptionEN = "Makes the colons between the hours and minutes of the menu-bar clock "
                             "flash every second.",
            .descriptionTR = "Menü çubuğu saatinde saat ile dakika arasındaki iki noktanın her "
                             "saniye yanıp sönmesini sağlar.",
            .domain = "com.apple.menuextra.clock",
            .key = "FlashDateSeparators",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::systemUIServer,
        },
        {
            .id = "menubar.clock-show-date",
            .category = TweakCategory::menubar,
            .titleEN = "Menu Bar Clock Date Visibility",
            .titleTR = "Menü Çubuğu Saatinde Tarihin Görünürlüğü",
            .descriptionEN = "Chooses whether the menu-bar clock shows the date: when there is "
                             "room for it, always or never.",
            .descriptionTR = "Menü çubuğu saatinin tarihi ne zaman göstereceğini seçer: yer "
                             "olduğunda, her zaman veya hiçbir zaman.",
            .domain = "com.apple.menuextra.clock",
            .key = "ShowDate",
            .valueType = TweakValueType::choice({
                intOption(0, "When Space Allows", "Yer Olduğunda"),
                intOption(1, "Always Show", "Her Zaman Göster"),
                intOption(2, "Never Show", "Hiçbir Zaman Gösterme"),
            }),
            .recommendedValue = TweakValue::makeInt(1),
            .macOSDefaultValue = TweakValue::makeInt(0),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::systemUIServer,
        },
        {
            .id = "menubar.status-item-spacing",
            .category = TweakCategory::menubar,
            .titleEN = "Menu Bar Status Icon Spacing",
            .titleTR = "Menü Çubuğu Durum Simgesi Aralığı",
            .descriptionEN = "Sets the space, in points, between the status icons on the right of "
                             "the menu bar; smaller values fit more icons.",
            .descriptionTR = "Menü çubuğunun sağındaki durum simgeleri arasındaki boşluğu punto "
                             "cinsinden belirler; küçük değerler daha çok simgeye yer açar.",
            .domain = "NSGlobalDomain",
            .key = "NSStatusItemSpacing",
            .valueType = TweakValueType::intType(),
            .recommendedValue = TweakValue::makeInt(8),
            .macOSDefaultValue = TweakValue::makeInt(12),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::systemUIServer,
            .numericRange = TweakNumericRange{4.0, 24.0, 2.0, "pt"},
        },
        {
            .id = "menubar.status-item-padding",
            .category = TweakCategory::menubar,
            .titleEN = "Menu Bar Icon Selection Padding",
            .titleTR = "Menü Çubuğu Simge Seçim Dolgusu",
            .descriptionEN = "Sets the padding, in points, on each side of a menu-bar status icon "
                             "inside the highlight shown when it is clicked.",
            .descriptionTR = "Bir menü çubuğu durum simgesine tıklandığında görünen vurgunun "
                             "içinde simgenin iki yanında kalan dolguyu punto cinsinden belirler.",
            .domain = "NSGlobalDomain",
            .key = "NSStatusItemSelectionPadding",
            .valueType = TweakValueType::intType(),
            .recommendedValue = TweakValue::makeInt(6),
            .macOSDefaultValue = TweakValue::makeInt(8),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::systemUIServer,
            .numericRange = TweakNumericRange{2.0, 16.0, 1.0, "pt"},
        },
        {
            .id = "menubar.clock-24h",
            .category = TweakCategory::menubar,
            .titleEN = "24-Hour Menu Bar Clock",
            .titleTR = "24 Saatlik Menü Çubuğu Saati",
            .descriptionEN = "Shows the menu-bar clock in 24-hour time instead of with AM and PM.",
            .descriptionTR = "Menü çubuğu saatini ÖÖ ve ÖS yerine 24 saat biçiminde gösterir.",
            .domain = "com.apple.menuextra.clock",
            .key = "Show24Hour",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::systemUIServer,
        },
        {
            .id = "menubar.clock-day-of-week",
            .category = TweakCategory::menubar,
            .titleEN = "Show Day of Week in Clock",
            .titleTR = "Saatte Haftanın Gününü Göster",
            .descriptionEN = "Shows the day of the week next to the time in the menu-bar clock.",
            .descriptionTR = "Menü çubuğu saatinde zamanın yanında haftanın gününü gösterir.",
            .domain = "com.apple.menuextra.clock",
            .key = "ShowDayOfWeek",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::systemUIServer,
        },
        {
            .id = "menubar.battery-percentage",
            .category = TweakCategory::menubar,
            .titleEN = "Show Battery Percentage in Menu Bar",
            .titleTR = "Menü Çubuğunda Pil Yüzdesini Göster",
            .descriptionEN = "Shows the remaining battery charge as a percentage next to the "
                             "battery icon in the menu bar.",
            .descriptionTR = "Menü çubuğundaki pil simgesinin yanında kalan şarjı yüzde olarak "
                             "gösterir.",
            .domain = "com.apple.controlcenter",
            .key = "BatteryShowPercentage",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::systemUIServer,
        },
        {
            .id = "menubar.sound-always-show",
            .category = TweakCategory::menubar,
            .titleEN = "Sound Control Visibility in Menu Bar",
            .titleTR = "Menü Çubuğunda Ses Denetiminin Görünürlüğü",
            .descriptionEN = "Chooses whether the Sound control appears in the menu bar always, "
                             "only while it is active, or not at all.",
            .descriptionTR = "Ses denetiminin menü çubuğunda ne zaman görüneceğini seçer: her "
                             "zaman, yalnızca etkinken veya hiçbir zaman.",
            .domain = "com.apple.controlcenter",
            .key = "Sound",
            .valueType = TweakValueType::choice(controlCenterVisibilityOptions()),
            .recommendedValue = TweakValue::makeInt(18),
            .macOSDefaultValue = TweakValue::makeInt(2),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::systemUIServer,
        },
        {
            .id = "menubar.bluetooth-show",
            .category = TweakCategory::menubar,
            .titleEN = "Bluetooth Icon Visibility in Menu Bar",
            .titleTR = "Menü Çubuğunda Bluetooth Simgesinin Görünürlüğü",
            .descriptionEN = "Chooses whether the Bluetooth icon appears in the menu bar always, "
                             "only while it is active, or not at all.",
            .descriptionTR = "Bluetooth simgesinin menü çubuğunda ne zaman görüneceğini seçer: "
                             "her zaman, yalnızca etkinken veya hiçbir zaman.",
            .domain = "com.apple.controlcenter",
            .key = "Bluetooth",
            .valueType = TweakValueType::choice(controlCenterVisibilityOptions()),
            .recommendedValue = TweakValue::makeInt(18),
            .macOSDefaultValue = TweakValue::makeInt(2),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::systemUIServer,
        },
        {
            .id = "menubar.nowplaying-show",
            .category = TweakCategory::menubar,
            .titleEN = "Now Playing Control in Menu Bar",
            .titleTR = "Menü Çubuğunda Şu An Çalan Denetimi",
            .descriptionEN = "Chooses whether the Now Playing control appears in the menu bar "
                             "always, only while media is playing, or not at all.",
            .descriptionTR = "Şu An Çalan denetiminin menü çubuğunda ne zaman görüneceğini seçer: "
                             "her zaman, yalnızca bir şey çalarken veya hiçbir zaman.",
            .domain = "com.apple.controlcenter",
            .key = "NowPlaying",
            .valueType = TweakValueType::choice(controlCenterVisibilityOptions()),
            .recommendedValue = TweakValue::makeInt(2),
            .macOSDefaultValue = TweakValue::makeInt(2),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::systemUIServer,
        },
        {
            .id = "menubar.focus-modes-show",
            .category = TweakCategory::menubar,
            .titleEN = "Focus / Do Not Disturb Icon in Menu Bar",
            .titleTR = "Menü Çubuğunda Odak / Rahatsız Etme Simgesi",
            .descriptionEN = "Chooses whether the Focus icon appears in the menu bar always, only "
                             "while a Focus such as Do Not Disturb is on, or not at all.",
            .descriptionTR = "Odak simgesinin menü çubuğunda ne zaman görüneceğini seçer: her "
                             "zaman, yalnızca Rahatsız Etme gibi bir Odak açıkken veya hiçbir "
                             "zaman.",
            .domain = "com.apple.controlcenter",
            .key = "FocusModes",
            .valueType = TweakValueType::choice(controlCenterVisibilityOptions()),
            .recommendedValue = TweakValue::makeInt(2),
            .macOSDefaultValue = TweakValue::makeInt(2),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::systemUIServer,
        },
        {
            .id = "menubar.siri-show",
            .category = TweakCategory::menubar,
            .titleEN = "Siri Icon Visibility in Menu Bar",
            .titleTR = "Menü Çubuğunda Siri Simgesinin Görünürlüğü",
            .descriptionEN = "Shows or hides the Siri icon in the menu bar.",
            .descriptionTR = "Menü çubuğundaki Siri simgesini gösterir veya gizler.",
            .domain = "com.apple.controlcenter",
            .key = "Siri",
            .valueType = TweakValueType::choice({
                intOption(18, "Show", "Göster"),
                intOption(8, "Hide", "Gizle"),
            }),
            .recommendedValue = TweakValue::makeInt(8),
            .macOSDefaultValue = TweakValue::makeInt(18),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::systemUIServer,
        },
    };
    // The array ends with this function, so moveRows produces the returned vector from it here.
    // Because the return type is a std::vector by value, each caller gets its own collection.
    // Nothing reads rows after this line.
    return moveRows(rows);
}

}  // namespace dovrel::TweakCatalogTables

/*
 * Builds the catalog rows for window, Space, Mission Control and Stage Manager settings, each one
 * a TweakDescriptor that ties a stable dotted id and English and Turkish text to a defaults domain
 * and key. Each row also carries its value type, a recommended value, the value macOS uses by
 * default, a safety level and a service to restart. Float rows add a numeric range whose last part
 * is the unit "s". windowTweaks fills a local array with these rows and hands it to moveRows,
 * which produces the vector the caller receives.
 */
#include "dovrel/core/catalog/TweakCatalogTables.h"

#include "dovrel/core/catalog/TweakCatalogRows.h"

namespace dovrel::TweakCatalogTables {

// Builds a new vector on each call from the seventeen rows below, all tagged
// TweakCategory::windows and spread over three domains: NSGlobalDomain, com.apple.dock and
// com.apple.WindowManager. Every row here pairs restartsService with a Finder or Dock restart
// target and instantSafe with TweakServiceTarget::none. The WindowManager rows restart the Dock,
// not a service of their own. A new row should keep these pairings unless the setting is known to
// behave otherwise. Each id must stay unique, and recommended and default values must use the same
// TweakValue maker that matches the row's valueType.
std::vector<TweakDescriptor> windowTweaks() {
    // Each row uses C++20 designated initializers. Their fields must appear in the order
    // TweakDescriptor declares them, and any field left out is value-initialized. This is why only
    // the float rows name numericRange. Every recommended and default float lies inside its row's
    // range. For example, springing-delay recommends 0.1 and defaults to 0.5, both inside 0.0 to
    // 2.0. For choice rows, the recommended and default values repeat the first argument of one of
    // the options: "Maximize", "always" and "fullscreen" as strings, and 0 or 1 for the wallpaper
    // setting. A new option or value must use that same literal and the same string or int kind.
    // Several rows recommend the same value macOS already uses, such as double-click, app grouping
    // and edge-drag tiling.
    TweakDescriptor rows[] = {
        {
            .id = "windows.springing-enabled",
            .category = TweakCategory::windows,
            .titleEN = "Enable Spring-Loaded Folders",
            .titleTR = "Yaylı Klasörleri Etkinleştir",
            .descriptionEN = "Opens a folder by itself when you hold a dragged item over it, so "
                             "you can drop files deep in a folder hierarchy without letting go.",
            .descriptionTR = "Sürüklediğiniz bir öğeyi bir klasörün üzerinde beklettiğinizde "
                             "klasörü kendiliğinden açar; böylece bırakmadan iç içe klasörlerin "
                             "derinlerine dosya taşıyabilirsiniz.",
            // Both springing settings are keys of the global domain, not domains of their own.
            .domain = "NSGlobalDomain",
            .key = "com.apple.springing.enabled",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::finder,
        },
        {
            .id = "windows.springing-delay",
            .category = TweakCategory::windows,
            .titleEN = "Spring-Loaded Folder Hover Delay",
            .titleTR = "Yaylı Klasör Bekleme Gecikmesi",
            .descriptionEN = "Sets how long a dragged item must hover over a folder before the "
                             "folder springs open.",
            .descriptionTR = "Sürüklenen bir öğenin, klasör kendiliğinden açılmadan önce "
                             "klasörün üzerinde ne kadar beklemesi gerektiğini belirler.",
            .domain = "NSGlobalDomain",
            .key = "com.apple.springing.delay",
            .valueType = TweakValueType::floatType(),
            .recommendedValue = TweakValue::makeFloat(0.1),
            .macOSDefaultValue = TweakValue::makeFloat(0.5),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::finder,
            .numericRange = TweakNumericRange{0.0, 2.0, 0.05, "s"},
        },
        {
            .id = "windows.resize-time",
            .category = TweakCategory::windows,
            .titleEN = "Sheet & Window Resize Animation Time",
            .titleTR = "Sayfa ve Pencere Boyutlandırma Animasyon Süresi",
            .descriptionEN = "Sets the length of the animation that apps play when a window "
                             "resizes itself or a sheet slides open; lower values feel snappier.",
            .descriptionTR = "Uygulamalarda bir pencere kendiliğinden boyutlandığında ya da bir "
                             "sayfa kayarak açıldığında oynatılan animasyonun süresini belirler; "
                             "düşük değerler daha çevik hissettirir.",
            .domain = "NSGlobalDomain",
            .key = "NSWindowResizeTime",
            .valueType = TweakValueType::floatType(),
            .recommendedValue = TweakValue::makeFloat(0.01),
            .macOSDefaultValue = TweakValue::makeFloat(0.2),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
            .numericRange = TweakNumericRange{0.001, 0.5, 0.01, "s"},
        },
        {
            .id = "windows.expose-duration",
            .category = TweakCategory::windows,
            .titleEN = "Mission Control Animation Duration",
            .titleTR = "Mission Control Animasyon Süresi",
            .descriptionEN = "Sets how long the animation into and out of Mission Control takes.",
            .descriptionTR = "Mission Control'e giriş ve çıkış animasyonunun ne kadar süreceğini "
                             "belirler.",
            .domain = "com.apple.dock",
            .key = "expose-animation-duration",
            .valueType = TweakValueType::floatType(),
            .recommendedValue = TweakValue::makeFloat(0.1),
            .macOSDefaultValue = TweakValue::makeFloat(0.25),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::dock,
            .numericRange = TweakNumericRange{0.0, 1.0, 0.05, "s"},
        },
        {
            .id = "windows.mru-spaces",
            .category = TweakCategory::windows,
            .titleEN = "Auto-Rearrange Spaces by Recent Use",
            .titleTR = "Alanları Son Kullanıma Göre Otomatik Düzenle",
            .descriptionEN = "Lets macOS reorder your Spaces by how recently you used them; when "
                             "off, they keep a fixed order.",
            .descriptionTR = "macOS'in Alanları en son ne zaman kullandığınıza göre yeniden "
                             "sıralamasına izin verir; kapalıyken Alanlar sabit bir sırada kalır.",
            .domain = "com.apple.dock",
            .key = "mru-spaces",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::dock,
        },
        {
            .id = "windows.drag-on-gesture",
            .category = TweakCategory::windows,
            .titleEN = "Drag Windows Anywhere with ⌃⌘ + Click",
            .titleTR = "⌃⌘ + Tıklama ile Pencereyi Her Yerinden Sürükle",
            .descriptionEN = "Lets you move a window by holding Control and Command and dragging "
                             "anywhere inside it, not only by its title bar.",
            .descriptionTR = "Control ve Command tuşlarını basılı tutarak bir pencereyi yalnızca "
                             "başlık çubuğundan değil, içindeki herhangi bir yerden sürükleyip "
                             "taşımanızı sağlar.",
            .domain = "NSGlobalDomain",
            .key = "NSWindowShouldDragOnGesture",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "windows.group-by-app",
            .category = TweakCategory::windows,
            .titleEN = "Group Windows by App in Mission Control",
            .titleTR = "Mission Control'de Pencereleri Uygulamaya Göre Grupla",
            .descriptionEN = "Groups each app's windows together in Mission Control instead of "
                             "spreading them out one by one.",
            .descriptionTR = "Mission Control'de her uygulamanın pencerelerini tek tek dağıtmak "
                             "yerine bir arada gruplar.",
            .domain = "com.apple.dock",
            .key = "expose-group-apps",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::dock,
        },
        {
            .id = "windows.double-click-titlebar",
            .category = TweakCategory::windows,
            .titleEN = "Double-Click Window Title Bar Action",
            .titleTR = "Başlık Çubuğuna Çift Tıklama Eylemi",
            .descriptionEN = "Chooses what a double-click on a window's title bar does: zoom the "
                             "window, minimize it into the Dock, or nothing.",
            .descriptionTR = "Bir pencerenin başlık çubuğuna çift tıklamanın ne yapacağını seçer: "
                             "pencereyi büyütmek, Dock'a küçültmek ya da hiçbir şey yapmamak.",
            .domain = "NSGlobalDomain",
            .key = "AppleActionOnDoubleClick",
            .valueType = TweakValueType::choice({
                stringOption("Maximize", "Zoom / Fill", "Büyüt / Doldur"),
                stringOption("Minimize", "Minimize", "Küçült"),
                stringOption("None", "Do Nothing", "Hiçbir Şey Yapma"),
            }),
            .recommendedValue = TweakValue::makeString("Maximize"),
            .macOSDefaultValue = TweakValue::makeString("Maximize"),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "windows.tabbing-mode",
            .category = TweakCategory::windows,
            .titleEN = "Prefer Tabs When Opening Documents",
            .titleTR = "Belgeleri Açarken Sekmeleri Tercih Et",
            .descriptionEN = "Chooses when apps that support tabs open new documents in a tab "
                             "rather than in a new window.",
            .descriptionTR = "Sekmeleri destekleyen uygulamaların yeni belgeleri ne zaman yeni "
                             "bir pencere yerine sekmede açacağını seçer.",
            .domain = "NSGlobalDomain",
            .key = "AppleWindowTabbingMode",
            .valueType = TweakValueType::choice({
                stringOption("always", "Always", "Her Zaman"),
                stringOption("fullscreen", "Full Screen Only", "Yalnızca Tam Ekranda"),
                stringOption("manual", "Never", "Hiçbir Zaman"),
            }),
            .recommendedValue = TweakValue::makeString("always"),
            .macOSDefaultValue = TweakValue::makeString("fullscreen"),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "windows.click-wallpaper-reveal",
            .category = TweakCategory::windows,
            .titleEN = "Click Wallpaper to Reveal Desktop",
            .titleTR = "Masaüstünü Göstermek İçin Duvar Kâğıdına Tıkla",
            .descriptionEN = "Chooses whether clicking the wallpaper moves all windows aside to "
                             "show the desktop always, or only while Stage Manager is on.",
            .descriptionTR = "Duvar kâğıdına tıklamanın, masaüstünü göstermek için tüm "
                             "pencereleri her zaman mı yoksa yalnızca Stage Manager açıkken mi "
                             "kenara çekeceğini seçer.",
            .domain = "com.apple.WindowManager",
            .key = "EnableStandardClickToShowDesktop",
            .valueType = TweakValueType::choice({
                intOption(0, "Only in Stage Manager", "Yalnızca Stage Manager'da"),
                intOption(1, "Always (Default)", "Her Zaman (Varsayılan)"),
            }),
            .recommendedValue = TweakValue::makeInt(0),
            .macOSDefaultValue = TweakValue::makeInt(1),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::dock,
        },
        {
            .id = "windows.stage-manager-hide-widgets",
            .category = TweakCategory::windows,
            .titleEN = "Hide Desktop Widgets",
            .titleTR = "Masaüstü Araç Takımlarını Gizle",
            .descriptionEN = "Hides the widgets placed on the desktop while Stage Manager is off.",
            .descriptionTR = "Stage Manager kapalıyken masaüstüne yerleştirilen araç takımlarını "
                             "gizler.",
            .domain = "com.apple.WindowManager",
            .key = "StandardHideWidgets",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::dock,
        },
        {
            .id = "windows.stage-manager-hide-desktop",
            .category = TweakCategory::windows,
            .titleEN = "Hide Desktop Items in Stage Manager",
            .titleTR = "Stage Manager'da Masaüstü Öğelerini Gizle",
            .descriptionEN = "Hides the files and folders on the desktop while Stage Manager is "
                             "on.",
            .descriptionTR = "Stage Manager açıkken masaüstündeki dosya ve klasörleri gizler.",
            .domain = "com.apple.WindowManager",
            .key = "HideDesktop",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::dock,
        },
        {
            .id = "windows.tiled-window-margins",
            .category = TweakCategory::windows,
            .titleEN = "Tiled Windows Have Margins",
            .titleTR = "Döşenen Pencerelerde Kenar Boşluğu",
            .descriptionEN = "Leaves a small gap between tiled windows and around the screen "
                             "edges; when off, tiled windows fill the space edge to edge.",
            .descriptionTR = "Döşenen pencerelerin arasında ve ekran kenarlarında küçük bir "
                             "boşluk bırakır; kapalıyken döşenen pencereler alanı kenardan kenara "
                             "doldurur.",
            .domain = "com.apple.WindowManager",
            .key = "EnableTiledWindowMargins",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::dock,
        },
        {
            .id = "windows.edge-space-delay",
            .category = TweakCategory::windows,
            .titleEN = "Edge-Drag Space Switch Delay",
            .titleTR = "Kenara Sürüklemede Alan Geçiş Gecikmesi",
            .descriptionEN = "Sets how long a window dragged to the edge of the screen must stay "
                             "there before macOS switches to the neighbouring Space.",
            .descriptionTR = "Ekranın kenarına sürüklenen bir pencerenin, macOS komşu Alana "
                             "geçmeden önce orada ne kadar beklemesi gerektiğini belirler.",
            .domain = "com.apple.dock",
            .key = "workspaces-edge-delay",
            .valueType = TweakValueType::floatType(),
            .recommendedValue = TweakValue::makeFloat(0.25),
            .macOSDefaultValue = TweakValue::makeFloat(0.75),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::dock,
            .numericRange = TweakNumericRange{0.0, 1.5, 0.05, "s"},
        },
        {
            .id = "windows.stage-manager-enabled",
            .category = TweakCategory::windows,
            .titleEN = "Enable macOS Stage Manager",
            .titleTR = "macOS Stage Manager'ı Etkinleştir",
            .descriptionEN = "Turns on Stage Manager, which keeps the current app's windows in the "
                             "center and lines up your other apps as thumbnails at the side of the "
                             "screen.",
            .descriptionTR = "Stage Manager'ı açar: etkin uygulamanın pencereleri ortada kalır, "
                             "diğer uygulamalarınız ekranın kenarında küçük resimler olarak "
                             "sıralanır.",
            .domain = "com.apple.WindowManager",
            .key = "GloballyEnabled",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::dock,
        },
        {
            .id = "windows.tiling-edge-drag",
            .category = TweakCategory::windows,
            .titleEN = "Drag Windows to Screen Edges to Tile",
            .titleTR = "Döşemek İçin Pencereleri Ekran Kenarlarına Sürükle",
            .descriptionEN = "Tiles a window to fill half or a quarter of the screen when you drag "
                             "it to an edge or a corner of the screen.",
            .descriptionTR = "Bir pencereyi ekranın bir kenarına ya da köşesine sürüklediğinizde "
                             "pencereyi ekranın yarısını ya da çeyreğini kaplayacak biçimde "
                             "döşer.",
            .domain = "com.apple.WindowManager",
            .key = "EnableTilingByEdgeDrag",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::dock,
        },
        {
            .id = "windows.tiling-option-key",
            .category = TweakCategory::windows,
            .titleEN = "Hold ⌥ Option While Dragging to Tile",
            .titleTR = "Döşemek İçin Sürüklerken ⌥ Option Tuşunu Basılı Tut",
            .descriptionEN = "Shows the tiling areas as soon as you hold Option while dragging a "
                             "window, so you can tile it without reaching the edge of the screen.",
            .descriptionTR = "Bir pencereyi sürüklerken Option tuşunu basılı tuttuğunuzda döşeme "
                             "alanlarını hemen gösterir; böylece ekranın kenarına gitmeden "
                             "pencereyi döşeyebilirsiniz.",
            .domain = "com.apple.WindowManager",
            .key = "EnableTilingOptionAccelerator",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::dock,
        },
    };
    // The array's length comes from its initializer list, so adding or removing a row needs no
    // count to be changed here. The array lives only for this call, and moveRows turns it into the
    // vector that the function returns.
    return moveRows(rows);
}

}  // namespace dovrel::TweakCatalogTables

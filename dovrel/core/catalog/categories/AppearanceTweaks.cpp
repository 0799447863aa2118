/*
 * Lists the appearance tweaks as eleven TweakDescriptor rows and hands them over as one vector
 * through moveRows. Seven rows write NSGlobalDomain and four write com.apple.universalaccess. Only
 * the font smoothing row sets useCurrentHost. Only the row that keeps the menu bar visible in full
 * screen is restartsService, with systemUIServer as its target; every other row is instantSafe
 * with restartTarget none. The three choice rows build their options with intOption, so each
 * option id is the number's text, such as "-1" for Graphite or "2" for medium smoothing.
 */
#include "dovrel/core/catalog/TweakCatalogTables.h"

#include "dovrel/core/catalog/TweakCatalogRows.h"

namespace dovrel::TweakCatalogTables {

// Builds every row anew on each call, as a local array of strings and values, so no row is shared
// between calls or kept after the vector is returned. C++ requires designated initializers to
// follow the order in which TweakDescriptor declares its fields. That is why useCurrentHost sits
// between key and valueType in the font smoothing row, and any field added to a row must go in
// that same place. A field left out keeps its default. In every choice row, both recommendedValue
// and macOSDefaultValue are also one of the row's option values, for example 1 and 2 for font
// smoothing.
std::vector<TweakDescriptor> appearanceTweaks() {
    // The array's size is deduced from the rows and passed to moveRows as its template argument,
    // so adding or removing a row needs no other change here. The returned vector keeps the rows
    // in the order written. Five rows recommend something other than the macOS default: font
    // smoothing 1 against 2, scroller paging 1 against 0, and three bools recommended true against
    // a default of false. The other six recommend the default itself. The accent color options are
    // listed as written rather than sorted by value, so Graphite's -1 comes first and Red's 0
    // comes fifth.
    TweakDescriptor rows[] = {
        {
            .id = "appearance.accent-color",
            .category = TweakCategory::appearance,
            .titleEN = "System Accent Color",
            .titleTR = "Sistem Vurgu Rengi",
            .descriptionEN = "Changes the macOS highlight and control accent color across buttons, "
                             "selections, and focus rings.",
            .descriptionTR = "macOS genelindeki düğme, seçim ve odak vurgu rengini değiştirir.",
            .domain = "NSGlobalDomain",
            .key = "AppleAccentColor",
            .valueType = TweakValueType::choice({
                intOption(-1, "Graphite", "Grafit"),
                intOption(4, "Blue (Default)", "Mavi (Varsayılan)"),
                intOption(5, "Purple", "Mor"),
                intOption(6, "Pink", "Pembe"),
                intOption(0, "Red", "Kırmızı"),
                intOption(1, "Orange", "Turuncu"),
                intOption(2, "Yellow", "Sarı"),
                intOption(3, "Green", "Yeşil"),
            }),
            .recommendedValue = TweakValue::makeInt(4),
            .macOSDefaultValue = TweakValue::makeInt(4),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "appearance.font-smoothing-level",
            .category = TweakCategory::appearance,
            .titleEN = "Fine Font Smoothing Level (0–3)",
            .titleTR = "İnce Yazı Yumuşatma Düzeyi (0–3)",
            .descriptionEN = "Sets how strongly macOS smooths and thickens text; 0 turns smoothing "
                             "off for thinner, crisper glyphs. Apps pick up the change when they "
                             "are next opened.",
            .descriptionTR = "macOS'in metni ne kadar yumuşatıp kalınlaştıracağını belirler; 0 "
                             "yumuşatmayı kapatarak daha ince ve keskin harfler verir. Uygulamalar "
                             "değişikliği bir sonraki açılışta uygular.",
            // Font smoothing is kept per machine, so it lives in the current-host preferences.
            .domain = "NSGlobalDomain",
            .key = "AppleFontSmoothing",
            .useCurrentHost = true,
            .valueType = TweakValueType::choice({
                intOption(0, "0 · Off / Crisp", "0 · Kapalı / Keskin"),
                intOption(1, "1 · Light", "1 · Hafif"),
                intOption(2, "2 · Medium (Default)", "2 · Orta (Varsayılan)"),
                intOption(3, "3 · Strong", "3 · Güçlü"),
            }),
            .recommendedValue = TweakValue::makeInt(1),
            .macOSDefaultValue = TweakValue::makeInt(2),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "appearance.auto-theme",
            .category = TweakCategory::appearance,
            .titleEN = "Auto-Switch Light & Dark Appearance",
            .titleTR = "Açık ve Koyu Görünüm Arasında Otomatik Geçiş",
            .descriptionEN = "Switches macOS between the Light and Dark appearance automatically "
                             "according to the time of day.",
            .descriptionTR = "macOS'i günün saatine göre Açık ve Koyu görünüm arasında otomatik "
                             "olarak geçirir.",
            .domain = "NSGlobalDomain",
            .key = "AppleInterfaceStyleSwitchesAutomatically",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "appearance.wallpaper-tinting",
            .category = TweakCategory::appearance,
            .titleEN = "Disable Wallpaper Tinting in Windows",
            .titleTR = "Pencerelerde Duvar Kâğıdı Renklendirmesini Kapat",
            .descriptionEN =
                "Stops window backgrounds from taking on a tint from the colors of the "
                "desktop picture, so windows keep a neutral gray.",
            .descriptionTR = "Pencere arka planlarının masaüstü resminin renklerinden ton almasını "
                             "engeller; pencereler nötr gri kalır.",
            .domain = "NSGlobalDomain",
            .key = "AppleReduceDesktopTinting",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "appearance.cursor-shake-locate",
            .category = TweakCategory::appearance,
            .titleEN = "Disable Shake-Mouse-to-Locate Cursor",
            .titleTR = "İmleci Bulmak İçin Sallamayı Kapat",
            .descriptionEN =
                "Stops the pointer from briefly growing large when you shake the mouse "
                "or move a finger quickly on the trackpad.",
            .descriptionTR = "Fareyi salladığınızda veya parmağınızı trackpad üzerinde hızla "
                             "gezdirdiğinizde imlecin bir anlığına büyümesini engeller.",
            .domain = "NSGlobalDomain",
            .key = "CGDisableCursorLocationMagnification",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "appearance.scroller-paging",
            .category = TweakCategory::appearance,
            .titleEN = "Click in Scrollbar Track Behavior",
            .titleTR = "Kaydırma Çubuğu İzine Tıklama Davranışı",
            .descriptionEN = "Chooses whether a click in the empty track of a scroll bar moves one "
                             "page at a time or jumps straight to the clicked spot.",
            .descriptionTR =
                "Kaydırma çubuğunun boş izine tıklandığında bir sayfa mı ilerleneceğini "
                "yoksa doğrudan tıklanan yere mi atlanacağını belirler.",
            .domain = "NSGlobalDomain",
            .key = "AppleScrollerPagingBehavior",
            .valueType = TweakValueType::choice({
                intOption(0, "Next Page (Default)", "Sonraki Sayfa (Varsayılan)"),
                intOption(1, "Jump to Clicked Spot", "Tıklanan Yere Atla"),
            }),
            .recommendedValue = TweakValue::makeInt(1),
            .macOSDefaultValue = TweakValue::makeInt(0),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "appearance.menubar-fullscreen",
            .category = TweakCategory::appearance,
            .titleEN = "Keep Menu Bar Visible in Full Screen",
            .titleTR = "Tam Ekranda Menü Çubuğunu Görünür Tut",
            .descriptionEN = "Keeps the menu bar shown in full-screen apps instead of hiding it "
                             "until the pointer reaches the top of the screen.",
            .descriptionTR = "Tam ekran uygulamalarda menü çubuğunu, imleç ekranın üst kenarına "
                             "gelene kadar gizlemek yerine sürekli gösterir.",
            .domain = "NSGlobalDomain",
            .key = "AppleMenuBarVisibleInFullscreen",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::systemUIServer,
        },
        {
            .id = "appearance.reduce-motion",
            .category = TweakCategory::appearance,
            .titleEN = "Reduce Motion (Instant Cross-Fade Spaces)",
            .titleTR = "Hareketi Azalt (Alanlar Arasında Solarak Geçiş)",
            .descriptionEN = "Replaces sliding and zooming animations, such as switching Spaces or "
                             "opening Mission Control, with simple cross-fades.",
            .descriptionTR = "Alanlar arasında geçiş veya Mission Control'ü açma gibi kayma ve "
                             "yakınlaştırma animasyonlarını basit solma geçişleriyle değiştirir.",
            .domain = "com.apple.universalaccess",
            .key = "reduceMotion",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "appearance.reduce-transparency",
            .category = TweakCategory::appearance,
            .titleEN = "Reduce Window & Menu Transparency",
            .titleTR = "Pencere ve Menü Şeffaflığını Azalt",
            .descriptionEN = "Replaces the translucent, blurred backgrounds of windows, sidebars, "
                             "menus and the Dock with solid colors.",
            .descriptionTR = "Pencerelerin, kenar çubuklarının, menülerin ve Dock'un yarı saydam, "
                             "bulanık arka planlarını düz renklerle değiştirir.",
            .domain = "com.apple.universalaccess",
            .key = "reduceTransparency",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "appearance.increase-contrast",
            .category = TweakCategory::appearance,
            .titleEN = "Increase System UI Contrast",
            .titleTR = "Sistem Arayüzü Kontrastını Artır",
            .descriptionEN = "Draws stronger borders and darker outlines around buttons, boxes and "
                             "other interface elements so they stand out more clearly.",
            .descriptionTR = "Düğmelerin, kutuların ve diğer arayüz öğelerinin çevresine daha "
                             "belirgin kenarlıklar çizerek bunların daha kolay seçilmesini sağlar.",
            .domain = "com.apple.universalaccess",
            .key = "increaseContrast",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "appearance.show-toolbar-shapes",
            .category = TweakCategory::appearance,
            .titleEN = "Show Toolbar Button Shapes",
            .titleTR = "Araç Çubuğu Düğme Şekillerini Göster",
            .descriptionEN = "Draws an outline around toolbar buttons so they read as buttons "
                             "rather than bare icons.",
            .descriptionTR = "Araç çubuğu düğmelerinin çevresine bir çerçeve çizerek onları yalın "
                             "simgeler yerine düğme olarak gösterir.",
            .domain = "com.apple.universalaccess",
            .key = "showToolbarButtonShapes",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
    };
    // Moves each row's strings and option list into the returned vector rather than copying them.
    // The array's elements are left moved-from and go out of scope when the function returns, so
    // no code after this line may read rows.
    return moveRows(rows);
}

}  // namespace dovrel::TweakCatalogTables

/*
 * Builds the descriptor tables for the developer and system categories of the tweak catalog. Each
 * function fills a local array of designated-initializer rows and passes it to moveRows, whose
 * vector is what the function returns for the catalog to join into its full list. A row pairs
 * English and Turkish texts with the preferences domain and key a tweak writes, its value type,
 * recommended and macOS default values, a safety level and a restart target. The system table ends
 * with two guidedManual rows that carry written steps and a command, which executableTweaks leaves
 * out.
 */
#include "dovrel/core/catalog/TweakCatalogTables.h"

namespace dovrel::TweakCatalogTables {

namespace {

// TextEdit reads and writes plain text with the same three encodings (NSStringEncoding numbers),
// so its open and save rows share one option list.
std::vector<TweakOption> textEditEncodingOptions() {
    // A new vector is built on every call, so the open row and the save row each hold their own
    // copy of the list, and adding an encoding here changes both rows at once. Each option's id
    // string is the decimal text of its integer value. For example, "4" goes with makeInt(4), and
    // that is the value both TextEdit rows use as their recommended and macOS default value. The
    // second pair of strings is the English and Turkish label, matching the bilingual option rows
    // in the tables below.
    return {
        {"4", TweakValue::makeInt(4), "UTF-8", "UTF-8"},
        {"1", TweakValue::makeInt(1), "ASCII", "ASCII"},
        {"30", TweakValue::makeInt(30), "Mac OS Roman", "Mac OS Roman"},
    };
}

}  // namespace

// Returns twenty developer rows, all with category developer, an id starting with "developer.",
// useCurrentHost false, safety level instantSafe and restart target none. For every choice row,
// the recommended and default values are among that row's options. Three bool rows (focus follows
// mouse, indexing log, invisibles) recommend false, the same value as their macOS default. The
// activity-monitor options skip some integers (0, 2, 3, 5, 6), so only listed values are offered.
// The only numeric range here belongs to the Xcode compile-task row.
std::vector<TweakDescriptor> developerTweaks() {
    // The array's length comes from its initializer, so adding or removing a row needs no count to
    // be updated. C++20 designated initializers must name members in the order TweakDescriptor
    // declares them, so fields cannot be rearranged inside a row. Members a row leaves out, such
    // as numericRange or the guided texts, take their default member initializers or are
    // value-initialized. In the compile-task row, the range literal holds 2.0, 32.0, 2.0 and the
    // unit "jobs". Its recommended 12 (2 + 5 × 2) and default 8 both lie between the first two
    // numbers and are multiples of the third.
    TweakDescriptor rows[] = {
        {
            .id = "developer.safari-develop-menu",
            .category = TweakCategory::developer,
            .titleEN = "Enable Safari Develop Menu",
            .titleTR = "Safari Geliştir Menüsünü Etkinleştir",
            .descriptionEN = "Adds Safari's Develop menu, with the Web Inspector, user-agent "
                             "switching and cache controls, to the menu bar.",
            .descriptionTR = "Safari'nin menü çubuğuna Web Denetçisi, kullanıcı aracısı değiştirme "
                             "ve önbellek denetimlerini içeren Geliştir menüsünü ekler.",
            .domain = "com.apple.Safari",
            .key = "IncludeDevelopMenu",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "developer.safari-full-url",
            .category = TweakCategory::developer,
            .titleEN = "Show Full URL in Safari Address Bar",
            .titleTR = "Safari Adres Çubuğunda Tam URL'yi Göster",
            .descriptionEN =
                "Shows the complete web address in Safari's Smart Search field instead "
                "of only the site's domain name.",
            .descriptionTR =
                "Safari'nin Akıllı Arama alanında yalnızca sitenin alan adı yerine tam "
                "web adresini gösterir.",
            .domain = "com.apple.Safari",
            .key = "ShowFullURLInSmartSearchField",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "developer.xcode-build-duration",
            .category = TweakCategory::developer,
            .titleEN = "Show Xcode Build Operation Duration",
            .titleTR = "Xcode Derleme İşlemi Süresini Göster",
            .descriptionEN = "Shows how long the last build took in the activity viewer of Xcode's "
                             "toolbar.",
            .descriptionTR =
                "Xcode araç çubuğundaki etkinlik göstergesinde son derlemenin ne kadar "
                "sürdüğünü gösterir.",
            .domain = "com.apple.dt.Xcode",
            .key = "ShowBuildOperationDuration",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "developer.crash-reporter",
            .category = TweakCategory::developer,
            .titleEN = "Crash Reporter Dialog Behavior",
            .titleTR = "Çökme Raporlayıcı Penceresi Davranışı",
            .descriptionEN =
                "Chooses how macOS tells you that an app crashed: the full problem "
                "report dialog, a notification only, or nothing at all. Crash logs are "
                "still saved.",
            .descriptionTR = "Bir uygulama çöktüğünde macOS'in bunu nasıl bildireceğini seçer: tam "
                             "sorun raporu penceresi, yalnızca bildirim ya da hiçbir şey. Çökme "
                             "günlükleri yine kaydedilir.",
            .domain = "com.apple.CrashReporter",
            .key = "DialogType",
            .useCurrentHost = false,
            .valueType = TweakValueType::choice({
                {"crashreport", TweakValue::makeString("crashreport"), "Full Dialog (Default)",
                 "Tam Pencere (Varsayılan)"},
                {"notification", TweakValue::makeString("notification"), "Notification Only",
                 "Yalnızca Bildirim"},
                {"none", TweakValue::makeString("none"), "None (Silent)", "Hiçbiri (Sessiz)"},
            }),
            .recommendedValue = TweakValue::makeString("notification"),
            .macOSDefaultValue = TweakValue::makeString("crashreport"),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "developer.activity-monitor-icon",
            .category = TweakCategory::developer,
            .titleEN = "Activity Monitor Dock Icon",
            .titleTR = "Etkinlik Monitörü Dock Simgesi",
            .descriptionEN = "Chooses what Activity Monitor shows in its Dock icon while it runs: "
                             "the normal icon or a live graph of CPU, network or disk activity.",
            .descriptionTR = "Etkinlik Monitörü çalışırken Dock simgesinde ne gösterileceğini "
                             "seçer: normal simge ya da CPU, ağ veya disk etkinliğinin canlı "
                             "grafiği.",
            .domain = "com.apple.ActivityMonitor",
            .key = "IconType",
            .useCurrentHost = false,
            .valueType = TweakValueType::choice({
                {"0", TweakValue::makeInt(0), "Standard Icon", "Standart Simge"},
                {"2", TweakValue::makeInt(2), "Network Usage", "Ağ Kullanımı"},
                {"3", TweakValue::makeInt(3), "Disk Activity", "Disk Etkinliği"},
                {"5", TweakValue::makeInt(5), "CPU Usage", "CPU Kullanımı"},
                {"6", TweakValue::makeInt(6), "CPU History", "CPU Geçmişi"},
            }),
            .recommendedValue = TweakValue::makeInt(6),
            .macOSDefaultValue = TweakValue::makeInt(0),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "developer.textedit-plain-text",
            .category = TweakCategory::developer,
            .titleEN = "TextEdit Default Document Mode",
            .titleTR = "TextEdit Varsayılan Belge Modu",
            .descriptionEN =
                "Chooses whether new TextEdit documents start as plain text or as rich "
                "text.",
            .descriptionTR = "Yeni TextEdit belgelerinin düz metin olarak mı yoksa zengin metin "
                             "olarak mı başlayacağını seçer.",
            .domain = "com.apple.TextEdit",
            .key = "RichText",
            .useCurrentHost = false,
            .valueType = TweakValueType::choice({
                {"0", TweakValue::makeInt(0), "Plain Text", "Düz Metin"},
                {"1", TweakValue::makeInt(1), "Rich Text (Default)", "Zengin Metin (Varsayılan)"},
            }),
            .recommendedValue = TweakValue::makeInt(0),
            .macOSDefaultValue = TweakValue::makeInt(1),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "developer.terminal-focus-follows-mouse",
            .category = TweakCategory::developer,
            .titleEN = "Terminal Focus Follows Mouse",
            .titleTR = "Terminal'de Odak Fareyi İzlesin",
            .descriptionEN =
                "Gives keyboard focus to the Terminal window under the pointer without "
                "having to click it.",
            .descriptionTR = "Klavye odağını, tıklamaya gerek kalmadan imlecin altındaki Terminal "
                             "penceresine verir.",
            .domain = "com.apple.terminal",
            .key = "FocusFollowsMouse",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "developer.terminal-secure-entry",
            .category = TweakCategory::developer,
            .titleEN = "Terminal Secure Keyboard Entry",
            .titleTR = "Terminal Güvenli Klavye Girişi",
            .descriptionEN = "Turns on Secure Keyboard Entry so that other apps cannot read what "
                             "you type in Terminal, such as passwords.",
            .descriptionTR = "Güvenli Klavye Girişi'ni açarak başka uygulamaların Terminal'de "
                             "yazdıklarınızı, örneğin parolaları, okumasını engeller.",
            .domain = "com.apple.terminal",
            .key = "SecureKeyboardEntry",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "developer.terminal-line-marks",
            .category = TweakCategory::developer,
            .titleEN = "Show Terminal Prompt Line Marks",
            .titleTR = "Terminal İstem Satırı İşaretlerini Göster",
            .descriptionEN = "Shows or hides the marks that Terminal draws in the left margin "
                             "beside each command prompt line.",
            .descriptionTR = "Terminal'in her komut istemi satırının yanında sol kenar boşluğuna "
                             "çizdiği işaretleri gösterir veya gizler.",
            .domain = "com.apple.terminal",
            .key = "ShowLineMarks",
            .useCurrentHost = false,
            .valueType = TweakValueType::choice({
                {"0", TweakValue::makeInt(0), "Hidden (Clean)", "Gizli (Sade)"},
                {"1", TweakValue::makeInt(1), "Shown (Default)", "Görünür (Varsayılan)"},
            }),
            .recommendedValue = TweakValue::makeInt(0),
            .macOSDefaultValue = TweakValue::makeInt(1),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "developer.xcode-indexing-log",
            .category = TweakCategory::developer,
            .titleEN = "Show Xcode Indexing Activity Log",
            .titleTR = "Xcode Dizinleme Etkinliği Günlüğünü Göster",
            .descriptionEN = "Lists Xcode's source indexing runs as logs in the Report navigator, "
                             "which helps to diagnose slow or stuck indexing.",
            .descriptionTR = "Xcode'un kaynak kod dizinleme çalışmalarını Rapor gezgininde günlük "
                             "olarak listeler; yavaş veya takılan dizinlemeyi incelemeye yardımcı "
                             "olur.",
            .domain = "com.apple.dt.Xcode",
            .key = "IDEIndexShowLog",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "developer.xcode-max-tasks",
            .category = TweakCategory::developer,
            .titleEN = "Xcode Concurrent Compile Tasks",
            .titleTR = "Xcode Eşzamanlı Derleme Görevleri",
            .descriptionEN = "Sets the largest number of compile tasks that Xcode runs at the same "
                             "time during a build. Higher values can shorten builds on Macs with "
                             "many cores.",
            .descriptionTR = "Xcode'un bir derleme sırasında aynı anda çalıştırdığı en fazla "
                             "derleme görevi sayısını belirler. Çok çekirdekli Mac'lerde yüksek "
                             "değerler derlemeyi kısaltabilir.",
            .domain = "com.apple.dt.Xcode",
            .key = "IDEBuildOperationMaxNumberOfConcurrentCompileTasks",
            .useCurrentHost = false,
            .valueType = TweakValueType::intType(),
            .recommendedValue = TweakValue::makeInt(12),
            .macOSDefaultValue = TweakValue::makeInt(8),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
            .numericRange = TweakNumericRange{2.0, 32.0, 2.0, "jobs"},
        },
        {
            .id = "developer.webkit-inspector",
            .category = TweakCategory::developer,
            .titleEN = "Enable WebKit Inspect Element Everywhere",
            .titleTR = "WebKit Öğeyi İncele'yi Her Yerde Etkinleştir",
            .descriptionEN = "Adds Inspect Element, which opens the Web Inspector, to the "
                             "contextual menu of web views in apps built on WebKit.",
            .descriptionTR = "WebKit tabanlı uygulamalardaki web görünümlerinin bağlam menüsüne, "
                             "Web Denetçisi'ni açan Öğeyi İncele komutunu ekler.",
            .domain = "NSGlobalDomain",
            .key = "WebKitDeveloperExtras",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "developer.textedit-utf8-open",
            .category = TweakCategory::developer,
            .titleEN = "TextEdit Default Open Encoding",
            .titleTR = "TextEdit Varsayılan Açma Kodlaması",
            .descriptionEN = "Sets the text encoding that TextEdit uses when it opens plain-text "
                             "files.",
            .descriptionTR = "TextEdit'in düz metin dosyalarını açarken kullandığı metin "
                             "kodlamasını belirler.",
            .domain = "com.apple.TextEdit",
            .key = "PlainTextEncoding",
            .useCurrentHost = false,
            .valueType = TweakValueType::choice(textEditEncodingOptions()),
            .recommendedValue = TweakValue::makeInt(4),
            .macOSDefaultValue = TweakValue::makeInt(4),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "developer.textedit-utf8-save",
            .category = TweakCategory::developer,
            .titleEN = "TextEdit Default Save Encoding",
            .titleTR = "TextEdit Varsayılan Kaydetme Kodlaması",
            .descriptionEN = "Sets the text encoding that TextEdit uses when it saves plain-text "
                             "files.",
            .descriptionTR = "TextEdit'in düz metin dosyalarını kaydederken kullandığı metin "
                             "kodlamasını belirler.",
            .domain = "com.apple.TextEdit",
            .key = "PlainTextEncodingForWrite",
            .useCurrentHost = false,
            .valueType = TweakValueType::choice(textEditEncodingOptions()),
            .recommendedValue = TweakValue::makeInt(4),
            .macOSDefaultValue = TweakValue::makeInt(4),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "developer.simulator-fullscreen",
            .category = TweakCategory::developer,
            .titleEN = "Allow Full Screen in iOS Simulator",
            .titleTR = "iOS Simulator'da Tam Ekrana İzin Ver",
            .descriptionEN = "Lets Simulator device windows enter the macOS full-screen mode.",
            .descriptionTR = "Simulator aygıt pencerelerinin macOS tam ekran moduna geçmesine izin "
                             "verir.",
            .domain = "com.apple.iphonesimulator",
            .key = "AllowFullscreenMode",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "developer.simulator-screenshot-dir",
            .category = TweakCategory::developer,
            .titleEN = "iOS Simulator Screenshot Folder",
            .titleTR = "iOS Simulator Ekran Görüntüsü Klasörü",
            .descriptionEN = "Sets the folder where Simulator saves the screenshots you take of a "
                             "simulated device.",
            .descriptionTR = "Simulator'ın, simüle edilen aygıttan aldığınız ekran görüntülerini "
                             "kaydettiği klasörü belirler.",
            .domain = "com.apple.iphonesimulator",
            .key = "ScreenShotSaveLocation",
            .useCurrentHost = false,
            .valueType = TweakValueType::stringType(),
            .recommendedValue = TweakValue::makeString("~/Desktop"),
            .macOSDefaultValue = TweakValue::makeString("~/Desktop"),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "developer.xcode-trim-whitespace",
            .category = TweakCategory::developer,
            .titleEN = "Xcode Auto-Trim Trailing Whitespace",
            .titleTR = "Xcode Satır Sonu Boşluklarını Otomatik Kırp",
            .descriptionEN = "Makes Xcode's source editor remove spaces and tabs at the end of the "
                             "lines you edit.",
            .descriptionTR = "Xcode kaynak düzenleyicisinin, düzenlediğiniz satırların sonundaki "
                             "boşluk ve sekmeleri silmesini sağlar.",
            .domain = "com.apple.dt.Xcode",
            .key = "DVTTextEditorTrimTrailingWhitespace",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "developer.xcode-trim-whitespace-lines",
            .category = TweakCategory::developer,
            .titleEN = "Xcode Trim Whitespace-Only Lines",
            .titleTR = "Xcode Yalnızca Boşluk İçeren Satırları Kırp",
            .descriptionEN =
                "When Xcode trims trailing whitespace, it also empties lines that hold "
                "nothing but spaces or tabs.",
            .descriptionTR = "Xcode satır sonu boşluklarını kırparken yalnızca boşluk veya sekme "
                             "içeren satırları da tamamen boşaltır.",
            .domain = "com.apple.dt.Xcode",
            .key = "DVTTextEditorTrimWhitespaceOnlyLines",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "developer.xcode-page-guide",
            .category = TweakCategory::developer,
            .titleEN = "Show Xcode Editor Page Guide Line",
            .titleTR = "Xcode Düzenleyicide Sayfa Kılavuz Çizgisini Göster",
            .descriptionEN = "Draws a vertical guide line in Xcode's source editor at the "
                             "configured column width.",
            .descriptionTR =
                "Xcode kaynak düzenleyicisinde, ayarlanan sütun genişliğinde dikey bir "
                "kılavuz çizgisi çizer.",
            .domain = "com.apple.dt.Xcode",
            .key = "DVTTextShowPageGuide",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "developer.xcode-invisibles",
            .category = TweakCategory::developer,
            .titleEN = "Show Invisible Characters in Xcode",
            .titleTR = "Xcode'da Görünmez Karakterleri Göster",
            .descriptionEN = "Shows spaces, tabs and line endings as visible symbols in Xcode's "
                             "source editor.",
            .descriptionTR = "Xcode kaynak düzenleyicisinde boşlukları, sekmeleri ve satır "
                             "sonlarını görünür simgeler olarak gösterir.",
            .domain = "com.apple.dt.Xcode",
            .key = "DVTTextShowInvisibleCharacters",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
    };
    // The rows are written in the order the catalog shows them for this category;
    // tweaks(TweakCategory::developer) in the header promises catalog order. Reordering rows here
    // therefore reorders what that call returns, and where these rows sit in allTweaks. The twenty
    // ids are distinct from one another and from the system ids. That matters because tweaksByID
    // keys each descriptor by its id, and tweak() finds a row only by that exact string.
    return moveRows(rows);
}

// Returns twenty-three system rows, all with category system and an id starting with "system.".
// Twenty-one are instant preference writes, and two guidedManual rows come last. The Save and
// Print panels each have two rows with separate keys; both recommend true, and their descriptions
// say every app expands only when both keys of a pair are set. The AirDrop row is the only one
// with safety level restartsService, and its restart target is the Finder. The title-bar delay row
// is the only float row, with range values 0.0, 1.0 and 0.05 and unit "s". Its recommended value
// 0.0 sits on the lower bound, and its default 0.5 lies ten steps of 0.05 above it.
std::vector<TweakDescriptor> systemTweaks() {
    // Several rows recommend the value macOS already uses by default. Examples are the
    // close-confirmation row, the UI sound and volume-feedback rows, the Globe key (2), and the
    // three update rows. Such rows change nothing on a Mac that still has its default value. Both
    // guidedManual rows use the domain "system.guided" with keys that are not written as
    // preferences, because executableTweaks drops guided rows. What they add is guidedStepsEN,
    // guidedStepsTR and guidedCommand. For the Touch ID row, guidedCommand repeats the copy
    // command from step 2 of its steps.
    TweakDescriptor rows[] = {
        {
            .id = "system.expand-save-panel",
            .category = TweakCategory::system,
            .titleEN = "Expand Save Panel by Default",
            .titleTR = "Kaydetme Panelini Varsayılan Olarak Genişlet",
            .descriptionEN = "Opens Save dialogs in their expanded form, with the full folder "
                             "browser, instead of the compact one.",
            .descriptionTR = "Kaydetme pencerelerini kompakt biçim yerine tam klasör tarayıcısıyla "
                             "genişletilmiş olarak açar.",
            .domain = "NSGlobalDomain",
            .key = "NSNavPanelExpandedStateForSaveMode",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "system.expand-save-panel-2",
            .category = TweakCategory::system,
            .titleEN = "Expand Save Panel (Modern Apps)",
            .titleTR = "Kaydetme Panelini Genişlet (Modern Uygulamalar)",
            .descriptionEN =
                "The second expanded-state key of the Save dialog, read by newer apps; "
                "set together with the first one, every app opens its Save dialog "
                "expanded.",
            .descriptionTR = "Daha yeni uygulamaların okuduğu ikinci Kaydetme paneli genişlik "
                             "anahtarıdır; ilkiyle birlikte ayarlandığında her uygulama Kaydetme "
                             "panelini genişletilmiş açar.",
            .domain = "NSGlobalDomain",
            .key = "NSNavPanelExpandedStateForSaveMode2",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "system.expand-print-panel",
            .category = TweakCategory::system,
            .titleEN = "Expand Print Panel by Default",
            .titleTR = "Yazdırma Panelini Varsayılan Olarak Genişlet",
            .descriptionEN = "Opens Print dialogs with all printing options shown instead of the "
                             "short form.",
            .descriptionTR = "Yazdırma pencerelerini kısa biçim yerine tüm yazdırma seçenekleri "
                             "görünür olarak açar.",
            .domain = "NSGlobalDomain",
            .key = "PMPrintingExpandedStateForPrint",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "system.save-to-cloud",
            .category = TweakCategory::system,
            .titleEN = "Default New Documents to iCloud",
            .titleTR = "Yeni Belgeleri Varsayılan Olarak iCloud'a Kaydet",
            .descriptionEN = "Makes the Save dialog suggest iCloud Drive as the place for new "
                             "documents; when off, it suggests a folder on this Mac.",
            .descriptionTR = "Kaydetme panelinin yeni belgeler için iCloud Drive'ı önermesini "
                             "sağlar; kapalıyken bu Mac'teki bir klasör önerilir.",
            .domain = "NSGlobalDomain",
            .key = "NSDocumentSaveNewDocumentsToCloud",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "system.show-scrollbars",
            .category = TweakCategory::system,
            .titleEN = "Scrollbar Visibility Policy",
            .titleTR = "Kaydırma Çubuğu Görünürlük İlkesi",
            .descriptionEN =
                "Chooses when scroll bars appear: automatically depending on the mouse "
                "or trackpad, only while scrolling, or always.",
            .descriptionTR = "Kaydırma çubuklarının ne zaman görüneceğini seçer: fareye veya "
                             "trackpad'e göre otomatik, yalnızca kaydırırken ya da her zaman.",
            .domain = "NSGlobalDomain",
            .key = "AppleShowScrollBars",
            .useCurrentHost = false,
            .valueType = TweakValueType::choice({
                {"Automatic", TweakValue::makeString("Automatic"), "Automatic", "Otomatik"},
                {"WhenScrolling", TweakValue::makeString("WhenScrolling"), "When Scrolling",
                 "Kaydırırken"},
                {"Always", TweakValue::makeString("Always"), "Always", "Her Zaman"},
            }),
            .recommendedValue = TweakValue::makeString("Always"),
            .macOSDefaultValue = TweakValue::makeString("Automatic"),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "system.timemachine-no-new-disks",
            .category = TweakCategory::system,
            .titleEN = "Stop Time Machine New-Disk Prompts",
            .titleTR = "Time Machine Yeni Disk Sorularını Durdur",
            .descriptionEN = "Stops Time Machine from asking whether each newly connected external "
                             "disk should be used for backups.",
            .descriptionTR = "Time Machine'in yeni bağlanan her harici diskin yedekleme için "
                             "kullanılıp kullanılmayacağını sormasını engeller.",
            .domain = "com.apple.TimeMachine",
            .key = "DoNotOfferNewDisksForBackup",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "system.expand-print-panel-2",
            .category = TweakCategory::system,
            .titleEN = "Expand Print Panel (Modern Apps)",
            .titleTR = "Yazdırma Panelini Genişlet (Modern Uygulamalar)",
            .descriptionEN = "The second expanded-state key of the Print dialog, read by newer "
                             "apps; set together with the first one, every app opens its Print "
                             "dialog expanded.",
            .descriptionTR = "Daha yeni uygulamaların okuduğu ikinci Yazdırma paneli genişlik "
                             "anahtarıdır; ilkiyle birlikte ayarlandığında her uygulama Yazdırma "
                             "panelini genişletilmiş açar.",
            .domain = "NSGlobalDomain",
            .key = "PMPrintingExpandedStateForPrint2",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "system.resume-apps",
            .category = TweakCategory::system,
            .titleEN = "Restore Windows in System Settings",
            .titleTR = "Sistem Ayarları'nda Pencereleri Geri Yükle",
            .descriptionEN =
                "Controls whether System Settings reopens the windows it had open when "
                "it was last quit.",
            .descriptionTR = "Sistem Ayarları'nın, son kapatıldığında açık olan pencerelerini "
                             "yeniden açıp açmayacağını belirler.",
            .domain = "com.apple.systempreferences",
            .key = "NSQuitAlwaysKeepsWindows",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "system.close-windows-on-quit",
            .category = TweakCategory::system,
            .titleEN = "Confirm Saving Changes When Closing",
            .titleTR = "Kapatırken Değişiklikleri Kaydetmeyi Onayla",
            .descriptionEN = "Makes apps ask whether to keep your changes when you close a "
                             "document, instead of saving them automatically.",
            .descriptionTR = "Bir belgeyi kapattığınızda değişikliklerin otomatik olarak "
                             "kaydedilmesi yerine uygulamaların bunları saklayıp saklamayacağınızı "
                             "sormasını sağlar.",
            .domain = "NSGlobalDomain",
            .key = "NSCloseAlwaysConfirmsChanges",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "system.help-viewer-nonfloating",
            .category = TweakCategory::system,
            .titleEN = "Non-Floating macOS Help Windows",
            .titleTR = "Üstte Kalmayan macOS Yardım Pencereleri",
            .descriptionEN = "Stops macOS Help windows from floating above every other window, so "
                             "they can go behind the app you are working in.",
            .descriptionTR = "macOS Yardım pencerelerinin diğer tüm pencerelerin üstünde kalmasını "
                             "engeller; böylece çalıştığınız uygulamanın arkasına geçebilirler.",
            .domain = "com.apple.helpviewer",
            .key = "DevMode",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "system.sound-ui-effects",
            .category = TweakCategory::system,
            .titleEN = "Play System UI Sound Effects",
            .titleTR = "Sistem Arayüzü Ses Efektlerini Çal",
            .descriptionEN =
                "Plays or silences interface sound effects, such as emptying the Trash "
                "or moving files, in Finder and other apps.",
            .descriptionTR = "Çöp Sepeti'ni boşaltma veya dosya taşıma gibi Finder ve diğer "
                             "uygulamalardaki arayüz ses efektlerini çalar ya da susturur.",
            .domain = "NSGlobalDomain",
            .key = "com.apple.sound.uiaudio.enabled",
            .useCurrentHost = false,
            .valueType = TweakValueType::choice({
                {"1", TweakValue::makeInt(1), "Enabled (Default)", "Açık (Varsayılan)"},
                {"0", TweakValue::makeInt(0), "Muted (Studio)", "Sessiz (Stüdyo)"},
            }),
            .recommendedValue = TweakValue::makeInt(1),
            .macOSDefaultValue = TweakValue::makeInt(1),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "system.beep-feedback",
            .category = TweakCategory::system,
            .titleEN = "Play Feedback When Volume Changes",
            .titleTR = "Ses Düzeyi Değişince Geri Bildirim Sesi Çal",
            .descriptionEN =
                "Plays a short click each time the volume is changed with the keyboard "
                "or from the menu bar.",
            .descriptionTR = "Ses düzeyi klavyeden veya menü çubuğundan her değiştirildiğinde kısa "
                             "bir tık sesi çalar.",
            .domain = "NSGlobalDomain",
            .key = "com.apple.sound.beep.feedback",
            .useCurrentHost = false,
            .valueType = TweakValueType::choice({
                {"0", TweakValue::makeInt(0), "Silent (Default)", "Sessiz (Varsayılan)"},
                {"1", TweakValue::makeInt(1), "Audible Click", "Sesli Tık"},
            }),
            .recommendedValue = TweakValue::makeInt(0),
            .macOSDefaultValue = TweakValue::makeInt(0),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "system.airdrop-all-interfaces",
            .category = TweakCategory::system,
            .titleEN = "Enable AirDrop Over Ethernet & All Interfaces",
            .titleTR = "AirDrop'u Ethernet ve Tüm Arayüzlerde Etkinleştir",
            .descriptionEN = "Lets AirDrop discover and reach other Macs over Ethernet and every "
                             "other network interface, not only over Wi-Fi.",
            .descriptionTR =
                "AirDrop'un diğer Mac'leri yalnızca Wi-Fi üzerinden değil, Ethernet ve "
                "diğer tüm ağ arayüzleri üzerinden de bulup bağlanmasını sağlar.",
            .domain = "com.apple.NetworkBrowser",
            .key = "BrowseAllInterfaces",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::finder,
        },
        {
            .id = "system.photos-hotplug",
            .category = TweakCategory::system,
            .titleEN = "Stop Photos Auto-Launch on Device Plug-In",
            .titleTR = "Aygıt Takılınca Fotoğraflar'ın Otomatik Açılmasını Durdur",
            .descriptionEN = "Stops Photos from opening by itself when an iPhone, iPad, camera or "
                             "memory card is connected.",
            .descriptionTR = "iPhone, iPad, fotoğraf makinesi veya bellek kartı bağlandığında "
                             "Fotoğraflar'ın kendiliğinden açılmasını engeller.",
            .domain = "com.apple.ImageCapture",
            .key = "disableHotPlug",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "system.softwareupdate-schedule",
            .category = TweakCategory::system,
            .titleEN = "Software Update Check Frequency",
            .titleTR = "Yazılım Güncelleme Denetim Sıklığı",
            .descriptionEN = "Sets how many days pass between the automatic checks for software "
                             "updates.",
            .descriptionTR = "Yazılım güncellemelerinin otomatik olarak kaç günde bir "
                             "denetleneceğini belirler.",
            .domain = "com.apple.SoftwareUpdate",
            .key = "ScheduleFrequency",
            .useCurrentHost = false,
            .valueType = TweakValueType::choice({
                {"1", TweakValue::makeInt(1), "Daily (1 day)", "Günlük (1 gün)"},
                {"7", TweakValue::makeInt(7), "Weekly (Default)", "Haftalık (Varsayılan)"},
                {"14", TweakValue::makeInt(14), "Every 2 Weeks", "2 Haftada Bir"},
            }),
            .recommendedValue = TweakValue::makeInt(1),
            .macOSDefaultValue = TweakValue::makeInt(7),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "system.titlebar-proxy-delay",
            .category = TweakCategory::system,
            .titleEN = "Titlebar Document Proxy Icon Hover Delay",
            .titleTR = "Başlık Çubuğu Belge Simgesi Bekleme Gecikmesi",
            .descriptionEN = "Sets how long the pointer must rest on a window's title before the "
                             "document icon appears beside it; 0 shows the icon at once.",
            .descriptionTR = "Belge simgesinin pencere başlığının yanında görünmesi için imlecin "
                             "başlık üzerinde ne kadar beklemesi gerektiğini belirler; 0 simgeyi "
                             "hemen gösterir.",
            .domain = "NSGlobalDomain",
            .key = "NSToolbarTitleViewRolloverDelay",
            .useCurrentHost = false,
            .valueType = TweakValueType::floatType(),
            .recommendedValue = TweakValue::makeFloat(0.0),
            .macOSDefaultValue = TweakValue::makeFloat(0.5),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
            .numericRange = TweakNumericRange{0.0, 1.0, 0.05, "s"},
        },
        {
            .id = "system.globe-fn-action",
            .category = TweakCategory::system,
            .titleEN = "Globe / Fn Key Single-Press Action",
            .titleTR = "Globe / Fn Tuşuna Tek Basış Eylemi",
            .descriptionEN = "Chooses what happens when the Globe (Fn) key is pressed on its own: "
                             "nothing, a switch of input source, the Emoji & Symbols viewer, or "
                             "Dictation.",
            .descriptionTR =
                "Globe (Fn) tuşuna tek başına basıldığında ne olacağını seçer: hiçbir "
                "şey, giriş kaynağını değiştirme, Emoji ve Simgeler görüntüleyicisi ya "
                "da Dikte.",
            .domain = "com.apple.HIToolbox",
            .key = "AppleFnUsageType",
            .useCurrentHost = false,
            .valueType = TweakValueType::choice({
                {"0", TweakValue::makeInt(0), "Do Nothing", "Hiçbir Şey Yapma"},
                {"1", TweakValue::makeInt(1), "Change Input Source", "Giriş Kaynağını Değiştir"},
                {"2", TweakValue::makeInt(2), "Show Emoji & Symbols", "Emoji ve Simgeleri Göster"},
                {"3", TweakValue::makeInt(3), "Start Dictation", "Dikteyi Başlat"},
            }),
            .recommendedValue = TweakValue::makeInt(2),
            .macOSDefaultValue = TweakValue::makeInt(2),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "system.power-chime",
            .category = TweakCategory::system,
            .titleEN = "Play Charging Chime When Plugged In",
            .titleTR = "Şarja Takılınca Şarj Sesi Çal",
            .descriptionEN = "Makes the Mac play the charging chime whenever a power adapter is "
                             "connected, also on models that stay silent by default.",
            .descriptionTR =
                "Güç adaptörü takıldığında, varsayılan olarak sessiz kalan modeller de "
                "dahil olmak üzere Mac'in şarj sesini çalmasını sağlar.",
            .domain = "com.apple.PowerChime",
            .key = "ChimeOnAllHardware",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "system.auto-download-updates",
            .category = TweakCategory::system,
            .titleEN = "Download macOS Updates in Background",
            .titleTR = "macOS Güncellemelerini Arka Planda İndir",
            .descriptionEN = "Downloads new macOS updates in the background as soon as they are "
                             "available, so they are ready to install.",
            .descriptionTR = "Yeni macOS güncellemelerini yayımlanır yayımlanmaz arka planda "
                             "indirir; böylece güncellemeler yüklenmeye hazır olur.",
            .domain = "com.apple.SoftwareUpdate",
            .key = "AutomaticDownload",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "system.critical-security-updates",
            .category = TweakCategory::system,
            .titleEN = "Install Critical Security & XProtect Updates",
            .titleTR = "Kritik Güvenlik ve XProtect Güncellemelerini Yükle",
            .descriptionEN = "Installs security responses and system data files, such as the "
                             "XProtect malware definitions, automatically.",
            .descriptionTR = "Güvenlik yanıtlarını ve XProtect kötü amaçlı yazılım tanımları gibi "
                             "sistem veri dosyalarını otomatik olarak yükler.",
            .domain = "com.apple.SoftwareUpdate",
            .key = "CriticalUpdateInstall",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "system.appstore-auto-update",
            .category = TweakCategory::system,
            .titleEN = "Auto-Update Mac App Store Apps",
            .titleTR = "Mac App Store Uygulamalarını Otomatik Güncelle",
            .descriptionEN = "Installs updates to apps from the Mac App Store automatically.",
            .descriptionTR = "Mac App Store'dan alınan uygulamaların güncellemelerini otomatik "
                             "olarak yükler.",
            .domain = "com.apple.commerce",
            .key = "AutoUpdate",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        // Dovrel never raises its own privileges: Touch ID for sudo is left to the user, through
        // the PAM template that macOS keeps across system updates.
        {
            .id = "system.guided-touchid-sudo",
            .category = TweakCategory::system,
            .titleEN = "Touch ID for Terminal sudo (Official Guide)",
            .titleTR = "Terminal sudo için Touch ID (Resmî Rehber)",
            .descriptionEN = "Lets sudo in Terminal accept Touch ID instead of your password, "
                             "through the sudo_local PAM file that macOS keeps across updates. You "
                             "make this change yourself with administrator rights.",
            .descriptionTR = "Terminal'deki sudo komutunun parola yerine Touch ID kabul etmesini, "
                             "macOS'in güncellemelerde koruduğu sudo_local PAM dosyasıyla sağlar. "
                             "Bu değişikliği yönetici haklarıyla kendiniz yaparsınız.",
            .domain = "system.guided",
            .key = "pam_tid_local",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::guidedManual,
            .restartTarget = TweakServiceTarget::none,
            .guidedStepsEN = "1. Open Terminal.\n"
                             "2. Copy Apple's official template:\n"
                             "   sudo cp /etc/pam.d/sudo_local.template /etc/pam.d/sudo_local\n"
                             "3. Edit /etc/pam.d/sudo_local and remove the leading '#' from:\n"
                             "   auth sufficient pam_tid.so\n"
                             "4. Test in a new Terminal tab with: sudo -v",
            .guidedStepsTR = "1. Terminal'i açın.\n"
                             "2. Apple'ın resmî şablonunu kopyalayın:\n"
                             "   sudo cp /etc/pam.d/sudo_local.template /etc/pam.d/sudo_local\n"
                             "3. /etc/pam.d/sudo_local dosyasını düzenleyin ve şu satırın "
                             "başındaki '#' işaretini kaldırın:\n"
                             "   auth sufficient pam_tid.so\n"
                             "4. Yeni bir Terminal sekmesinde şu komutla deneyin: sudo -v",
            .guidedCommand = "sudo cp /etc/pam.d/sudo_local.template /etc/pam.d/sudo_local",
        },
        // Dovrel never turns Gatekeeper off; it only shows how to inspect what it guards.
        {
            .id = "system.guided-quarantine-info",
            .category = TweakCategory::system,
            .titleEN = "Gatekeeper Quarantine Inspection (Security Guide)",
            .titleTR = "Gatekeeper Karantina İncelemesi (Güvenlik Rehberi)",
            .descriptionEN = "Shows how to check the quarantine attribute, signature and "
                             "notarization of a downloaded app while Gatekeeper stays on.",
            .descriptionTR = "Gatekeeper açık kalırken indirilen bir uygulamanın karantina "
                             "özniteliğini, imzasını ve noter onayını nasıl denetleyeceğinizi "
                             "gösterir.",
            .domain = "system.guided",
            .key = "quarantine_inspection",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::guidedManual,
            .restartTarget = TweakServiceTarget::none,
            .guidedStepsEN =
                "1. Keep Gatekeeper & LaunchServices quarantine enabled for defense-in-depth.\n"
                "2. To inspect whether a specific downloaded file carries quarantine metadata, "
                "run:\n"
                "   xattr -l /path/to/App.app\n"
                "3. Verify developer signature & notarization before trusting an app:\n"
                "   spctl -a -vvv -t install /path/to/App.app\n"
                "4. Approve trusted apps individually via System Settings → Privacy & Security.",
            .guidedStepsTR =
                "1. Derinlemesine savunma için Gatekeeper ve LaunchServices karantinasını açık "
                "tutun.\n"
                "2. İndirilen belirli bir dosyanın karantina meta verisi taşıyıp taşımadığını "
                "incelemek için şunu çalıştırın:\n"
                "   xattr -l /yol/Uygulama.app\n"
                "3. Bir uygulamaya güvenmeden önce geliştirici imzasını ve noter onayını "
                "doğrulayın:\n"
                "   spctl -a -vvv -t install /yol/Uygulama.app\n"
                "4. Güvendiğiniz uygulamaları Sistem Ayarları → Gizlilik ve Güvenlik bölümünden "
                "tek tek onaylayın.",
            .guidedCommand = "spctl -a -vvv -t install /Applications/YourApp.app",
        },
    };
    // The same rule as for the developer table holds here. Row order sets the order within the
    // system category, and every id must stay unique across the whole catalog for the id map and
    // exact lookup to find it. The two guidedManual rows stay in allTweaks and in
    // tweaks(TweakCategory::system), so screens that list a category still show their steps. They
    // are absent only from executableTweaks, the list of tweaks the engine may write.
    return moveRows(rows);
}

}  // namespace dovrel::TweakCatalogTables

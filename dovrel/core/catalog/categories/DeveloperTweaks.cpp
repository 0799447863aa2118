/*
 * Lists the developer tweaks as twenty TweakDescriptor rows and returns them through moveRows. The
 * rows cover Safari, Xcode, Terminal, TextEdit, Activity Monitor, the crash reporter, the iOS
 * Simulator and, through NSGlobalDomain, WebKit web views. Every row is instantSafe with
 * restartTarget none, and none of them sets useCurrentHost. The value types include bools, int
 * choices, one string choice, one plain int with a numeric range and one plain string. The two
 * TextEdit encoding rows take their options from a file-local helper, so both rows always offer
 * the same list.
 */
#include "dovrel/core/catalog/TweakCatalogTables.h"

#include "dovrel/core/catalog/TweakCatalogRows.h"

namespace dovrel::TweakCatalogTables {

namespace {

// TextEdit reads and writes plain text with the same three encodings (NSStringEncoding numbers),
// so its open and save rows share one option list.
std::vector<TweakOption> textEditEncodingOptions() {
    // Builds a new vector on each call, so each of the two rows that call this helper gets its own
    // vector. The anonymous namespace keeps the helper local to this file. intOption turns the
    // three values into the ids "4", "1" and "30". Both rows recommend 4 and default to 4, which
    // is the first option. Editing this list changes the open row and the save row together.
    return {
        intOption(4, "UTF-8", "UTF-8"),
        intOption(1, "ASCII", "ASCII"),
        intOption(30, "Mac OS Roman", "Mac OS Roman"),
    };
}

}  // namespace

// Returns new rows on every call, with the designated initializers in TweakDescriptor's
// declaration order, as C++ requires. The one string choice, the crash reporter row, uses
// stringOption, so each option id is the string itself. Its recommended "notification" and default
// "crashreport" are both option values, but only because they are spelled exactly the same. A
// value spelled any other way would match no option. The TextEdit document mode and Terminal line
// mark rows use the int choices 0 and 1 rather than bools. Both recommend 0 against a default of
// 1.
std::vector<TweakDescriptor> developerTweaks() {
    // The Xcode concurrent-task row is the only row in this table with a numericRange, and it sits
    // after restartTarget in declaration order. Its recommended 12 and default 8 both lie between
    // 2.0 and 32.0 and are multiples of 2.0. The Activity Monitor icon choice has the ids "0",
    // "2", "3", "5" and "6" and recommends 6 against a default of 0. Six rows recommend the macOS
    // default itself: the Terminal focus, Xcode indexing log and Xcode invisibles bools, the two
    // encoding rows at 4, and the Simulator folder at "~/Desktop". The other fourteen rows differ
    // from the default.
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
            .valueType = TweakValueType::choice({
                stringOption("crashreport", "Full Dialog (Default)", "Tam Pencere (Varsayılan)"),
                stringOption("notification", "Notification Only", "Yalnızca Bildirim"),
                stringOption("none", "None (Silent)", "Hiçbiri (Sessiz)"),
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
            .valueType = TweakValueType::choice({
                intOption(0, "Standard Icon", "Standart Simge"),
                intOption(2, "Network Usage", "Ağ Kullanımı"),
                intOption(3, "Disk Activity", "Disk Etkinliği"),
                intOption(5, "CPU Usage", "CPU Kullanımı"),
                intOption(6, "CPU History", "CPU Geçmişi"),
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
            .valueType = TweakValueType::choice({
                intOption(0, "Plain Text", "Düz Metin"),
                intOption(1, "Rich Text (Default)", "Zengin Metin (Varsayılan)"),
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
            .valueType = TweakValueType::choice({
                intOption(0, "Hidden (Clean)", "Gizli (Sade)"),
                intOption(1, "Shown (Default)", "Görünür (Varsayılan)"),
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
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
    };
    // Moves the twenty rows, with their option vectors, into the returned vector rather than
    // copying them. The local array keeps only moved-from rows until it goes out of scope, so
    // nothing after this line may read rows.
    return moveRows(rows);
}

}  // namespace dovrel::TweakCatalogTables

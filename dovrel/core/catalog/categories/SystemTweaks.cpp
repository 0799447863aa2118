/*
 * Builds the system category of the tweak catalog as a table of descriptors for macOS preference
 * keys. These live in NSGlobalDomain and in app domains such as com.apple.SoftwareUpdate,
 * com.apple.TimeMachine and com.apple.HIToolbox. Most rows are instantSafe with no restart target;
 * system.airdrop-all-interfaces alone is restartsService and names finder as its target. The last
 * two rows are guidedManual, share the domain "system.guided", and carry English and Turkish step
 * texts plus one command string for the user to follow. The rows are collected in a local array
 * and passed to moveRows, whose result is returned.
 */
#include "dovrel/core/catalog/TweakCatalogTables.h"

#include "dovrel/core/catalog/TweakCatalogRows.h"

namespace dovrel::TweakCatalogTables {

// Each call builds a new vector from the table below. Rows use designated initializers, so fields
// must keep their declaration order. Any field left out, such as numericRange, guidedStepsEN or
// guidedCommand, comes from its default member initializer or from an empty brace list. The value
// kind must match valueType in every row: boolType with makeBool, floatType with makeFloat, a
// choice of intOption entries with makeInt, and a choice of stringOption entries with makeString.
// In each choice row the recommended and default values equal the first argument of some option;
// for example, ScheduleFrequency recommends 1 and defaults to 7, both among the options 1, 7 and
// 14.
std::vector<TweakDescriptor> systemTweaks() {
    // Paired rows must be kept in step. expand-save-panel and expand-save-panel-2 write
    // NSNavPanelExpandedStateForSaveMode and its "2" twin. expand-print-panel and
    // expand-print-panel-2 write PMPrintingExpandedStateForPrint and its "2" twin. Each of these
    // rows has recommended true and default false, and their descriptions promise the full effect
    // only when both keys of a pair are set; note that the print pair is not adjacent in the
    // array. titlebar-proxy-delay is the only row here with numericRange, holding 0.0, 1.0, 0.05
    // and "s", and both its recommended 0.0 and its default 0.5 fall within 0.0 to 1.0.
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
            .valueType = TweakValueType::choice({
                stringOption("Automatic", "Automatic", "Otomatik"),
                stringOption("WhenScrolling", "When Scrolling", "Kaydırırken"),
                stringOption("Always", "Always", "Her Zaman"),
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
            .valueType = TweakValueType::choice({
                intOption(1, "Enabled (Default)", "Açık (Varsayılan)"),
                intOption(0, "Muted (Studio)", "Sessiz (Stüdyo)"),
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
            .valueType = TweakValueType::choice({
                intOption(0, "Silent (Default)", "Sessiz (Varsayılan)"),
                intOption(1, "Audible Click", "Sesli Tık"),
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
            .valueType = TweakValueType::choice({
                intOption(1, "Daily (1 day)", "Günlük (1 gün)"),
                intOption(7, "Weekly (Default)", "Haftalık (Varsayılan)"),
                intOption(14, "Every 2 Weeks", "2 Haftada Bir"),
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
            .valueType = TweakValueType::choice({
                intOption(0, "Do Nothing", "Hiçbir Şey Yapma"),
                intOption(1, "Change Input Source", "Giriş Kaynağını Değiştir"),
                intOption(2, "Show Emoji & Symbols", "Emoji ve Simgeleri Göster"),
                intOption(3, "Start Dictation", "Dikteyi Başlat"),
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
    // In the two guided rows, the guidedCommand string is kept apart from the step texts. For
    // system.guided-touchid-sudo it repeats the cp command of step 2 word for word. For
    // system.guided-quarantine-info it is the spctl check of step 3, with
    // /Applications/YourApp.app in place of the path used in the steps. Editing a step therefore
    // does not update the command. The Turkish step texts keep the English commands unchanged and
    // alter only the placeholder paths, so both languages must be edited together.
    return moveRows(rows);
}

}  // namespace dovrel::TweakCatalogTables

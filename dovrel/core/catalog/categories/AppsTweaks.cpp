/*
 * Lists the app-specific tweaks as twelve TweakDescriptor rows and returns them through moveRows.
 * Each row writes the preference domain of one app (Safari, Mail, Disk Utility, Activity Monitor,
 * QuickTime Player, Music or Archive Utility); none writes NSGlobalDomain. Every row is
 * instantSafe with restartTarget none, and each leaves useCurrentHost, the range and the guided
 * texts at their defaults. The two Activity Monitor rows are int choices built with intOption, and
 * the other ten are bools.
 */
#include "dovrel/core/catalog/TweakCatalogTables.h"

#include "dovrel/core/catalog/TweakCatalogRows.h"

namespace dovrel::TweakCatalogTables {

// Creates the rows fresh on every call, so each call returns its own copy of the strings and
// option lists. The designated initializers follow TweakDescriptor's declaration order, as C++
// requires, and any field added to a row must keep that order. A maintainer adding a row for a new
// app sets its domain to that app's preference domain. The category field repeats
// TweakCategory::apps in every row; it is not filled in from the table the row belongs to.
std::vector<TweakDescriptor> appsTweaks() {
    // Recommendations compared with macOS defaults: six bool rows recommend true against a default
    // of false. Two rows recommend false against a default of true: the Mail address copy row and
    // the Music notifications row, so applying the recommendation turns those two settings off.
    // Two rows recommend the default itself: the Safari debug menu at false and the Archive
    // Utility reveal at true. The refresh-period choice has the ids "1", "2" and "5" and
    // recommends 2 against a default of 5. The process-scope choice has the ids "100" through
    // "103" and recommends 100 against a default of 101.
    TweakDescriptor rows[] = {
        {
            .id = "apps.safari-status-bar",
            .category = TweakCategory::apps,
            .titleEN = "Show Safari Link Preview Status Bar",
            .titleTR = "Safari Bağlantı Önizleme Durum Çubuğunu Göster",
            .descriptionEN = "Shows Safari's status bar at the bottom of the window, where the "
                             "address of a link appears when you point at it.",
            .descriptionTR = "Safari penceresinin altında, üzerine geldiğiniz bağlantının "
                             "adresinin göründüğü durum çubuğunu gösterir.",
            .domain = "com.apple.Safari",
            .key = "ShowOverlayStatusBar",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "apps.safari-tab-bar",
            .category = TweakCategory::apps,
            .titleEN = "Always Show Safari Tab Bar",
            .titleTR = "Safari Sekme Çubuğunu Her Zaman Göster",
            .descriptionEN = "Keeps Safari's tab bar visible even when a window has only one tab.",
            .descriptionTR = "Bir pencerede yalnızca bir sekme olsa bile Safari'nin sekme "
                             "çubuğunu görünür tutar.",
            .domain = "com.apple.Safari",
            .key = "AlwaysShowTabBar",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "apps.safari-debug-menu",
            .category = TweakCategory::apps,
            .titleEN = "Enable Safari Internal Debug Menu",
            .titleTR = "Safari Dahili Hata Ayıklama Menüsünü Etkinleştir",
            .descriptionEN = "Adds Safari's hidden Debug menu to the menu bar, with internal tools "
                             "for testing and diagnosing web pages.",
            .descriptionTR = "Safari'nin gizli Debug (Hata Ayıklama) menüsünü, web sayfalarını "
                             "sınamaya ve sorunlarını incelemeye yarayan dahili araçlarla birlikte "
                             "menü çubuğuna ekler.",
            .domain = "com.apple.Safari",
            .key = "IncludeInternalDebugMenu",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "apps.mail-copy-address",
            .category = TweakCategory::apps,
            .titleEN = "Include Full Name When Copying Mail Addresses",
            .titleTR = "Mail Adreslerini Kopyalarken Tam Adı Ekle",
            .descriptionEN = "When on, Mail copies addresses as \"Name <address>\"; when off, it "
                             "copies only the bare address.",
            .descriptionTR = "Açıkken Mail, adresleri \"Ad <adres>\" biçiminde kopyalar; "
                             "kapalıyken yalnızca adresin kendisini kopyalar.",
            .domain = "com.apple.mail",
            .key = "AddressesIncludeNameOnPasteboard",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "apps.mail-inline-attachments",
            .category = TweakCategory::apps,
            .titleEN = "Show Mail Attachments as Compact Icons",
            .titleTR = "Mail Eklerini Küçük Simgeler Olarak Göster",
            .descriptionEN = "Shows attachments such as images and PDFs as icons in Mail messages "
                             "instead of previewing them inline.",
            .descriptionTR = "Mail iletilerindeki resim ve PDF gibi ekleri ileti içinde "
                             "önizlemek yerine simge olarak gösterir.",
            .domain = "com.apple.mail",
            .key = "DisableInlineAttachmentViewing",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "apps.diskutility-debug",
            .category = TweakCategory::apps,
            .titleEN = "Enable Disk Utility Debug Menu",
            .titleTR = "Disk İzlencesi Hata Ayıklama Menüsünü Etkinleştir",
            .descriptionEN = "Adds Disk Utility's hidden Debug menu with extra diagnostic "
                             "options.",
            .descriptionTR = "Disk İzlencesi'ne ek tanılama seçenekleri sunan gizli Debug (Hata "
                             "Ayıklama) menüsünü ekler.",
            .domain = "com.apple.DiskUtility",
            .key = "DUDebugMenuEnabled",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "apps.diskutility-advanced-images",
            .category = TweakCategory::apps,
            .titleEN = "Disk Utility Advanced DMG Options",
            .titleTR = "Disk İzlencesi Gelişmiş DMG Seçenekleri",
            .descriptionEN = "Shows additional, advanced settings when you create or convert disk "
                             "images in Disk Utility.",
            .descriptionTR = "Disk İzlencesi'nde disk görüntüsü oluştururken ya da dönüştürürken "
                             "ek, gelişmiş ayarları gösterir.",
            .domain = "com.apple.DiskUtility",
            .key = "advanced-image-options",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "apps.activity-monitor-update",
            .category = TweakCategory::apps,
            .titleEN = "Activity Monitor Refresh Frequency",
            .titleTR = "Etkinlik Monitörü Yenileme Sıklığı",
            .descriptionEN = "Sets how often Activity Monitor refreshes its process list and "
                             "graphs.",
            .descriptionTR = "Etkinlik Monitörü'nün işlem listesini ve grafiklerini ne sıklıkla "
                             "yenileyeceğini belirler.",
            .domain = "com.apple.ActivityMonitor",
            .key = "UpdatePeriod",
            .valueType = TweakValueType::choice({
                intOption(1, "Very Often (1s)", "Çok Sık (1 sn)"),
                intOption(2, "Often (2s)", "Sık (2 sn)"),
                intOption(5, "Normal (5s)", "Normal (5 sn)"),
            }),
            .recommendedValue = TweakValue::makeInt(2),
            .macOSDefaultValue = TweakValue::makeInt(5),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "apps.activity-monitor-all-procs",
            .category = TweakCategory::apps,
            .titleEN = "Activity Monitor Process Scope",
            .titleTR = "Etkinlik Monitörü İşlem Kapsamı",
            .descriptionEN = "Chooses which processes Activity Monitor lists, from every process "
                             "on the Mac down to only your own.",
            .descriptionTR = "Etkinlik Monitörü'nün hangi işlemleri listeleyeceğini seçer: "
                             "Mac'teki tüm işlemlerden yalnızca sizin işlemlerinize kadar.",
            .domain = "com.apple.ActivityMonitor",
            .key = "ShowCategory",
            .valueType = TweakValueType::choice({
                intOption(100, "All Processes", "Tüm İşlemler"),
                intOption(101, "My Processes", "İşlemlerim"),
                intOption(102, "Active Processes", "Etkin İşlemler"),
                intOption(103, "Inactive Processes", "Etkin Olmayan İşlemler"),
            }),
            .recommendedValue = TweakValue::makeInt(100),
            .macOSDefaultValue = TweakValue::makeInt(101),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "apps.quicktime-autoplay",
            .category = TweakCategory::apps,
            .titleEN = "Auto-Play Videos on Open in QuickTime",
            .titleTR = "QuickTime'da Açılan Videoları Otomatik Oynat",
            .descriptionEN = "Makes QuickTime Player start playing a video as soon as it opens.",
            .descriptionTR = "QuickTime Player'ın bir videoyu açar açmaz oynatmaya başlamasını "
                             "sağlar.",
            .domain = "com.apple.QuickTimePlayerX",
            .key = "MGPlayMovieOnOpen",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "apps.music-notifications",
            .category = TweakCategory::apps,
            .titleEN = "Music Track Change Notifications",
            .titleTR = "Müzik Parça Değişikliği Bildirimleri",
            .descriptionEN = "Shows a notification each time the Music app starts playing a new "
                             "song.",
            .descriptionTR = "Müzik uygulaması yeni bir şarkı çalmaya başladığında her seferinde "
                             "bildirim gösterir.",
            .domain = "com.apple.Music",
            .key = "userWantsPlaybackNotifications",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "apps.archive-reveal",
            .category = TweakCategory::apps,
            .titleEN = "Reveal Extracted Folder After Unzip",
            .titleTR = "Arşiv Açıldıktan Sonra Çıkarılanları Göster",
            .descriptionEN = "Makes Archive Utility select the extracted files in Finder after it "
                             "expands an archive.",
            .descriptionTR = "Arşiv İzlencesi bir arşivi açtıktan sonra çıkarılan dosyaları "
                             "Finder'da seçili olarak gösterir.",
            .domain = "com.apple.archiveutility",
            .key = "dearchive-reveal-after",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
    };
    // Moves the rows into the returned vector instead of copying their strings a second time. The
    // array is left holding moved-from rows until the function ends, so rows must not be used
    // after this call.
    return moveRows(rows);
}

}  // namespace dovrel::TweakCatalogTables

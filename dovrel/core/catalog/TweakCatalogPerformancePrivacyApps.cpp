/*
 * Builds three lists of tweak descriptors, one each for the performance, privacy and apps
 * categories, from fixed tables of rows. Each row ties an id, an English and a Turkish title and
 * description, a preferences domain and key, a value type, a recommended value and the macOS
 * default value to a safety level and a service to restart. Each function fills a local array and
 * returns the result of moveRows on it. The three functions share no state and can be called in
 * any order. Optional fields, such as a numeric range or guided steps, appear only on the rows
 * that use them, and every row in all three tables sets useCurrentHost to false.
 */
#include "dovrel/core/catalog/TweakCatalogTables.h"

namespace dovrel::TweakCatalogTables {

std::vector<TweakDescriptor> performanceTweaks() {
    // Each row uses C++20 designated initializers, which must follow the order in which
    // TweakDescriptor declares its fields. A row that named .numericRange before .restartTarget,
    // for example, would not compile. A field that a row leaves out is set from its default member
    // initializer or, lacking one, from an empty brace list, so only the rows that need
    // numericRange or the guided fields spell them out. The array length is deduced from the rows,
    // so adding or removing a brace block needs no count changed anywhere. For Quick Look the
    // range braces give 0.0, 0.5 and 0.05, and both the recommended 0.0 and the default 0.2 lie
    // between the first two.
    TweakDescriptor rows[] = {
        {
            .id = "perf.window-open-anim",
            .category = TweakCategory::performance,
            .titleEN = "Animate Opening & Closing Windows",
            .titleTR = "Pencere Açılış ve Kapanış Animasyonu",
            .descriptionEN = "Plays the animation with which apps open and close windows and "
                             "panels; when off, they appear and disappear at once.",
            .descriptionTR = "Uygulamaların pencere ve panelleri açıp kapatırken oynattığı "
                             "animasyonu etkinleştirir; kapalıyken bunlar anında belirip kaybolur.",
            .domain = "NSGlobalDomain",
            .key = "NSAutomaticWindowAnimationsEnabled",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "perf.quicklook-anim",
            .category = TweakCategory::performance,
            .titleEN = "Quick Look Preview Animation Duration",
            .titleTR = "Quick Look Önizleme Animasyon Süresi",
            .descriptionEN = "Sets how long the Quick Look panel takes to zoom open and closed; 0 "
                             "shows previews at once.",
            .descriptionTR = "Quick Look panelinin açılıp kapanırken ne kadar süre animasyon "
                             "oynatacağını belirler; 0 önizlemeleri anında gösterir.",
            .domain = "NSGlobalDomain",
            .key = "QLPanelAnimationDuration",
            .useCurrentHost = false,
            .valueType = TweakValueType::floatType(),
            .recommendedValue = TweakValue::makeFloat(0.0),
            .macOSDefaultValue = TweakValue::makeFloat(0.2),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::finder,
            .numericRange = TweakNumericRange{0.0, 0.5, 0.05, "s"},
        },
        {
            .id = "perf.smooth-scrolling",
            .category = TweakCategory::performance,
            .titleEN = "Animated Smooth Scrolling",
            .titleTR = "Animasyonlu Yumuşak Kaydırma",
            .descriptionEN = "Animates page-wise scrolling, such as Page Up and Page Down, the "
                             "Space bar or clicks in the scroll track, instead of jumping at once.",
            .descriptionTR = "Page Up ve Page Down, Boşluk tuşu ya da kaydırma çubuğu boşluğuna "
                             "tıklama gibi sayfa sayfa kaydırmaları anında atlamak yerine "
                             "animasyonla yapar.",
            .domain = "NSGlobalDomain",
            .key = "NSScrollAnimationEnabled",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "perf.rubber-band-scrolling",
            .category = TweakCategory::performance,
            .titleEN = "Elastic Rubber-Band Overscroll",
            .titleTR = "Esnek Aşırı Kaydırma Efekti",
            .descriptionEN = "Lets content stretch past its edge and bounce back when you scroll "
                             "beyond its top or bottom.",
            .descriptionTR = "İçeriğin en üstünü ya da en altını aşacak kadar kaydırdığınızda "
                             "içeriğin kenarından esneyip geri sekmesini sağlar.",
            .domain = "NSGlobalDomain",
            .key = "NSScrollViewRubberbanding",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "perf.app-nap",
            .category = TweakCategory::performance,
            .titleEN = "Disable macOS App Nap Throttling",
            .titleTR = "macOS App Nap Kısıtlamasını Kapat",
            .descriptionEN = "When on, keeps App Nap from slowing down apps that are hidden or "
                             "idle in the background, at the cost of battery life.",
            .descriptionTR = "Açıkken, App Nap'in arka planda gizli ya da boşta duran uygulamaları "
                             "yavaşlatmasını engeller; bunun bedeli daha kısa pil ömrüdür.",
            // The key states the opposite sense: true turns App Nap off.
            .domain = "NSGlobalDomain",
            .key = "NSAppSleepDisabled",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "perf.auto-termination",
            .category = TweakCategory::performance,
            .titleEN = "Disable Automatic Termination of Idle Apps",
            .titleTR = "Boştaki Uygulamaların Otomatik Kapatılmasını Engelle",
            .descriptionEN = "Stops macOS from quietly quitting apps that have no open windows "
                             "and are not in use in order to reclaim memory.",
            .descriptionTR = "macOS'in açık penceresi olmayan ve kullanılmayan uygulamaları bellek "
                             "kazanmak için sessizce kapatmasını engeller.",
            .domain = "NSGlobalDomain",
            .key = "NSDisableAutomaticTermination",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "perf.sudden-termination",
            .category = TweakCategory::performance,
            .titleEN = "Disable Sudden App Termination",
            .titleTR = "Ani Uygulama Sonlandırmayı Kapat",
            .descriptionEN = "Keeps macOS from killing apps outright at log-out or shutdown, so "
                             "that every app goes through its normal quit routine.",
            .descriptionTR = "macOS'in oturum kapatma ya da sistemi kapatma sırasında uygulamaları "
                             "doğrudan sonlandırmasını önler; böylece her uygulama olağan çıkış "
                             "sürecinden geçer.",
            .domain = "NSGlobalDomain",
            .key = "NSSuddenTerminationDisabled",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "perf.reduce-motion-mail",
            .category = TweakCategory::performance,
            .titleEN = "Disable Mail Send & Reply Animations",
            .titleTR = "Mail Gönderme ve Yanıtlama Animasyonlarını Kapat",
            .descriptionEN = "Turns off the animation with which Mail opens a reply window, so "
                             "the reply appears at once.",
            .descriptionTR = "Mail'in yanıt penceresini açarken oynattığı animasyonu kapatır; "
                             "böylece yanıt penceresi anında belirir.",
            .domain = "com.apple.mail",
            .key = "DisableReplyAnimations",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "perf.font-smoothing",
            .category = TweakCategory::performance,
            .titleEN = "Disable Subpixel Font Smoothing",
            .titleTR = "Alt Piksel Yazı Yumuşatmayı Kapat",
            .descriptionEN = "When on, draws text without the extra smoothing that thickens "
                             "glyphs, as macOS does by default since Mojave; turning it off brings "
                             "back heavier, smoothed text.",
            .descriptionTR = "Açıkken metin, harfleri kalınlaştıran ek yumuşatma olmadan çizilir; "
                             "macOS Mojave'den beri varsayılan budur. Kapatmak daha kalın, "
                             "yumuşatılmış yazıyı geri getirir.",
            // The key states the opposite sense: true means no smoothing.
            .domain = "NSGlobalDomain",
            .key = "CGFontRenderingFontSmoothingDisabled",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
    };
    // The filled array is passed to moveRows, and what moveRows returns is what callers of
    // performanceTweaks get. The local array ends when the function returns. Each call builds the
    // rows again from the same literals, so nothing is cached between calls and repeated calls
    // yield rows with identical contents.
    return moveRows(rows);
}

// Returns the fourteen privacy rows. The first eleven point at real preference domains: five
// Safari keys, AdLib, Spotlight, two screensaver keys, loginwindow and NSGlobalDomain. All eleven
// are instantSafe with no restart. Two Safari keys carry opposite senses but aim the same way:
// UniversalSearchEnabled is recommended false, while SuppressSearchSuggestions is recommended
// true. Both choices mean fewer remote suggestions. Only three rows recommend the macOS default:
// askForPassword with 1, the recent-documents limit with 10 and FileVault with true. The last
// three rows use the guidedManual level and the privacy.guided domain.
std::vector<TweakDescriptor> privacyTweaks() {
    // The two screensaver rows use choice types with int values rather than the bool type. Each
    // choice entry gives a string id that spells its int, then the value, then English and Turkish
    // labels. For each choice row, the recommended and default values are among its entries:
    // askForPassword recommends and defaults to 1, and askForPasswordDelay recommends 0 over a
    // default of 5 out of 0, 5, 60 and 300. The recent-documents row uses the int type with range
    // braces of 0.0, 50.0 and 5.0, and its value of 10 falls inside that span on a multiple of the
    // third number. The login-message row is the only row in this file with the string type and a
    // makeUnset default.
    TweakDescriptor rows[] = {
        {
            .id = "privacy.safari-dnt",
            .category = TweakCategory::privacy,
            .titleEN = "Send Do Not Track Header in Safari",
            .titleTR = "Safari'de İzleme Yapma Başlığı Gönder",
            .descriptionEN = "Asks websites not to track you by adding the Do Not Track header to "
                             "Safari's requests; Safari 12.1 and later no longer send it.",
            .descriptionTR = "Safari'nin isteklerine İzleme Yapma (Do Not Track) başlığını "
                             "ekleyerek web sitelerinden sizi izlememelerini ister; Safari 12.1 ve "
                             "sonrası bu başlığı artık göndermez.",
            .domain = "com.apple.Safari",
            .key = "SendDoNotTrackHTTPHeader",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "privacy.safari-preload-top-hit",
            .category = TweakCategory::privacy,
            .titleEN = "Preload Top Hit in Safari Background",
            .titleTR = "Safari'de En İyi Sonucu Arka Planda Önceden Yükle",
            .descriptionEN = "Lets Safari start loading the top suggestion of the address bar in "
                             "the background before you choose it.",
            .descriptionTR = "Safari'nin adres çubuğundaki en iyi öneriyi siz seçmeden önce arka "
                             "planda yüklemeye başlamasına izin verir.",
            .domain = "com.apple.Safari",
            .key = "PreloadTopHit",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "privacy.safari-search-suggestions",
            .category = TweakCategory::privacy,
            .titleEN = "Safari Universal Search Suggestions",
            .titleTR = "Safari Evrensel Arama Önerileri",
            .descriptionEN = "Sends what you type in Safari's address bar to Apple to fetch Safari "
                             "Suggestions from the web, news and other sources.",
            .descriptionTR = "Web, haberler ve başka kaynaklardan Safari Önerileri getirmek için "
                             "Safari adres çubuğuna yazdıklarınızı Apple'a gönderir.",
            .domain = "com.apple.Safari",
            .key = "UniversalSearchEnabled",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "privacy.safari-suppress-suggestions",
            .category = TweakCategory::privacy,
            .titleEN = "Suppress Safari Remote Search Suggestions",
            .titleTR = "Safari Uzak Arama Önerilerini Engelle",
            .descriptionEN = "When on, stops Safari from asking your search engine for suggestions "
                             "as you type in the address bar.",
            .descriptionTR = "Açıkken, adres çubuğuna yazarken Safari'nin arama motorunuzdan öneri "
                             "istemesini durdurur.",
            .domain = "com.apple.Safari",
            .key = "SuppressSearchSuggestions",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "privacy.safari-auto-open-downloads",
            .category = TweakCategory::privacy,
            .titleEN = "Auto-Open 'Safe' Files After Download",
            .titleTR = "İndirilen 'Güvenli' Dosyaları Otomatik Aç",
            .descriptionEN = "Lets Safari open files it considers safe, such as images, PDFs and "
                             "archives, as soon as they finish downloading.",
            .descriptionTR = "Safari'nin resim, PDF ve arşiv gibi güvenli saydığı dosyaları "
                             "indirme biter bitmez açmasına izin verir.",
            .domain = "com.apple.Safari",
            .key = "AutoOpenSafeDownloads",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "privacy.ad-tracking-limit",
            .category = TweakCategory::privacy,
            .titleEN = "Apple Personalized Advertising",
            .titleTR = "Apple Kişiselleştirilmiş Reklamlar",
            .descriptionEN = "Lets Apple use information about you to personalize the ads it shows "
                             "in its own apps, such as the App Store and Apple News.",
            .descriptionTR = "Apple'ın App Store ve Apple News gibi kendi uygulamalarında "
                             "gösterdiği reklamları kişiselleştirmek için sizinle ilgili bilgileri "
                             "kullanmasına izin verir.",
            .domain = "com.apple.AdLib",
            .key = "allowApplePersonalizedAdvertising",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "privacy.spotlight-suggestions",
            .category = TweakCategory::privacy,
            .titleEN = "Spotlight Remote Web & Siri Suggestions",
            .titleTR = "Spotlight Uzak Web ve Siri Önerileri",
            .descriptionEN = "Lets Spotlight send your searches to Apple so that it can show Siri "
                             "Suggestions from the web next to local results.",
            .descriptionTR = "Spotlight'ın, yerel sonuçların yanında web'den Siri Önerileri "
                             "gösterebilmek için aramalarınızı Apple'a göndermesine izin verir.",
            .domain = "com.apple.Spotlight",
            .key = "SuggestionsEnabled",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "privacy.screensaver-ask-password",
            .category = TweakCategory::privacy,
            .titleEN = "Require Password After Sleep / Screen Saver",
            .titleTR = "Uyku / Ekran Koruyucu Sonrası Parola İste",
            .descriptionEN = "Requires your password to unlock the Mac after it sleeps or the "
                             "screen saver starts.",
            .descriptionTR = "Mac uykuya geçtikten ya da ekran koruyucu başladıktan sonra kilidi "
                             "açmak için parolanızı ister.",
            // macOS stores this switch as an integer, not as a boolean.
            .domain = "com.apple.screensaver",
            .key = "askForPassword",
            .useCurrentHost = false,
            .valueType = TweakValueType::choice({
                {"1", TweakValue::makeInt(1), "Require Password", "Parola İste"},
                {"0", TweakValue::makeInt(0), "Off", "Kapalı"},
            }),
            .recommendedValue = TweakValue::makeInt(1),
            .macOSDefaultValue = TweakValue::makeInt(1),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "privacy.screensaver-password-delay",
            .category = TweakCategory::privacy,
            .titleEN = "Screen Lock Password Delay",
            .titleTR = "Ekran Kilidi Parola Gecikmesi",
            .descriptionEN = "Sets how long after sleep or the start of the screen saver the "
                             "password is required; immediately is the safest choice.",
            .descriptionTR = "Uyku ya da ekran koruyucu başladıktan ne kadar sonra parola "
                             "isteneceğini belirler; en güvenli seçenek hemen istenmesidir.",
            .domain = "com.apple.screensaver",
            .key = "askForPasswordDelay",
            .useCurrentHost = false,
            .valueType = TweakValueType::choice({
                {"0", TweakValue::makeInt(0), "Immediately (0s)", "Hemen (0 sn)"},
                {"5", TweakValue::makeInt(5), "5 Seconds", "5 Saniye"},
                {"60", TweakValue::makeInt(60), "1 Minute", "1 Dakika"},
                {"300", TweakValue::makeInt(300), "5 Minutes", "5 Dakika"},
            }),
            .recommendedValue = TweakValue::makeInt(0),
            .macOSDefaultValue = TweakValue::makeInt(5),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "privacy.reopen-windows-on-login",
            .category = TweakCategory::privacy,
            .titleEN = "Reopen Previous Windows on Mac Restart",
            .titleTR = "Yeniden Başlatınca Önceki Pencereleri Yeniden Aç",
            .descriptionEN = "Sets the initial state of the option in the restart and log-out "
                             "dialogs that reopens your apps and windows when you log back in.",
            .descriptionTR = "Yeniden başlatma ve oturum kapatma pencerelerinde, yeniden giriş "
                             "yaptığınızda uygulamalarınızı ve pencerelerinizi yeniden açan "
                             "seçeneğin başlangıç durumunu belirler.",
            .domain = "com.apple.loginwindow",
            .key = "TALLogoutSavesState",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "privacy.recent-documents-limit",
            .category = TweakCategory::privacy,
            .titleEN = "Recent Documents History Limit",
            .titleTR = "Son Belgeler Geçmişi Sınırı",
            .descriptionEN = "Sets how many recent documents apps list in their Open Recent menu; "
                             "0 keeps no history.",
            .descriptionTR = "Uygulamaların Son Kullanılanı Aç menüsünde kaç son belgeyi "
                             "listeleyeceğini belirler; 0 hiç geçmiş tutmaz.",
            .domain = "NSGlobalDomain",
            .key = "NSRecentDocumentsLimit",
            .useCurrentHost = false,
            .valueType = TweakValueType::intType(),
            .recommendedValue = TweakValue::makeInt(10),
            .macOSDefaultValue = TweakValue::makeInt(10),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
            .numericRange = TweakNumericRange{0.0, 50.0, 5.0, "items"},
        },
        // The three guided rows name labels, not a real defaults domain and keys: these changes
        // need administrator rights or system tools, so the user runs them by hand.
        {
            .id = "privacy.guided-login-message",
            .category = TweakCategory::privacy,
            .titleEN = "Lock Screen Contact Message (LoginwindowText)",
            .titleTR = "Kilit Ekranı İletişim Mesajı (LoginwindowText)",
            .descriptionEN = "Shows a short message, such as how to reach the owner, on the login "
                             "and lock screen. Setting it needs administrator rights, so Dovrel "
                             "guides you through the Terminal commands.",
            .descriptionTR = "Giriş ve kilit ekranında, sahibine nasıl ulaşılacağı gibi kısa bir "
                             "mesaj gösterir. Bunu ayarlamak yönetici izni gerektirdiğinden Dovrel "
                             "Terminal komutlarında size yol gösterir.",
            .domain = "privacy.guided",
            .key = "loginwindow_text",
            .useCurrentHost = false,
            .valueType = TweakValueType::stringType(),
            .recommendedValue = TweakValue::makeString("If found, please contact owner"),
            .macOSDefaultValue = TweakValue::makeUnset(),
            .safetyLevel = TweakSafetyLevel::guidedManual,
            .restartTarget = TweakServiceTarget::none,
            .guidedStepsEN = "1. Enter your owner contact note in the builder below (or inspect "
                             "your live Lock Screen text).\n"
                             "2. Copy the safely quoted command and run it in Terminal (requires "
                             "your macOS admin password):\n"
                             "   sudo defaults write /Library/Preferences/com.apple.loginwindow "
                             "LoginwindowText 'If found, please contact ...'\n"
                             "3. Remove the lock screen message anytime:\n"
                             "   sudo defaults delete /Library/Preferences/com.apple.loginwindow "
                             "LoginwindowText",
            .guidedStepsTR =
                "1. Sahibine ulaşma notunuzu aşağıdaki oluşturucuya girin (ya da "
                "kilit ekranındaki güncel metni inceleyin).\n"
                "2. Güvenli biçimde tırnak içine alınmış komutu kopyalayıp Terminal'de "
                "çalıştırın (macOS yönetici parolanız gerekir):\n"
                "   sudo defaults write /Library/Preferences/com.apple.loginwindow "
                "LoginwindowText 'Bulunursa lütfen iletişime geçin ...'\n"
                "3. Kilit ekranı mesajını istediğiniz zaman kaldırın:\n"
                "   sudo defaults delete /Library/Preferences/com.apple.loginwindow "
                "LoginwindowText",
            .guidedCommand =
                "defaults read /Library/Preferences/com.apple.loginwindow LoginwindowText",
        },
        {
            .id = "privacy.guided-firewall",
            .category = TweakCategory::privacy,
            .titleEN = "macOS Application Firewall & Stealth Mode (Guide)",
            .titleTR = "macOS Uygulama Güvenlik Duvarı ve Gizli Mod (Rehber)",
            .descriptionEN = "Walks you through checking and turning on the built-in application "
                             "firewall and its stealth mode, which keeps the Mac from answering "
                             "unsolicited pings and port scans.",
            .descriptionTR = "Yerleşik uygulama güvenlik duvarını ve Mac'in istenmeyen ping ve "
                             "port taramalarına yanıt vermesini engelleyen gizli modunu denetleyip "
                             "açmanız için size yol gösterir.",
            .domain = "privacy.guided",
            .key = "application_firewall",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::guidedManual,
            .restartTarget = TweakServiceTarget::none,
            .guidedStepsEN = "1. Check current firewall status:\n"
                             "   /usr/libexec/ApplicationFirewall/socketfilterfw --getglobalstate\n"
                             "2. Enable firewall (requires admin password):\n"
                             "   sudo /usr/libexec/ApplicationFirewall/socketfilterfw "
                             "--setglobalstate on\n"
                             "3. Enable Stealth Mode (ignore unsolicited ICMP pings/scans):\n"
                             "   sudo /usr/libexec/ApplicationFirewall/socketfilterfw "
                             "--setstealthmode on",
            .guidedStepsTR = "1. Güvenlik duvarının güncel durumunu denetleyin:\n"
                             "   /usr/libexec/ApplicationFirewall/socketfilterfw --getglobalstate\n"
                             "2. Güvenlik duvarını açın (yönetici parolası gerekir):\n"
                             "   sudo /usr/libexec/ApplicationFirewall/socketfilterfw "
                             "--setglobalstate on\n"
                             "3. Gizli Mod'u açın (istenmeyen ICMP ping'lerini ve taramaları yok "
                             "sayar):\n"
                             "   sudo /usr/libexec/ApplicationFirewall/socketfilterfw "
                             "--setstealthmode on",
            .guidedCommand = "/usr/libexec/ApplicationFirewall/socketfilterfw --getglobalstate",
        },
        {
            .id = "privacy.guided-filevault",
            .category = TweakCategory::privacy,
            .titleEN = "Verify FileVault Disk Encryption Status (Guide)",
            .titleTR = "FileVault Disk Şifreleme Durumunu Doğrula (Rehber)",
            .descriptionEN = "Shows how to check whether FileVault encrypts your startup disk, and "
                             "how to turn it on if it is off.",
            .descriptionTR = "FileVault'un başlangıç diskinizi şifreleyip şifrelemediğini nasıl "
                             "denetleyeceğinizi ve kapalıysa nasıl açacağınızı gösterir.",
            .domain = "privacy.guided",
            .key = "filevault_status",
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::guidedManual,
            .restartTarget = TweakServiceTarget::none,
            .guidedStepsEN = "1. Check FileVault status without root:\n"
                             "   fdesetup status\n"
                             "2. If Off, enable it via System Settings → Privacy & Security → "
                             "FileVault and safely store your Recovery Key.",
            .guidedStepsTR = "1. FileVault durumunu root olmadan denetleyin:\n"
                             "   fdesetup status\n"
                             "2. Kapalıysa Sistem Ayarları → Gizlilik ve Güvenlik → FileVault "
                             "yolundan açın ve Kurtarma Anahtarınızı güvenli bir yerde saklayın.",
            .guidedCommand = "fdesetup status",
        },
    };
    // Hands the fourteen privacy rows to moveRows and returns its result. In the three guided
    // rows, guidedCommand holds only a command that reads or reports state: defaults read,
    // socketfilterfw --getglobalstate and fdesetup status. None of these uses sudo. The commands
    // that change the system with sudo appear only inside the guidedSteps text, in both languages,
    // and each language version lists the same commands in the same order.
    return moveRows(rows);
}

// Returns the twelve apps rows, all instantSafe with no restart target, spread over seven domains:
// Safari with three rows, Mail, Disk Utility and Activity Monitor with two each, and QuickTime
// Player, Music and Archive Utility with one each. Only the Safari debug menu, recommended false,
// and the Archive Utility reveal, recommended true, match their macOS defaults. The recommended
// value is deliberately left at off for the debug menu even though the row exists to turn it on.
// The Mail copy-address row recommends false over a default of true, so it is one of the few rows
// whose recommendation turns a default-on behaviour off.
std::vector<TweakDescriptor> appsTweaks() {
    // Keys are literal strings and mix styles, from camel case such as ShowOverlayStatusBar to
    // hyphenated names such as advanced-image-options and dearchive-reveal-after, so each must be
    // kept exactly as written, case and hyphens included. The two Activity Monitor rows are choice
    // types whose recommended and default values are both listed entries. UpdatePeriod offers 1, 2
    // and 5, recommending 2 over a default of 5. ShowCategory offers 100 to 103, recommending 100
    // (all processes) over a default of 101 (my processes).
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
            .useCurrentHost = false,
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
            .useCurrentHost = false,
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
            .useCurrentHost = false,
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
            .useCurrentHost = false,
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
            .useCurrentHost = false,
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
            .useCurrentHost = false,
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
            .useCurrentHost = false,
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
            .useCurrentHost = false,
            .valueType = TweakValueType::choice({
                {"1", TweakValue::makeInt(1), "Very Often (1s)", "Çok Sık (1 sn)"},
                {"2", TweakValue::makeInt(2), "Often (2s)", "Sık (2 sn)"},
                {"5", TweakValue::makeInt(5), "Normal (5s)", "Normal (5 sn)"},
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
            .useCurrentHost = false,
            .valueType = TweakValueType::choice({
                {"100", TweakValue::makeInt(100), "All Processes", "Tüm İşlemler"},
                {"101", TweakValue::makeInt(101), "My Processes", "İşlemlerim"},
                {"102", TweakValue::makeInt(102), "Active Processes", "Etkin İşlemler"},
                {"103", TweakValue::makeInt(103), "Inactive Processes", "Etkin Olmayan İşlemler"},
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
            .useCurrentHost = false,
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
            .useCurrentHost = false,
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
            .useCurrentHost = false,
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
    };
    // Hands the twelve apps rows to moveRows and returns its result, in the same way as the
    // performance and privacy tables, so all three functions end with the same shape of call.
    return moveRows(rows);
}

}  // namespace dovrel::TweakCatalogTables

/*
 * Builds the privacy category of the tweak catalog as fourteen TweakDescriptor rows. Eleven of
 * them write a real preferences key for Safari, Apple advertising, Spotlight, the screen-saver
 * lock, the login window or the recent-documents list, and all eleven are marked instantSafe with
 * no restart target. The last three are guidedManual rows that carry numbered Terminal steps in
 * English and Turkish, plus a guidedCommand that checks the current state. privacyTweaks fills a
 * local array with designated initializers and returns what moveRows makes of it. No state lasts
 * between calls.
 */
#include "dovrel/core/catalog/TweakCatalogTables.h"

#include "dovrel/core/catalog/TweakCatalogRows.h"

namespace dovrel::TweakCatalogTables {

// The first five rows target com.apple.Safari. Two of them point the same way from opposite keys:
// UniversalSearchEnabled is recommended false while SuppressSearchSuggestions is recommended true,
// and both choices cut remote suggestions. The ad row's id speaks of a limit but its key grants
// permission, so the recommended false is the limiting choice. Of the eleven writable rows, only
// the password prompt and the recent-documents limit recommend the macOS default. That default of
// 10 documents lies between 0.0 and 50.0 and is a multiple of 5.0.
std::vector<TweakDescriptor> privacyTweaks() {
    // Designated initializers must follow TweakDescriptor's declaration order, and rows that leave
    // out numericRange or the guided fields get their defaults. So only the recent-documents row
    // carries a range, and only the three guided rows carry guidedStepsEN, guidedStepsTR and
    // guidedCommand. In each choice row, the recommended and default values are listed options.
    // For example, the password delay recommends 0 against a default of 5, both among 0, 5, 60 and
    // 300 seconds. The login-message row is the only string row and the only one whose macOS
    // default is makeUnset; its third step deletes the key again.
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
            .valueType = TweakValueType::choice({
                intOption(1, "Require Password", "Parola İste"),
                intOption(0, "Off", "Kapalı"),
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
            .valueType = TweakValueType::choice({
                intOption(0, "Immediately (0s)", "Hemen (0 sn)"),
                intOption(5, "5 Seconds", "5 Saniye"),
                intOption(60, "1 Minute", "1 Dakika"),
                intOption(300, "5 Minutes", "5 Dakika"),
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
    // Each call builds fresh descriptors in this local array and returns what moveRows makes of
    // it, so callers get their own vector. Each guided row's guidedCommand matches its steps: the
    // firewall and FileVault commands repeat their first step word for word, and the login-message
    // command reads the same LoginwindowText key that step two writes. None of the three uses
    // sudo. The English and Turkish steps use the same commands apart from the sample message
    // text, so edit both languages and the guidedCommand together.
    return moveRows(rows);
}

}  // namespace dovrel::TweakCatalogTables

/*
 * Builds the catalog's table of input tweaks: keyboard repeat and accent behaviour, text
 * auto-correction and substitution, Tab-key focus mode, scroll direction, trackpad gestures,
 * pointer speed and function-key mode. Each entry is one TweakDescriptor that ties a preference
 * domain and key to a value type, a recommended value and a macOS default, plus English and
 * Turkish titles and descriptions. All sixteen entries share the input category, the instantSafe
 * safety level and no restart target. The function fills a local array and hands it to moveRows to
 * produce the returned vector.
 */
#include "dovrel/core/catalog/TweakCatalogTables.h"

#include "dovrel/core/catalog/TweakCatalogRows.h"

namespace dovrel::TweakCatalogTables {

// Returns a fresh vector on each call, built from the rows in the order they are written here, so
// that order is the order callers receive. The fields in each row use designated initializers,
// which C++ requires to follow the struct's declaration order; a reordered field would not
// compile. Fields a row leaves out, such as numericRange on every bool and choice row, keep their
// default. Fourteen rows write to NSGlobalDomain and two, tap-to-click and three-finger drag,
// write to com.apple.AppleMultitouchTrackpad. Natural scroll and F1–F12 recommend the same value
// macOS ships with, so applying either one changes nothing on a default system.
std::vector<TweakDescriptor> inputTweaks() {
    // Several of these keys look like domains (com.apple.mouse.scaling and the like) but are keys
    // of the global domain, where the keyboard and pointer settings live.
    TweakDescriptor rows[] = {
        {
            .id = "input.press-and-hold",
            .category = TweakCategory::input,
            .titleEN = "Press-and-Hold Accent Picker",
            .titleTR = "Basılı Tutunca Aksan Seçici",
            .descriptionEN = "Holding down a letter key shows a picker of accented characters; "
                             "when off, the held key repeats instead.",
            .descriptionTR = "Bir harf tuşu basılı tutulunca aksanlı karakter seçicisini gösterir; "
                             "kapalıyken basılı tutulan tuş tekrarlanır.",
            .domain = "NSGlobalDomain",
            .key = "ApplePressAndHoldEnabled",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "input.key-repeat",
            .category = TweakCategory::input,
            .titleEN = "Key Repeat Interval",
            .titleTR = "Tuş Tekrar Aralığı",
            .descriptionEN = "Sets the interval, in ticks, between repeats of a held key; lower "
                             "values repeat faster.",
            .descriptionTR = "Basılı tutulan bir tuşun tekrarları arasındaki aralığı tik "
                             "cinsinden belirler; düşük değerler daha hızlı tekrarlar.",
            .domain = "NSGlobalDomain",
            .key = "KeyRepeat",
            .valueType = TweakValueType::intType(),
            .recommendedValue = TweakValue::makeInt(2),
            .macOSDefaultValue = TweakValue::makeInt(6),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
            .numericRange = TweakNumericRange{1.0, 12.0, 1.0, "ticks"},
        },
        {
            .id = "input.initial-key-repeat",
            .category = TweakCategory::input,
            .titleEN = "Delay Until Key Repeat",
            .titleTR = "Tuş Tekrarı Öncesi Gecikme",
            .descriptionEN = "Sets how long, in ticks, a key must be held before it starts to "
                             "repeat; lower values start repeating sooner.",
            .descriptionTR = "Bir tuşun tekrarlamaya başlamadan önce kaç tik basılı tutulması "
                             "gerektiğini belirler; düşük değerlerde tekrar daha erken başlar.",
            .domain = "NSGlobalDomain",
            .key = "InitialKeyRepeat",
            .valueType = TweakValueType::intType(),
            .recommendedValue = TweakValue::makeInt(15),
            .macOSDefaultValue = TweakValue::makeInt(25),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
            .numericRange = TweakNumericRange{10.0, 68.0, 1.0, "ticks"},
        },
        {
            .id = "input.auto-capitalize",
            .category = TweakCategory::input,
            .titleEN = "Automatic Capitalization",
            .titleTR = "Otomatik Büyük Harf",
            .descriptionEN = "Capitalizes the first word of each sentence automatically as you "
                             "type.",
            .descriptionTR = "Yazarken her cümlenin ilk sözcüğünü otomatik olarak büyük harfle "
                             "başlatır.",
            .domain = "NSGlobalDomain",
            .key = "NSAutomaticCapitalizationEnabled",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "input.auto-period",
            .category = TweakCategory::input,
            .titleEN = "Add Period with Double-Space",
            .titleTR = "Çift Boşlukla Nokta Ekle",
            .descriptionEN = "Typing two spaces in a row inserts a period followed by a space.",
            .descriptionTR = "Art arda iki boşluk yazıldığında yerine bir nokta ve bir boşluk "
                             "ekler.",
            .domain = "NSGlobalDomain",
            .key = "NSAutomaticPeriodSubstitutionEnabled",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "input.smart-quotes",
            .category = TweakCategory::input,
            .titleEN = "Smart Curly Quotes",
            .titleTR = "Akıllı Kıvrık Tırnaklar",
            .descriptionEN = "Replaces straight quotation marks with curly typographic ones as you "
                             "type, which can break code and commands pasted elsewhere.",
            .descriptionTR = "Yazarken düz tırnak işaretlerini kıvrık tipografik tırnaklarla "
                             "değiştirir; bu, başka yere yapıştırılan kod ve komutları bozabilir.",
            .domain = "NSGlobalDomain",
            .key = "NSAutomaticQuoteSubstitutionEnabled",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "input.smart-dashes",
            .category = TweakCategory::input,
            .titleEN = "Smart Em-Dashes",
            .titleTR = "Akıllı Uzun Tireler",
            .descriptionEN = "Replaces two hyphens typed in a row with an em dash as you type.",
            .descriptionTR = "Yazarken art arda girilen iki kısa çizgiyi uzun tireyle değiştirir.",
            .domain = "NSGlobalDomain",
            .key = "NSAutomaticDashSubstitutionEnabled",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "input.keyboard-ui-mode",
            .category = TweakCategory::input,
            .titleEN = "Full Keyboard Navigation Mode",
            .titleTR = "Tam Klavye Gezinme Modu",
            .descriptionEN = "Chooses which controls the Tab key moves focus between: only text "
                             "boxes and lists, or all controls including buttons and checkboxes.",
            .descriptionTR = "Tab tuşunun odağı hangi denetimler arasında taşıyacağını seçer: "
                             "yalnızca metin kutuları ve listeler ya da düğmeler ve onay kutuları "
                             "dahil tüm denetimler.",
            .domain = "NSGlobalDomain",
            .key = "AppleKeyboardUIMode",
            .valueType = TweakValueType::choice({
                intOption(0, "Text Boxes & Lists", "Metin Kutuları ve Listeler"),
                intOption(2, "All Controls (Full)", "Tüm Denetimler (Tam)"),
            }),
            .recommendedValue = TweakValue::makeInt(2),
            .macOSDefaultValue = TweakValue::makeInt(0),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "input.auto-spelling",
            .category = TweakCategory::input,
            .titleEN = "Automatic Spelling Correction",
            .titleTR = "Otomatik Yazım Düzeltme",
            .descriptionEN = "Corrects misspelled words automatically as you type in the text "
                             "fields of Mac apps.",
            .descriptionTR = "Mac uygulamalarının metin alanlarına yazarken yanlış yazılan "
                             "sözcükleri otomatik olarak düzeltir.",
            .domain = "NSGlobalDomain",
            .key = "NSAutomaticSpellingCorrectionEnabled",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "input.web-spellcheck",
            .category = TweakCategory::input,
            .titleEN = "Web View Auto-Correct",
            .titleTR = "Web Görünümünde Otomatik Düzeltme",
            .descriptionEN = "Corrects misspelled words automatically as you type in web content, "
                             "such as text fields on web pages in Safari and other apps.",
            .descriptionTR = "Safari ve diğer uygulamalardaki web sayfalarının metin alanları gibi "
                             "web içeriğine yazarken yanlış yazılan sözcükleri otomatik olarak "
                             "düzeltir.",
            .domain = "NSGlobalDomain",
            .key = "WebAutomaticSpellingCorrectionEnabled",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "input.natural-scroll",
            .category = TweakCategory::input,
            .titleEN = "Natural Scroll Direction",
            .titleTR = "Doğal Kaydırma Yönü",
            .descriptionEN = "Makes content move in the direction of your fingers on the trackpad "
                             "or mouse, as on a touch screen; when off, scrolling moves the other "
                             "way.",
            .descriptionTR = "İçeriğin, dokunmatik ekrandaki gibi trackpad veya fare üzerindeki "
                             "parmaklarınızın yönünde hareket etmesini sağlar; kapalıyken kaydırma "
                             "ters yönde olur.",
            .domain = "NSGlobalDomain",
            .key = "com.apple.swipescrolldirection",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "input.trackpad-tap-click",
            .category = TweakCategory::input,
            .titleEN = "Trackpad Tap to Click",
            .titleTR = "Trackpad'de Dokunarak Tıklama",
            .descriptionEN = "Lets a light tap on the trackpad count as a click, without pressing "
                             "the trackpad down.",
            .descriptionTR = "Trackpad'e bastırmadan hafifçe dokunmanın tıklama sayılmasını "
                             "sağlar.",
            .domain = "com.apple.AppleMultitouchTrackpad",
            .key = "Clicking",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "input.trackpad-three-finger-drag",
            .category = TweakCategory::input,
            .titleEN = "Trackpad Three-Finger Drag",
            .titleTR = "Trackpad'de Üç Parmakla Sürükleme",
            .descriptionEN = "Lets you drag windows and items, or select text, by moving three "
                             "fingers on the trackpad without clicking.",
            .descriptionTR = "Tıklamadan trackpad üzerinde üç parmağı hareket ettirerek pencere ve "
                             "öğeleri sürüklemenizi ya da metin seçmenizi sağlar.",
            .domain = "com.apple.AppleMultitouchTrackpad",
            .key = "TrackpadThreeFingerDrag",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
        {
            .id = "input.trackpad-speed",
            .category = TweakCategory::input,
            .titleEN = "Trackpad Tracking Speed",
            .titleTR = "Trackpad İzleme Hızı",
            .descriptionEN = "Sets how fast the pointer moves when you move your finger on the "
                             "trackpad; higher values move it faster.",
            .descriptionTR = "Parmağınızı trackpad üzerinde hareket ettirdiğinizde imlecin ne "
                             "kadar hızlı ilerleyeceğini belirler; yüksek değerler daha hızlıdır.",
            .domain = "NSGlobalDomain",
            .key = "com.apple.trackpad.scaling",
            .valueType = TweakValueType::floatType(),
            .recommendedValue = TweakValue::makeFloat(2.0),
            .macOSDefaultValue = TweakValue::makeFloat(1.0),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
            .numericRange = TweakNumericRange{0.25, 3.0, 0.25, "×"},
        },
        {
            .id = "input.mouse-speed",
            .category = TweakCategory::input,
            .titleEN = "Mouse Tracking Speed",
            .titleTR = "Fare İzleme Hızı",
            .descriptionEN = "Sets how fast the pointer moves when you move the mouse; higher "
                             "values move it faster.",
            .descriptionTR = "Fareyi hareket ettirdiğinizde imlecin ne kadar hızlı ilerleyeceğini "
                             "belirler; yüksek değerler daha hızlıdır.",
            .domain = "NSGlobalDomain",
            .key = "com.apple.mouse.scaling",
            .valueType = TweakValueType::floatType(),
            .recommendedValue = TweakValue::makeFloat(1.75),
            .macOSDefaultValue = TweakValue::makeFloat(1.0),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
            .numericRange = TweakNumericRange{0.25, 3.0, 0.25, "×"},
        },
        {
            .id = "input.fn-standard-keys",
            .category = TweakCategory::input,
            .titleEN = "Use F1–F12 as Standard Function Keys",
            .titleTR = "F1–F12'yi Standart İşlev Tuşları Olarak Kullan",
            .descriptionEN = "Makes F1–F12 act as standard function keys; hold the Fn key to use "
                             "the special features printed on them, such as brightness and "
                             "volume.",
            .descriptionTR = "F1–F12 tuşlarının standart işlev tuşları gibi çalışmasını sağlar; "
                             "üzerlerindeki parlaklık ve ses gibi özel işlevler için Fn tuşunu "
                             "basılı tutun.",
            .domain = "NSGlobalDomain",
            .key = "com.apple.keyboard.fnState",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
    };
    // Every numeric row keeps both its recommended value and its macOS default between the first
    // two numbers of its range. For example, KeyRepeat recommends 2 and defaults to 6 within 1 to
    // 12, and InitialKeyRepeat recommends 15 and defaults to 25 within 10 to 68. The two speed
    // rows use a range of 0.25 to 3.0 with 0.25 as the third field, and their values land on that
    // grid: 1.75 is 0.25 plus six times 0.25, and 1.0 and 2.0 also fit. The keyboard UI choice
    // offers only 0 and 2, and both its recommended value 2 and its default 0 are among them. A
    // new row should keep to the same rules before it is added to rows.
    return moveRows(rows);
}

}  // namespace dovrel::TweakCatalogTables

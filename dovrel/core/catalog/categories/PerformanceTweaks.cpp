/*
 * Builds the performance category of the tweak catalog as nine TweakDescriptor rows. They cover
 * window, Quick Look, scrolling and Mail animations, App Nap, automatic and sudden termination of
 * apps, and font smoothing. performanceTweaks fills a local array with designated initializers and
 * returns what moveRows makes of it. Eight rows are marked instantSafe with no restart target;
 * only the Quick Look duration row restarts the Finder. Eight rows write NSGlobalDomain, and the
 * Mail row writes com.apple.mail.
 */
#include "dovrel/core/catalog/TweakCatalogTables.h"

#include "dovrel/core/catalog/TweakCatalogRows.h"

namespace dovrel::TweakCatalogTables {

// Five of the nine rows recommend the same value that macOS uses by default: window animation,
// smooth scrolling, rubber-band overscroll, App Nap and font smoothing. For these five, the
// recommendation matches stock macOS, and the other four change a default. For App Nap, the
// recommended false leaves App Nap active. For font smoothing, the recommended true keeps text
// unsmoothed, because both keys read in the opposite sense to their titles. The two termination
// rows and the Mail row each recommend true against a default of false.
std::vector<TweakDescriptor> performanceTweaks() {
    // Designated initializers must keep TweakDescriptor's declaration order. Fields left out, such
    // as numericRange on every row except Quick Look, take their defaults. The Quick Look row is
    // the only floating-point row: its recommended 0.0 and default 0.2 both lie between 0.0 and
    // 0.5, and 0.2 is four steps of 0.05 above 0.0. It is also the only restartsService row here,
    // and so the only one whose restartTarget is not none.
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
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::instantSafe,
            .restartTarget = TweakServiceTarget::none,
        },
    };
    // The array is local to each call, so every call builds fresh descriptors, and the vector that
    // moveRows returns belongs to the caller alone. Nothing reads rows after this line.
    return moveRows(rows);
}

}  // namespace dovrel::TweakCatalogTables

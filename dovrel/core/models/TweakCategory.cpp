#include "dovrel/core/models/TweakCategory.h"

#include "dovrel/core/models/JsonFields.h"
#include "pelmkit/core/text/PelmRawValueTable.h"

#include <nlohmann/json.hpp>

namespace dovrel {

namespace {

struct CategoryFacts {
    std::string_view raw;
    std::string_view symbol;
    std::string_view titleEN;
    std::string_view titleTR;
    std::string_view subtitleEN;
    std::string_view subtitleTR;
    std::string_view idPrefix;
};

// In the order of the enumeration's cases.
constexpr std::array<CategoryFacts, 12> kCategories = {{
    {"dock", "dock.rectangle", "Dock", "Dock",
     "Icon size, hover zoom, locks, Launchpad grid & auto-hide behavior",
     "İkon boyutu, büyütme, kilitler, Launchpad ızgarası ve gizleme", "dock"},
    {"finder", "folder.fill", "Finder", "Finder",
     "Path bar, dotfiles, tabs, preview pane, desktop drives & .DS_Store",
     "Yol çubuğu, gizli dosyalar, sekmeler, önizleme paneli ve .DS_Store", "finder"},
    {"screenshots", "camera.viewfinder", "Screenshots", "Ekran Görüntüsü",
     "Capture format (PNG/HEIC), shadows, cursor, thumbnails & folder",
     "Dosya biçimi (PNG/HEIC), gölge, imleç, önizleme ve kayıt klasörü", "screenshots"},
    {"windows", "macwindow.on.rectangle", "Windows & Spaces", "Pencere & Alanlar",
     "Spring-loading, Mission Control, Stage Manager & edge tiling",
     "Yaylı klasörler, Mission Control, Stage Manager ve kenar döşeme", "windows"},
    {"appearance", "paintbrush.pointed.fill", "Appearance & Access", "Görünüm & Erişim",
     "Accent color, reduce motion/transparency, color accuracy & cursor",
     "Vurgu rengi, hareket/şeffaflık azaltma, renk doğruluğu ve imleç", "appearance"},
    {"input", "keyboard", "Keyboard & Trackpad", "Klavye & Trackpad",
     "Key repeat speed, trackpad gestures, mouse scaling & text controls",
     "Tuş tekrar hızı, trackpad hareketleri, fare hızı ve metin denetimi", "input"},
    {"menubar", "menubar.rectangle", "Menu Bar", "Üst Menü Çubuğu",
     "Clock precision, 24h, battery %, Bluetooth, Focus & icon spacing",
     "Saat saniyesi, 24 saat, pil %, Bluetooth, Odak ve simge aralığı", "menubar"},
    {"performance", "gauge.with.dots.needle.67percent", "Performance & Motion",
     "Performans & Animasyon",
     "Zero-lag animations, App Nap throttling, Quick Look & font smoothing",
     "Anlık animasyonlar, App Nap koruması, Quick Look ve yazı yumuşatma", "perf"},
    {"privacy", "lock.shield.fill", "Privacy & Security", "Gizlilik & Güvenlik",
     "Spotlight local search, screen lock delay, Safari guards & guides",
     "Yerel Spotlight, kilit gecikmesi, Safari kalkanları ve rehberler", "privacy"},
    {"apps", "app.badge.checkmark.fill", "Built-in Apps", "Sistem Uygulamaları",
     "Safari, Mail, Disk Utility, Activity Monitor, QuickTime & Music",
     "Safari, Mail, Disk İzlencesi, Etkinlik Monitörü, QuickTime ve Müzik", "apps"},
    {"developer", "hammer.fill", "Developer & Terminal", "Geliştirici & Terminal",
     "Xcode whitespace/parallel builds, iOS Simulator, WebKit & Terminal",
     "Xcode boşluk/paralel derleme, iOS Simulator, WebKit ve Terminal", "developer"},
    {"system", "gearshape.2.fill", "System & Panels", "Sistem & Paneller",
     "Expanded dialogs, Globe/Fn key, PowerChime, updates & AirDrop",
     "Geniş paneller, Globe/Fn tuşu, şarj sesi, güncellemeler ve AirDrop", "system"},
}};

struct SafetyFacts {
    std::string_view raw;
    std::string_view titleEN;
    std::string_view titleTR;
    std::string_view symbol;
};

constexpr std::array<SafetyFacts, 3> kSafetyLevels = {{
    {"instantSafe", "Instant Safe", "Anında Güvenli", "checkmark.shield.fill"},
    {"restartsService", "Restarts Service", "Servis Yeniler", "arrow.clockwise.circle.fill"},
    {"guidedManual", "Guided Manual", "Rehberli Manuel", "book.closed.fill"},
}};

struct TargetFacts {
    std::string_view raw;
    std::string_view displayName;
    std::string_view processName;  // empty for none
};

constexpr std::array<TargetFacts, 5> kServiceTargets = {{
    {"none", "None", ""},
    {"dock", "Dock", "Dock"},
    {"finder", "Finder", "Finder"},
    {"systemUIServer", "SystemUIServer", "SystemUIServer"},
    {"cfprefsd", "cfprefsd", "cfprefsd"},
}};

using pelm::allCasesOf;
using pelm::caseForRaw;
using pelm::rowOf;

}  // namespace

const std::array<TweakCategory, 12>& allTweakCategories() {
    static constexpr auto cases = allCasesOf<TweakCategory, 12>();
    return cases;
}
std::string_view rawValue(TweakCategory category) {
    return rowOf(kCategories, category).raw;
}
std::optional<TweakCategory> tweakCategoryFromRaw(std::string_view raw) {
    return caseForRaw<TweakCategory>(kCategories, raw, &CategoryFacts::raw);
}
std::string_view titleEN(TweakCategory category) {
    return rowOf(kCategories, category).titleEN;
}
std::string_view titleTR(TweakCategory category) {
    return rowOf(kCategories, category).titleTR;
}
std::string_view subtitleEN(TweakCategory category) {
    return rowOf(kCategories, category).subtitleEN;
}
std::string_view subtitleTR(TweakCategory category) {
    return rowOf(kCategories, category).subtitleTR;
}
std::string_view symbolName(TweakCategory category) {
    return rowOf(kCategories, category).symbol;
}
std::string_view idPrefix(TweakCategory category) {
    return rowOf(kCategories, category).idPrefix;
}

const std::array<TweakSafetyLevel, 3>& allTweakSafetyLevels() {
    static constexpr auto cases = allCasesOf<TweakSafetyLevel, 3>();
    return cases;
}
std::string_view rawValue(TweakSafetyLevel level) {
    return rowOf(kSafetyLevels, level).raw;
}
std::optional<TweakSafetyLevel> tweakSafetyLevelFromRaw(std::string_view raw) {
    return caseForRaw<TweakSafetyLevel>(kSafetyLevels, raw, &SafetyFacts::raw);
}
std::string_view titleEN(TweakSafetyLevel level) {
    return rowOf(kSafetyLevels, level).titleEN;
}
std::string_view titleTR(TweakSafetyLevel level) {
    return rowOf(kSafetyLevels, level).titleTR;
}
std::string_view symbolName(TweakSafetyLevel level) {
    return rowOf(kSafetyLevels, level).symbol;
}

const std::array<TweakServiceTarget, 5>& allTweakServiceTargets() {
    static constexpr auto cases = allCasesOf<TweakServiceTarget, 5>();
    return cases;
}
std::string_view rawValue(TweakServiceTarget target) {
    return rowOf(kServiceTargets, target).raw;
}
std::optional<TweakServiceTarget> tweakServiceTargetFromRaw(std::string_view raw) {
    return caseForRaw<TweakServiceTarget>(kServiceTargets, raw, &TargetFacts::raw);
}
std::string_view displayName(TweakServiceTarget target) {
    return rowOf(kServiceTargets, target).displayName;
}
std::optional<std::string_view> processName(TweakServiceTarget target) {
    if (target == TweakServiceTarget::none) {
        return std::nullopt;
    }
    return rowOf(kServiceTargets, target).processName;
}

template <pelm::PelmJSONValue Json>
void to_json(Json& json, TweakCategory category) {
    json = rawValue(category);
}
template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakCategory& category) {
    category = json_fields::caseFromRawText(json, tweakCategoryFromRaw, "TweakCategory");
}
template <pelm::PelmJSONValue Json>
void to_json(Json& json, TweakSafetyLevel level) {
    json = rawValue(level);
}
template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakSafetyLevel& level) {
    level = json_fields::caseFromRawText(json, tweakSafetyLevelFromRaw, "TweakSafetyLevel");
}
template <pelm::PelmJSONValue Json>
void to_json(Json& json, TweakServiceTarget target) {
    json = rawValue(target);
}
template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakServiceTarget& target) {
    target = json_fields::caseFromRawText(json, tweakServiceTargetFromRaw, "TweakServiceTarget");
}

template void to_json(nlohmann::json&, TweakCategory);
template void to_json(nlohmann::ordered_json&, TweakCategory);
template void from_json(const nlohmann::json&, TweakCategory&);
template void from_json(const nlohmann::ordered_json&, TweakCategory&);
template void to_json(nlohmann::json&, TweakSafetyLevel);
template void to_json(nlohmann::ordered_json&, TweakSafetyLevel);
template void from_json(const nlohmann::json&, TweakSafetyLevel&);
template void from_json(const nlohmann::ordered_json&, TweakSafetyLevel&);
template void to_json(nlohmann::json&, TweakServiceTarget);
template void to_json(nlohmann::ordered_json&, TweakServiceTarget);
template void from_json(const nlohmann::json&, TweakServiceTarget&);
template void from_json(const nlohmann::ordered_json&, TweakServiceTarget&);

}  // namespace dovrel

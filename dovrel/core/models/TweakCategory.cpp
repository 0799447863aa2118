#include "dovrel/core/models/TweakCategory.h"

#include "dovrel/core/models/DecodingError.h"

#include <nlohmann/json.hpp>

#include <cstddef>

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

template <class Enum, std::size_t N>
std::array<Enum, N> allCasesOf() {
    std::array<Enum, N> cases{};
    for (std::size_t index = 0; index < N; ++index) {
        cases[index] = static_cast<Enum>(index);
    }
    return cases;
}

template <class Enum, class Table>
std::optional<Enum> caseForRaw(const Table& table, std::string_view raw) {
    for (std::size_t index = 0; index < table.size(); ++index) {
        if (table[index].raw == raw) {
            return static_cast<Enum>(index);
        }
    }
    return std::nullopt;
}

const CategoryFacts& facts(TweakCategory category) {
    return kCategories.at(static_cast<std::size_t>(category));
}
const SafetyFacts& facts(TweakSafetyLevel level) {
    return kSafetyLevels.at(static_cast<std::size_t>(level));
}
const TargetFacts& facts(TweakServiceTarget target) {
    return kServiceTargets.at(static_cast<std::size_t>(target));
}

template <class Enum, class Json, class Parse>
Enum readRaw(const Json& json, Parse parse, const char* typeName) {
    if (!json.is_string()) {
        throw DecodingError(DecodingError::Kind::typeMismatch,
                            std::string("Expected a string for ") + typeName + ".");
    }
    const auto& raw = json.template get_ref<const std::string&>();
    if (std::optional<Enum> value = parse(raw)) {
        return *value;
    }
    throw DecodingError(
        DecodingError::Kind::dataCorrupted,
        std::string("Cannot initialize ") + typeName + " from invalid value \"" + raw + "\".");
}

}  // namespace

const std::array<TweakCategory, 12>& allTweakCategories() {
    static const auto cases = allCasesOf<TweakCategory, 12>();
    return cases;
}
std::string_view rawValue(TweakCategory category) {
    return facts(category).raw;
}
std::optional<TweakCategory> tweakCategoryFromRaw(std::string_view raw) {
    return caseForRaw<TweakCategory>(kCategories, raw);
}
std::string_view titleEN(TweakCategory category) {
    return facts(category).titleEN;
}
std::string_view titleTR(TweakCategory category) {
    return facts(category).titleTR;
}
std::string_view subtitleEN(TweakCategory category) {
    return facts(category).subtitleEN;
}
std::string_view subtitleTR(TweakCategory category) {
    return facts(category).subtitleTR;
}
std::string_view symbolName(TweakCategory category) {
    return facts(category).symbol;
}
std::string_view idPrefix(TweakCategory category) {
    return facts(category).idPrefix;
}

const std::array<TweakSafetyLevel, 3>& allTweakSafetyLevels() {
    static const auto cases = allCasesOf<TweakSafetyLevel, 3>();
    return cases;
}
std::string_view rawValue(TweakSafetyLevel level) {
    return facts(level).raw;
}
std::optional<TweakSafetyLevel> tweakSafetyLevelFromRaw(std::string_view raw) {
    return caseForRaw<TweakSafetyLevel>(kSafetyLevels, raw);
}
std::string_view titleEN(TweakSafetyLevel level) {
    return facts(level).titleEN;
}
std::string_view titleTR(TweakSafetyLevel level) {
    return facts(level).titleTR;
}
std::string_view symbolName(TweakSafetyLevel level) {
    return facts(level).symbol;
}

const std::array<TweakServiceTarget, 5>& allTweakServiceTargets() {
    static const auto cases = allCasesOf<TweakServiceTarget, 5>();
    return cases;
}
std::string_view rawValue(TweakServiceTarget target) {
    return facts(target).raw;
}
std::optional<TweakServiceTarget> tweakServiceTargetFromRaw(std::string_view raw) {
    return caseForRaw<TweakServiceTarget>(kServiceTargets, raw);
}
std::string_view displayName(TweakServiceTarget target) {
    return facts(target).displayName;
}
std::optional<std::string_view> processName(TweakServiceTarget target) {
    if (target == TweakServiceTarget::none) {
        return std::nullopt;
    }
    return facts(target).processName;
}

void to_json(nlohmann::json& json, TweakCategory category) {
    json = rawValue(category);
}
void from_json(const nlohmann::json& json, TweakCategory& category) {
    category = readRaw<TweakCategory>(json, tweakCategoryFromRaw, "TweakCategory");
}
void to_json(nlohmann::json& json, TweakSafetyLevel level) {
    json = rawValue(level);
}
void from_json(const nlohmann::json& json, TweakSafetyLevel& level) {
    level = readRaw<TweakSafetyLevel>(json, tweakSafetyLevelFromRaw, "TweakSafetyLevel");
}
void to_json(nlohmann::json& json, TweakServiceTarget target) {
    json = rawValue(target);
}
void from_json(const nlohmann::json& json, TweakServiceTarget& target) {
    target = readRaw<TweakServiceTarget>(json, tweakServiceTargetFromRaw, "TweakServiceTarget");
}

void to_json(nlohmann::ordered_json& json, TweakCategory category) {
    json = rawValue(category);
}
void from_json(const nlohmann::ordered_json& json, TweakCategory& category) {
    category = readRaw<TweakCategory>(json, tweakCategoryFromRaw, "TweakCategory");
}
void to_json(nlohmann::ordered_json& json, TweakSafetyLevel level) {
    json = rawValue(level);
}
void from_json(const nlohmann::ordered_json& json, TweakSafetyLevel& level) {
    level = readRaw<TweakSafetyLevel>(json, tweakSafetyLevelFromRaw, "TweakSafetyLevel");
}
void to_json(nlohmann::ordered_json& json, TweakServiceTarget target) {
    json = rawValue(target);
}
void from_json(const nlohmann::ordered_json& json, TweakServiceTarget& target) {
    target = readRaw<TweakServiceTarget>(json, tweakServiceTargetFromRaw, "TweakServiceTarget");
}

}  // namespace dovrel

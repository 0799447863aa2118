/*
 * Builds the fixed list of companion applications once and hands it out by reference. Each entry
 * goes through a local helper that derives the bundle identifier from the id. The helper also lets
 * make() derive the bundle file name from the display name and points every website at the maker's
 * site constant. So the only per-entry inputs are the id, name, symbol, area, accent, related
 * categories, and the tagline and description in both languages. all() is the only way out, and
 * makeCatalog() runs only inside its static initializer.
 */
#include "dovrel/core/companions/PelmSystemCompanionCatalog.h"

#include <optional>
#include <string>
#include <utility>

namespace dovrel::PelmSystemCompanionCatalog {

namespace {

using Area = PelmSystemCompanionArea;

// Takes its arguments in a different order from make(): accent comes before categories, and the
// English/Turkish tagline and description pairs come last. Most of them are plain strings, so
// swapping two compiles without complaint and silently puts text in the wrong field. Each catalog
// entry must follow this order exactly.
PelmSystemCompanion companion(std::string id, std::string name, std::string symbolName, Area area,
                              std::string accentKey, std::vector<TweakCategory> relatedCategories,
                              std::string taglineEN, std::string taglineTR,
                              std::string descriptionEN, std::string descriptionTR) {
    // Computed into a local before the call because the order in which the call's parameters are
    // initialized is unspecified. Building it inside the argument list could read id after it has
    // already been moved into make(). Example: "ardesk" yields the fixed reverse-domain prefix
    // followed by "ardesk".
    std::string bundleIdentifier = "com.fennimor." + id;
    // Passing no file name makes make() append ".app" to the display name. For example, "Ardesk"
    // becomes "Ardesk.app", the name the installation checker looks for in the Applications
    // folders. The website is a copy of the maker constant, which has a valid scheme and only
    // allowed characters, so websiteURL() returns it unchanged rather than falling back.
    return PelmSystemCompanion::make(
        std::move(id), std::move(name), std::move(bundleIdentifier), std::nullopt,
        std::move(symbolName), area, std::move(taglineEN), std::move(taglineTR),
        std::move(descriptionEN), std::move(descriptionTR), std::move(relatedCategories),
        std::string(PelmSystemCompanion::kMakerWebsiteURLString), std::move(accentKey));
}

// Returns twenty-one entries grouped by area in the enum's order: five performance, five
// diskAndFiles, four securityAndNetwork, five interfaceAndInput and two maintenance. all() exposes
// the vector in this order. The ids are all distinct as listed, and the bundle identifier is
// derived from the id, so a new entry needs a fresh lower-case id.
std::vector<PelmSystemCompanion> makeCatalog() {
    // The order of categories inside each brace list is the order in which the companion is
    // suggested, and hash and equality depend on it too. Symbol names and accent keys are passed
    // through as text, unchecked here. Several entries share an accent, such as the two amber
    // ones.
    return {
        companion("vimbrel", "Vimbrel", "memorychip.fill", Area::performance, "cyan",
                  {TweakCategory::performance, TweakCategory::system},
                  "RAM Pressure, Smart Offload & Virtual Memory",
                  "RAM Basıncı, Akıllı Boşaltma & Sanal Bellek",
                  "Monitors live unified memory pressure, freezes idle background apps, and "
                  "manages swap/RAM disks cleanly.",
                  "Canlı bellek basıncını izler, boşta bekleyen uygulamaları dondurur, RAM disk ve "
                  "sanal bellek havuzlarını yönetir."),
        companion("ardesk", "Ardesk", "waveform.path.ecg", Area::performance, "emerald",
                  {TweakCategory::performance, TweakCategory::menubar, TweakCategory::system},
                  "Live CPU, GPU, Thermal & Fan Telemetry",
                  "Canlı CPU, GPU, Sıcaklık & Fan Telemetrisi",
                  "Real-time Apple Silicon sensor dashboard with menu bar meters, per-core charts, "
                  "and thermal throttling alerts.",
                  "Üst çubuk göstergeleri, çekirdek bazlı grafikler ve termal izleme ile gerçek "
                  "zamanlı Apple Silicon telemetrisi."),
        companion("zarnik", "Zarnik", "xmark.octagon.fill", Area::performance, "crimson",
                  {TweakCategory::performance, TweakCategory::developer, TweakCategory::system},
                  "Process, Startup Item & Port Manager",
                  "Süreç, Başlangıç Öğesi & Port Yöneticisi",
                  "Instantly terminates hung processes, audits macOS LaunchAgents/startup items, "
                  "and frees busy TCP/UDP ports.",
                  "Takılan süreçleri anında sonlandırır, başlangıç öğelerini denetler ve meşgul "
                  "TCP/UDP portlarını serbest bırakır."),
        companion("hollisk", "Hollisk", "bolt.batteryblock.fill", Area::performance, "amber",
                  {TweakCategory::menubar, TweakCategory::performance, TweakCategory::system},
                  "Battery Health, Charge Limiter & Wattage Monitor",
                  "Pil Sağlığı, Şarj Limiti & Güç Tüketimi",
                  "Protects MacBook battery longevity with charge thresholds, live adapter "
                  "wattage, and per-app energy drain tracking.",
                  "Şarj limiti, canlı adaptör watt ölçümü ve uygulama bazlı enerji tüketimi takibi "
                  "ile MacBook pil ömrünü korur."),
        companion("sulvane", "Sulvane", "cup.and.saucer.fill", Area::performance, "amber",
                  {TweakCategory::performance, TweakCategory::menubar, TweakCategory::system},
                  "Smart Sleep Prevention & Session Timers",
                  "Akıllı Uyku Engelleme & Oturum Zamanlayıcı",
                  "Keeps your Mac awake during long renders, downloads, or presentations with "
                  "battery-safe auto-release rules.",
                  "Uzun render, indirme ve sunumlarda Mac'in uykuya geçmesini akıllı pil "
                  "kurallarıyla güvenli biçimde engeller."),
        companion("glaskor", "Glaskor", "sparkles", Area::diskAndFiles, "emerald",
                  {TweakCategory::finder, TweakCategory::performance, TweakCategory::system,
                   TweakCategory::developer},
                  "Safe macOS Cache, Build & Junk Cleaner",
                  "Güvenli macOS Önbellek, Derleme & Çöp Temizleyici",
                  "Reclaims gigabytes from Xcode DerivedData, browser caches, logs, and leftover "
                  "app data with full preview.",
                  "Xcode DerivedData, tarayıcı önbellekleri, günlükler ve uygulama artıklarını tam "
                  "önizlemeyle güvenle temizler."),
        companion("nimsker", "Nimsker", "externaldrive.fill.badge.checkmark", Area::diskAndFiles,
                  "cobalt", {TweakCategory::finder, TweakCategory::apps, TweakCategory::system},
                  "Disk Space Map, Large Files & External Drives",
                  "Disk Alanı Haritası, Büyük Dosya & Sürücü Yönetimi",
                  "Visualizes storage hotspots, hunts down duplicate/oversized files, and safely "
                  "manages mounted external SSDs.",
                  "Depolama yoğunluğunu haritalar, büyük/yinelenen dosyaları bulur ve harici SSD "
                  "sürücüleri güvenle yönetir."),
        companion("quendrik", "Quendrik", "internaldrive.fill", Area::diskAndFiles, "indigo",
                  {TweakCategory::finder, TweakCategory::apps, TweakCategory::system},
                  "APFS Snapshots, Containers & Volume Manager",
                  "APFS Anlık Görüntü, Konteyner & Birim Yöneticisi",
                  "Inspects APFS volumes, purges stale local Time Machine snapshots, and "
                  "visualizes purgeable disk space.",
                  "APFS birimlerini inceler, eski yerel Time Machine anlık görüntülerini yönetir "
                  "ve temizlenebilir alanı gösterir."),
        companion("drummel", "Drummel", "stethoscope", Area::diskAndFiles, "emerald",
                  {TweakCategory::apps, TweakCategory::performance, TweakCategory::system},
                  "NVMe & External SSD SMART Health Monitor",
                  "NVMe & Harici SSD SMART Sağlık İzleyici",
                  "Tracks SSD wear percentage, total bytes written (TBW), media errors, and drive "
                  "temperatures proactively.",
                  "SSD aşınma yüzdesini, toplam yazılan veri (TBW), medya hatalarını ve disk "
                  "sıcaklıklarını proaktif izler."),
        companion("morvell", "Morvell", "folder.fill.badge.gearshape", Area::diskAndFiles, "cobalt",
                  {TweakCategory::finder}, "Dual-Pane Power File Manager for macOS",
                  "macOS İçin Çift Panelli Güçlü Dosya Yöneticisi",
                  "Pairs with Finder tweaks to give dual-pane transfers, batch renaming, "
                  "checksums, and instant folder comparison.",
                  "Finder ayarlarını tamamlayarak çift panelli dosya aktarımı, toplu adlandırma ve "
                  "anlık klasör karşılaştırma sunar."),
        companion("kessmor", "Kessmor", "checkerboard.shield", Area::securityAndNetwork, "crimson",
                  {TweakCategory::privacy, TweakCategory::system},
                  "Per-App Firewall & Outbound Traffic Shield",
                  "Uygulama Bazlı Güvenlik Duvarı & Ağ Kalkanı",
                  "Inspects live outbound connections, blocks unwanted telemetry domains, and "
                  "enforces macOS firewall profiles.",
                  "Canlı dış bağlantıları denetler, istenmeyen telemetri adreslerini engeller ve "
                  "güvenlik duvarı profilleri uygular."),
        companion("talvork", "Talvork", "lock.shield.fill", Area::securityAndNetwork, "cyan",
                  {TweakCategory::privacy, TweakCategory::system},
                  "Encrypted DoH/DoT DNS & Tracker Blocker",
                  "Şifreli DoH/DoT DNS & İzleyici Engelleyici",
                  "Switches macOS DNS instantaneously with encrypted DNS-over-HTTPS, latency "
                  "benchmarking, and tracker lists.",
                  "Şifreli DNS-over-HTTPS, gecikme ölçümü ve izleyici engelleme listeleriyle "
                  "sistem DNS'ini tek tıkla yönetir."),
        companion("issvar", "Issvar", "checkmark.shield.fill", Area::securityAndNetwork, "emerald",
                  {TweakCategory::privacy, TweakCategory::system},
                  "macOS Security Audit & Privacy Posture Center",
                  "macOS Güvenlik Denetimi & Gizlilik Merkezi",
                  "Audits FileVault, Gatekeeper, SIP, TCC permissions, and listening services in "
                  "one clear security score.",
                  "FileVault, Gatekeeper, SIP, uygulama izinleri ve açık servisleri tek bir "
                  "güvenlik puanıyla denetler."),
        companion("jennick", "Jennick", "antenna.radiowaves.left.and.right",
                  Area::securityAndNetwork, "cobalt",
                  {TweakCategory::menubar, TweakCategory::privacy, TweakCategory::system},
                  "Live Network Speed, Wi-Fi Signal & Interface Lab",
                  "Canlı Ağ Hızı, Wi-Fi Sinyal & Arayüz Laboratuvarı",
                  "Tracks real-time upload/download throughput, Wi-Fi RSSI/noise, LAN devices, and "
                  "interface diagnostics.",
                  "Canlı indirme/yükleme hızını, Wi-Fi sinyal kalitesini, yerel ağ cihazlarını ve "
                  "arayüz tanılarını gösterir."),
        companion("renvor", "Renvor", "display.2", Area::interfaceAndInput, "cyan",
                  {TweakCategory::windows, TweakCategory::appearance, TweakCategory::menubar,
                   TweakCategory::performance},
                  "External Monitor DDC Brightness, HiDPI & Profiles",
                  "Harici Monitör DDC Parlaklık, HiDPI & Renk Profilleri",
                  "Controls hardware brightness/contrast on external monitors via DDC/CI with "
                  "HiDPI scaling and display presets.",
                  "Harici monitörlerde donanımsal DDC/CI parlaklık/kontrast kontrolü, HiDPI "
                  "ölçekleme ve ekran profilleri sunar."),
        companion("tolvric", "Tolvric", "macwindow.on.rectangle", Area::interfaceAndInput, "violet",
                  {TweakCategory::windows, TweakCategory::dock},
                  "Window Tiling, Layouts & Multi-Monitor Workspaces",
                  "Pencere Döşeme, Yerleşim & Çoklu Ekran Sahneleri",
                  "Snaps windows cleanly with keyboard zones, saves app workspace layouts, and "
                  "switches multi-monitor stages.",
                  "Klavye kısayollarıyla hassas pencere döşeme, uygulama yerleşimi kaydetme ve "
                  "çoklu ekran sahne geçişi sağlar."),
        companion("cazmor", "Cazmor", "rectangle.topthird.inset.filled", Area::interfaceAndInput,
                  "violet", {TweakCategory::menubar, TweakCategory::dock, TweakCategory::windows},
                  "Smart MacBook Notch HUD, Shelf & Live Tiles",
                  "Akıllı Çentik HUD, Dosya Rafı & Canlı Kartlar",
                  "Turns your MacBook notch into a live status HUD with drag-drop file tray, media "
                  "controls, and suite telemetry.",
                  "MacBook çentiğini sürükle-bırak dosya rafı, medya kontrolleri ve canlı sistem "
                  "kartlarına dönüştürür."),
        companion("ulvast", "Ulvast", "keyboard.fill", Area::interfaceAndInput, "indigo",
                  {TweakCategory::input, TweakCategory::windows},
                  "Keyboard Remapper, Mouse & Trackpad Precision",
                  "Klavye Eşleme, Fare & Trackpad Hassas Ayarları",
                  "Complements macOS input defaults with per-app key remapping, smooth mouse "
                  "curves, and custom gesture actions.",
                  "Uygulama bazlı tuş eşleme, fare ivme eğrisi ve özel trackpad hareketleriyle "
                  "giriş ayarlarını ileri taşır."),
        companion("rilmoth", "Rilmoth", "camera.viewfinder", Area::interfaceAndInput, "coral",
                  {TweakCategory::screenshots}, "Pro Screenshot Annotation, OCR & Instant Capture",
                  "Gelişmiş Ekran Görüntüsü, İşaretleme & OCR",
                  "Extends macOS screenshot defaults with instant arrows, blur redaction, "
                  "scrolling captures, and offline OCR.",
                  "Ekran görüntüsü ayarlarını ok/kutu işaretleme, hassas alan bulanıklaştırma ve "
                  "çevrimdışı OCR ile güçlendirir."),
        companion("belvast", "Belvast", "arrow.down.app.fill", Area::maintenance, "cobalt",
                  {TweakCategory::system, TweakCategory::apps, TweakCategory::developer},
                  "Unified Mac App, Sparkle & Homebrew Updater",
                  "Tüm Mac Uygulamaları & Homebrew Güncelleme Merkezi",
                  "Keeps all installed Mac apps, Fennimor tools, and Homebrew casks up to date "
                  "from one clean dashboard.",
                  "Kurulu tüm Mac uygulamalarını, Fennimor araçlarını ve Homebrew paketlerini tek "
                  "ekrandan güncel tutar."),
        companion("lorvane", "Lorvane", "externaldrive.badge.timemachine", Area::maintenance,
                  "indigo", {TweakCategory::system, TweakCategory::finder},
                  "Incremental macOS Backups & Restore Points",
                  "Artımlı macOS Yedekleme & Kurtarma Noktaları",
                  "Creates fast encrypted incremental backups of critical folders alongside your "
                  "Dovrel system snapshots.",
                  "Dovrel ayar anlık görüntülerinin yanında kritik klasörlerinizin hızlı ve "
                  "şifreli artımlı yedeklerini alır."),
    };
}

}  // namespace

// Every call returns the same vector, so the reference stays valid until the program ends and
// entries can be compared or hashed by position and content across calls.
const std::vector<PelmSystemCompanion>& all() {
    // Built on the first call, not at startup. The initialization of a function-local static runs
    // once even when several threads call at the same time, and the vector is const, so no caller
    // can change it afterwards.
    static const std::vector<PelmSystemCompanion> catalog = makeCatalog();
    return catalog;
}

}  // namespace dovrel::PelmSystemCompanionCatalog

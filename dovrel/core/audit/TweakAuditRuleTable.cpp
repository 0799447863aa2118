/*
 * Holds the audit's fixed rule table: 37 rules, each tying a tweak id to a pillar, an impact, a
 * condition the judged value must meet, the value a fix writes and a reason in English and
 * Turkish. The helpers in the anonymous namespace only forward to the TweakValue and
 * TweakAuditCondition factories, so each row of makeRules reads as one call. rules() runs
 * makeRules once, on first use, and hands the same vector to every caller afterwards. evaluate
 * walks that vector front to back, so findings, unread ids and each pillar's findings keep the
 * table order.
 */
#include "dovrel/core/audit/TweakAuditService.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dovrel::TweakAuditService {

namespace {

using Pillar = TweakAuditPillar;
using Impact = TweakAuditImpact;

// The value builders fix the TweakValue kind of each row, and the kind matters: the plain
// condition comparison needs the same kind, so integer(1) and real(1.0) are different values and
// atMostInt never accepts a float.
TweakValue boolean(bool value) {
    return TweakValue::makeBool(value);
}
// Integer rows hold counts and modes, such as key repeat, the password delay and the keyboard UI
// mode; an integer rule value set against a float live value fails the plain comparison.
TweakValue integer(std::int64_t value) {
    return TweakValue::makeInt(value);
}
// Only the float rules use this, and each of their recommended values sits below its bound, as
// 0.15 under 0.2 for the Dock slide time or 0.001 under 0.05 for the sheet animation, so a written
// fix passes with room to spare.
TweakValue real(double value) {
    return TweakValue::makeFloat(value);
}
// Takes the string by value and moves it into the TweakValue; the text rows are the minimize
// effect, the Finder search scope and the screenshot type, and the first two pass only on the
// exact string they recommend.
TweakValue text(std::string value) {
    return TweakValue::makeString(std::move(value));
}
// exact and oneOf are judged in evaluate through the tweak's own comparison rather than the plain
// one, so two spellings the tweak treats as one value both pass.
TweakAuditCondition exact(TweakValue value) {
    return TweakAuditCondition::exact(std::move(value));
}
// The bound takes 0.0005 of slack: atMostFloat(0.1) passes 0.1004 and fails 0.1006, while a fix
// for that row writes 0.0.
TweakAuditCondition atMostFloat(double bound) {
    return TweakAuditCondition::atMostFloat(bound);
}
// atMostInt(5) for the password delay passes 0 through 5 and fails 6 and -1, while the fix writes
// 0, the strictest value it accepts.
TweakAuditCondition atMostInt(std::int64_t bound) {
    return TweakAuditCondition::atMostInt(bound);
}
// Passes on a value equal to any entry: input.keyboard-ui-mode passes on 2 or 3, fails on 0 or 1,
// and a fix writes 2.
TweakAuditCondition oneOf(std::vector<TweakValue> values) {
    return TweakAuditCondition::oneOf(std::move(values));
}

// Fields are set by designated initializers, which C++20 requires in declaration order; the tweak
// id doubles as the rule id, and evaluate skips, without a warning, a rule whose id names no
// catalog tweak, names a guided manual tweak, or names a sandboxed container tweak when those are
// excluded.
TweakAuditRule rule(std::string tweakId, Pillar pillar, Impact impact,
                    TweakAuditCondition condition, TweakValue recommendedValue,
                    std::string reasonEN, std::string reasonTR) {
    return TweakAuditRule{.tweakId = std::move(tweakId),
                          .pillar = pillar,
                          .impact = impact,
                          .condition = std::move(condition),
                          .recommendedValue = std::move(recommendedValue),
                          .reasonEN = std::move(reasonEN),
                          .reasonTR = std::move(reasonTR)};
}

// The float conditions tolerate values up to a bound while a fix writes a smaller value; a oneOf
// rule recommends the first value it accepts.
std::vector<TweakAuditRule> makeRules() {
    // Rows are grouped by pillar in declaration order: 8 speed, 10 privacy, 10 productivity, 9
    // ergonomics. With weights 3, 2 and 1 the full pillar totals are 20, 26, 23 and 17, 86
    // overall. Example: if every speed tweak is judged and only dock.autohide-delay fails, speed
    // scores round(17 / 20 * 100) = 85, grade a. Adding or retiering a row moves these totals and
    // every score built on them. Two rows with the same tweak id would each give a finding for
    // that tweak.
    return {
        rule("dock.autohide-delay", Pillar::speed, Impact::high, atMostFloat(0.1), real(0.0),
             "Removes the default 0.5s hover lag before the auto-hidden Dock responds.",
             "Gizli Dock'un kenara gelince açılmasındaki 0.5 sn bekleme gecikmesini kaldırır."),
        rule("dock.autohide-time-modifier", Pillar::speed, Impact::high, atMostFloat(0.2),
             real(0.15), "Tightens Dock slide-in/out animation for instant visual feedback.",
             "Dock açılış/kapanış kayma süresini hızlandırarak anlık tepki verir."),
        rule("dock.mineffect", Pillar::speed, Impact::medium, exact(text("scale")), text("scale"),
             "Scale minimize is noticeably snappier and lighter on GPU than Genie.",
             "Ölçekle (Scale) küçültme efekti, Cin (Genie) efektinden çok daha hızlı ve akıcıdır."),
        rule("windows.expose-duration", Pillar::speed, Impact::medium, atMostFloat(0.15), real(0.1),
             "Makes Mission Control & App Exposé transitions snap into view rapidly.",
             "Mission Control ve pencere genel görünümü geçişlerini belirgin şekilde hızlandırır."),
        rule("windows.resize-time", Pillar::speed, Impact::medium, atMostFloat(0.05), real(0.001),
             "Eliminates sluggish sheet & save dialog drop-down animations across apps.",
             "Kaydet/Aç pencerelerinin ve alt panellerin yavaş açılma animasyonunu kaldırır."),
        rule("perf.quicklook-anim", Pillar::speed, Impact::high, atMostFloat(0.05), real(0.0),
             "Makes Spacebar Quick Look previews open instantaneously on files and media.",
             "Finder'da Boşluk tuşuyla dosya ve medya önizlemelerinin sıfır gecikmeyle açılmasını "
             "sağlar."),
        rule("input.key-repeat", Pillar::speed, Impact::high, atMostInt(2), integer(2),
             "Speeds up cursor movement, deletion, and code editing when holding keys.",
             "Tuşa basılı tutarken imleç hareketi, silme ve kod düzenlemeyi çok hızlandırır."),
        rule("input.initial-key-repeat", Pillar::speed, Impact::medium, atMostInt(15), integer(15),
             "Shortens the hesitation before a held key starts repeating.",
             "Tuşa basılı tuttuktan sonra tekrarın başlaması için gereken bekleme süresini "
             "kısaltır."),
        rule("privacy.spotlight-suggestions", Pillar::privacy, Impact::high, exact(boolean(false)),
             boolean(false),
             "Keeps Spotlight queries strictly local and fast without sending remote suggestions.",
             "Spotlight aramalarını uzak sunucuya göndermeden tamamen yerel ve hızlı tutar."),
        rule("privacy.ad-tracking-limit", Pillar::privacy, Impact::high, exact(boolean(false)),
             boolean(false),
             "Disables personalized Apple advertising telemetry across built-in services.",
             "Apple servislerindeki kişiselleştirilmiş reklam izleme telemetrisini kapatır."),
        rule("privacy.screensaver-ask-password", Pillar::privacy, Impact::high, exact(integer(1)),
             integer(1),
             "Ensures your Mac requires a password whenever waking from sleep or screen saver.",
             "Uyku veya ekran koruyucudan uyanırken mutlaka parola sorulmasını garanti eder."),
        rule(
            "privacy.screensaver-password-delay", Pillar::privacy, Impact::high, atMostInt(5),
            integer(0),
            "Locks immediately (0s) with zero unguarded grace window after display sleep.",
            "Ekran kapandıktan sonra açık pencere bırakmadan anında (0 sn) kilitlenmesini sağlar."),
        rule("privacy.reopen-windows-on-login", Pillar::privacy, Impact::medium,
             exact(boolean(false)), boolean(false),
             "Prevents previously open sensitive windows from popping back up after reboot.",
             "Yeniden başlatma sonrası önceki açık pencerelerin istem dışı geri açılmasını önler."),
        rule("system.critical-security-updates", Pillar::privacy, Impact::high,
             exact(boolean(true)), boolean(true),
             "Keeps Apple XProtect malware definitions and urgent security fixes automatic.",
             "Apple XProtect zararlı yazılım imzalarının ve acil güvenlik yamalarının otomatik "
             "kalmasını sağlar."),
        rule("system.auto-download-updates", Pillar::privacy, Impact::medium, exact(boolean(true)),
             boolean(true),
             "Pre-downloads macOS updates in the background so patching takes minutes.",
             "macOS güncellemelerini arka planda hazırlayarak güvenlik yamalarını hızlandırır."),
        rule("privacy.safari-auto-open-downloads", Pillar::privacy, Impact::high,
             exact(boolean(false)), boolean(false),
             "Stops Safari from auto-extracting downloaded ZIPs, DMGs, and PDFs before inspection.",
             "Safari'nin indirilen ZIP, DMG ve PDF dosyalarını siz görmeden otomatik açmasını "
             "engeller."),
        rule("privacy.safari-dnt", Pillar::privacy, Impact::medium, exact(boolean(true)),
             boolean(true), "Sends the standard Do Not Track privacy signal on Safari requests.",
             "Safari web isteklerine standart 'Beni İzleme (DNT)' gizlilik başlığını ekler."),
        rule("privacy.safari-preload-top-hit", Pillar::privacy, Impact::medium,
             exact(boolean(false)), boolean(false),
             "Prevents Safari from pre-connecting to guessed URLs while you are still typing.",
             "Adres çubuğuna yazarken Safari'nin tahmin ettiği sitelere arka planda bağlanmasını "
             "engeller."),
        rule("finder.show-all-extensions", Pillar::productivity, Impact::high, exact(boolean(true)),
             boolean(true),
             "Always displays real file extensions — essential for productivity and spotting "
             "disguised files.",
             "Gerçek dosya uzantılarını her zaman gösterir; hem üretkenlik hem sahte dosya "
             "güvenliği için kritiktir."),
        rule("finder.show-pathbar", Pillar::productivity, Impact::high, exact(boolean(true)),
             boolean(true),
             "Shows clickable breadcrumb folder hierarchy at the bottom of every Finder window.",
             "Her Finder penceresinin altında tıklanabilir tam klasör yolunu gösterir."),
        rule("finder.show-statusbar", Pillar::productivity, Impact::medium, exact(boolean(true)),
             boolean(true), "Reveals item counts and live free disk space right inside Finder.",
             "Finder içinde öğe sayısını ve kalan boş disk alanını anlık olarak gösterir."),
        rule("finder.folders-on-top", Pillar::productivity, Impact::medium, exact(boolean(true)),
             boolean(true),
             "Groups directories neatly at the top when sorting files alphabetically.",
             "Dosyalar alfabetik sıralanırken klasörleri düzenli biçimde en üstte toplar."),
        rule("finder.search-scope", Pillar::productivity, Impact::high, exact(text("SCcf")),
             text("SCcf"),
             "Searches the current folder by default instead of dumping unrelated files from the "
             "whole Mac.",
             "Finder aramasında tüm Mac yerine doğrudan bulunduğunuz klasörü varsayılan yapar."),
        rule(
            "finder.dsstore-network", Pillar::productivity, Impact::medium, exact(boolean(true)),
            boolean(true),
            "Prevents macOS from littering NAS and SMB network shares with hidden .DS_Store files.",
            "Ağ paylaşımları ve NAS disklerinde gereksiz gizli .DS_Store dosyaları oluşmasını "
            "engeller."),
        rule("finder.dsstore-usb", Pillar::productivity, Impact::medium, exact(boolean(true)),
             boolean(true),
             "Keeps external USB drives and SD cards clean for cross-platform sharing.",
             "Harici USB bellek ve SD kartlarda gereksiz .DS_Store kalıntısı oluşmasını durdurur."),
        rule("system.expand-save-panel", Pillar::productivity, Impact::high, exact(boolean(true)),
             boolean(true),
             "Opens every Save dialog fully expanded so you never have to click the disclosure "
             "arrow.",
             "Kaydet pencerelerini her zaman tam genişletilmiş açarak ekstra tıklama zahmetini "
             "kaldırır."),
        rule("system.expand-print-panel", Pillar::productivity, Impact::niceToHave,
             exact(boolean(true)), boolean(true),
             "Shows full print and PDF export options immediately without expanding.",
             "Yazdır ve PDF aktarım ayarlarını tek seferde eksiksiz açar."),
        rule("screenshots.type", Pillar::productivity, Impact::medium,
             oneOf({text("png"), text("heic"), text("jpg")}), text("png"),
             "Uses crisp, universally supported PNG/HEIC/JPG instead of oversized raw TIFF/PDF "
             "captures.",
             "Aşırı yer kaplayan TIFF/PDF yerine hızlı ve yaygın PNG/HEIC/JPG ekran görüntüsü "
             "biçimi kullanır."),
        rule("windows.drag-on-gesture", Pillar::ergonomics, Impact::high, exact(boolean(true)),
             boolean(true),
             "Lets you move any window from anywhere inside it by holding ⌃⌘ and dragging.",
             "⌃⌘ tuşuna basılı tutarak herhangi bir pencereyi başlık çubuğunu aramadan istediğiniz "
             "yerinden taşımanızı sağlar."),
        rule("input.keyboard-ui-mode", Pillar::ergonomics, Impact::high,
             oneOf({integer(2), integer(3)}), integer(2),
             "Enables full Tab-key navigation across every button and dialog control.",
             "İletişim kutularındaki tüm düğme ve kutular arasında Tab tuşuyla tam klavye "
             "gezinmesini açar."),
        rule("dock.showhidden", Pillar::ergonomics, Impact::medium, exact(boolean(true)),
             boolean(true),
             "Dims hidden (⌘H) app icons in the Dock so you immediately see which apps are hidden.",
             "Gizlenmiş (⌘H) uygulamaların Dock ikonlarını yarı saydam yaparak bir bakışta ayırt "
             "etmenizi sağlar."),
        rule(
            "dock.show-process-indicators", Pillar::ergonomics, Impact::niceToHave,
            exact(boolean(true)), boolean(true),
            "Shows running status dots underneath active apps in the Dock.",
            "Dock'ta açık çalışan uygulamaların altında durum göstergesi noktasını görünür tutar."),
        rule("appearance.wallpaper-tinting", Pillar::ergonomics, Impact::medium,
             exact(boolean(true)), boolean(true),
             "Keeps window chrome color-neutral without wallpaper hue bleed.",
             "Pencerelere duvar kağıdı renginin sızmasını engelleyerek temiz ve doğru renk "
             "görünümü sunar."),
        rule("appearance.scroller-paging", Pillar::ergonomics, Impact::medium, exact(integer(1)),
             integer(1),
             "Clicking the scrollbar track jumps straight to that position instead of stepping "
             "page-by-page.",
             "Kaydırma çubuğuna tıklandığında sayfa sayfa ilerlemek yerine doğrudan tıklanan "
             "konuma atlar."),
        rule("appearance.cursor-shake-locate", Pillar::ergonomics, Impact::niceToHave,
             exact(boolean(true)), boolean(true),
             "Stops the mouse cursor from unexpectedly inflating during fast editing or design "
             "work.",
             "Hızlı fare hareketlerinde imlecin istem dışı devleşmesini önler."),
        rule("menubar.battery-percentage", Pillar::ergonomics, Impact::medium, exact(boolean(true)),
             boolean(true),
             "Shows exact remaining battery percentage in the menu bar without clicking.",
             "Üst menü çubuğunda kalan pil yüzdesini tıklamadan doğrudan gösterir."),
        rule("menubar.clock-seconds", Pillar::ergonomics, Impact::niceToHave, exact(boolean(true)),
             boolean(true),
             "Displays live seconds on the menu bar clock for meetings, builds, and recordings.",
             "Toplantı, kayıt ve canlı zaman takibi için üst çubuk saatinde saniyeyi gösterir."),
    };
}

}  // namespace

// evaluate keeps pointers to rules in this vector for the unread ones, which holds only because
// the vector lives until the program ends and is never changed.
const std::vector<TweakAuditRule>& rules() {
    // C++ runs a local static's initializer once even when threads race on the first call; the
    // others wait until it finishes.
    static const std::vector<TweakAuditRule> table = makeRules();
    return table;
}

}  // namespace dovrel::TweakAuditService

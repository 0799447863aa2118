#include "dovrel/app/viewmodels/TweakSidebarDestination.h"

#include "pelmkit/core/text/PelmRawValueTable.h"

#include <array>
#include <stdexcept>

namespace dovrel {

namespace {

using Kind = TweakSidebarDestination::Kind;
using Section = TweakSidebarDestination::Section;
using MenuEntry = TweakSidebarDestination::MenuEntry;

constexpr std::string_view kCategoryPrefix = "category.";

struct PageRow {
    Kind kind;
    // The category's is only its prefix.
    std::string_view id;
    Section section;
    // The category's symbol and titles are the category's own.
    std::string_view symbol;
    TweakPageTitle title;
    std::optional<MenuEntry> menu;
    std::optional<TweakPageTitle> header;
};

// Every page in declaration order, which is also the sidebar's (the categories in place of
// `category`).
constexpr std::array<PageRow, 11> kPages{{
    {.kind = Kind::all,
     .id = "all",
     .section = Section::overview,
     .symbol = "square.grid.2x2.fill",
     .title = {"All Tweaks", "Tüm Ayarlar"},
     .menu = MenuEntry{"1", {"All Tweaks", "Tüm Ayarlar"}},
     .header = TweakPageTitle{"All macOS Tweaks", "Tüm macOS Ayarları"}},
    {.kind = Kind::audit,
     .id = "audit",
     .section = Section::overview,
     .symbol = "stethoscope",
     .title = {"Health Audit", "Sağlık Denetimi"},
     .menu = MenuEntry{"2", {"Health Audit", "Sağlık Denetimi"}},
     .header = TweakPageTitle{"macOS Health & Optimization Audit",
                              "macOS Ayar Sağlık & Optimizasyon Denetimi"}},
    {.kind = Kind::favorites,
     .id = "favorites",
     .section = Section::overview,
     .symbol = "star.fill",
     .title = {"Favorites", "Favoriler"},
     .header = TweakPageTitle{"Favorite Tweaks", "Favori Ayarlar"}},
    {.kind = Kind::modified,
     .id = "modified",
     .section = Section::overview,
     .symbol = "slider.horizontal.below.rectangle",
     .title = {"Modified", "Değiştirilenler"},
     .header = TweakPageTitle{"Modified Tweaks", "Değiştirilen Ayarlar"}},
    {.kind = Kind::category, .id = kCategoryPrefix, .section = Section::categories},
    {.kind = Kind::profiles,
     .id = "profiles",
     .section = Section::workspace,
     .symbol = "wand.and.stars",
     .title = {"Profiles", "Profiller"},
     .menu = MenuEntry{"3", {"Modes & Profiles", "Modlar & Profiller"}},
     .header = TweakPageTitle{"Modes & Curated Profiles", "Modlar & Hazır Profiller"}},
    {.kind = Kind::perApp,
     .id = "perApp",
     .section = Section::workspace,
     .symbol = "app.dashed",
     .title = {"Per-App Studio", "Uygulama Bazlı"},
     .menu = MenuEntry{"4", {"Per-App Studio", "Uygulama Bazlı"}},
     .header = TweakPageTitle{"Per-App Override Studio", "Uygulama Bazlı Ayar Stüdyosu"}},
    {.kind = Kind::systemApps,
     .id = "systemApps",
     .section = Section::workspace,
     .symbol = "square.stack.3d.up.fill",
     .title = {"System Suite", "Sistem Ürünleri"},
     .header = TweakPageTitle{"Fennimor System Suite", "Fennimor Sistem Ürünleri"}},
    {.kind = Kind::snapshots,
     .id = "snapshots",
     .section = Section::workspace,
     .symbol = "clock.arrow.circlepath",
     .title = {"Snapshots & History", "Anlık Görüntü & Geçmiş"},
     .menu = MenuEntry{"5", {"Snapshots & History", "Anlık Görüntü & Geçmiş"}},
     .header =
         TweakPageTitle{"Snapshots & Change History", "Anlık Görüntüler & Değişiklik Geçmişi"}},
    {.kind = Kind::wifiQR,
     .id = "wifiQR",
     .section = Section::workspace,
     .symbol = "qrcode",
     .title = {"Wi-Fi QR Studio", "Wi-Fi QR Stüdyosu"},
     .header = TweakPageTitle{"Wi-Fi QR Share Studio", "Wi-Fi QR Paylaşım Stüdyosu"}},
    {.kind = Kind::versionAndLogs,
     .id = "versionAndLogs",
     .section = Section::workspace,
     .symbol = "doc.text.magnifyingglass",
     .title = {"Version & Logs", "Sürüm & Loglar"}},
}};
static_assert(pelm::rowsFollowDeclarationOrder(kPages, &PageRow::kind));

const PageRow& pageRow(Kind kind) {
    return pelm::rowOf(kPages, kind);
}

}  // namespace

TweakSidebarDestination TweakSidebarDestination::plain(Kind kind) {
    if (kind == Kind::category) {
        throw std::invalid_argument("a category destination needs its category");
    }
    return TweakSidebarDestination(kind, std::nullopt);
}

TweakSidebarDestination TweakSidebarDestination::category(TweakCategory category) {
    return TweakSidebarDestination(Kind::category, category);
}

std::string TweakSidebarDestination::id() const {
    if (category_) {
        return std::string(kCategoryPrefix) + std::string(rawValue(*category_));
    }
    return std::string(pageRow(kind_).id);
}

std::optional<TweakSidebarDestination> TweakSidebarDestination::fromId(std::string_view id) {
    if (id.starts_with(kCategoryPrefix)) {
        const auto category = tweakCategoryFromRaw(id.substr(kCategoryPrefix.size()));
        return category ? std::optional(TweakSidebarDestination::category(*category))
                        : std::nullopt;
    }
    const auto kind = pelm::caseForRaw<Kind>(kPages, id, &PageRow::id);
    return kind && *kind != Kind::category ? std::optional(plain(*kind)) : std::nullopt;
}

const std::vector<TweakSidebarDestination>& TweakSidebarDestination::sidebarOrder() {
    static const std::vector<TweakSidebarDestination> order = [] {
        std::vector<TweakSidebarDestination> pages;
        for (const PageRow& row : kPages) {
            if (row.kind != Kind::category) {
                pages.push_back(plain(row.kind));
                continue;
            }
            for (const TweakCategory category : allTweakCategories()) {
                pages.push_back(TweakSidebarDestination::category(category));
            }
        }
        return pages;
    }();
    return order;
}

TweakSidebarDestination::Section TweakSidebarDestination::section() const {
    return pageRow(kind_).section;
}

std::string_view TweakSidebarDestination::symbol() const {
    return category_ ? symbolName(*category_) : pageRow(kind_).symbol;
}

TweakPageTitle TweakSidebarDestination::title() const {
    if (category_) {
        return {titleEN(*category_), titleTR(*category_)};
    }
    return pageRow(kind_).title;
}

std::optional<TweakSidebarDestination::MenuEntry> TweakSidebarDestination::menuEntry() const {
    return pageRow(kind_).menu;
}

std::optional<TweakPageTitle> TweakSidebarDestination::headerTitle() const {
    return category_ ? std::optional(title()) : pageRow(kind_).header;
}

}  // namespace dovrel

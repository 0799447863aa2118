#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pelm {

// The applications of the maker's suite that have an emblem, one row each. The row number keys
// the emblem drawings, so the declaration order is fixed; the raw value is the case name. This
// table is not the suite's application list (PelmSuiteApp): each of its 50 applications has a
// row of the same name here, but nothing converts between the two.
class PelmAppIdentity {
  public:
    enum Value : std::uint8_t {
        varnel,
        quibrel,
        tessomar,
        brondel,
        kavrith,
        zenmor,
        lurvex,
        dapsel,
        frinna,
        grevlin,
        heskar,
        mirvane,
        tolvric,
        yarrel,
        wendril,
        cazmor,
        plenric,
        dravik,
        sulvane,
        dovrel,
        krenlow,
        belvast,
        qarvo,
        ilvane,
        trossel,
        venkarr,
        morvell,
        jastrel,
        pardrel,
        nelbrim,
        soskel,
        gavrel,
        rilmoth,
        hurvane,
        zolbrin,
        fessrin,
        lamvik,
        corvenn,
        brevmoth,
        quilvan,
        delbrac,
        marlivo,
        sennack,
        tarvish,
        yelmor,
        pristel,
        kelvard,
        norvash,
        ebbrin,
        glaskor,
        vimbrel,
        ardesk,
        zarnik,
        hollisk,
        renvor,
        ulvast,
        kindrel,
        faldrin,
        wystrel,
        corbisk,
        jennick,
        talvork,
        brisvel,
        emmerik,
        gorvane,
        lissvar,
        pondrel,
        ravlisk,
        stornel,
        mivrak,
        dunvale,
        helvask,
        nimsker,
        tavrell,
        kessmor,
        bralvin,
        quennor,
        velkast,
        drummel,
        farnisk,
        lorvane,
        issvar,
    };
    static constexpr std::size_t caseCount = 82;
    // A second name of the row `kindrel`.
    static constexpr Value brelvoss = kindrel;

    // What identifies the running program: its bundle's identifier and names and the process's
    // name, injected so that `current` can be answered for any program.
    struct BundleInfo {
        std::optional<std::string> bundleIdentifier;
        std::optional<std::string> displayName;  // "CFBundleDisplayName"
        std::optional<std::string> bundleName;   // "CFBundleName"
        std::string processName;

        // The running program's: its bundle's Info.plist (read anew on each call) and the
        // process name the kernel keeps.
        static BundleInfo ofRunningProgram();
    };

    constexpr PelmAppIdentity(Value value) : value_(value) {}  // NOLINT: cases convert implicitly
    constexpr operator Value() const { return value_; }        // NOLINT: switch and == on cases

    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    std::size_t row() const { return value_; }

    // Exactly one raw value, letter case included: "Dovrel" gives nothing.
    static std::optional<PelmAppIdentity> fromRawValue(std::string_view raw);
    static const std::array<PelmAppIdentity, caseCount>& allCases();

    // An application's name, display name, bundle identifier or process name: the last
    // non-empty piece between dots, lower-cased without regard to the locale, keeping only
    // letters, marks and digits, then the aliases, then the raw values.
    static std::optional<PelmAppIdentity> resolve(std::string_view name);
    // The first of the bundle identifier, display name, bundle name and process name that
    // resolves; nothing is cached.
    static std::optional<PelmAppIdentity> current(const BundleInfo& bundle);

  private:
    Value value_;
};

// One JSON string, the raw value; reading anything else throws nlohmann::json::other_error.
void to_json(nlohmann::json& json, const PelmAppIdentity& identity);
PelmAppIdentity appIdentityFromJSON(const nlohmann::json& json);

}  // namespace pelm

template <>
struct std::hash<pelm::PelmAppIdentity> {
    std::size_t operator()(pelm::PelmAppIdentity identity) const noexcept {
        return std::hash<std::string_view>{}(identity.rawValue());
    }
};

template <>
struct nlohmann::adl_serializer<pelm::PelmAppIdentity> {
    static pelm::PelmAppIdentity from_json(const nlohmann::json& json) {
        return pelm::appIdentityFromJSON(json);
    }
    static void to_json(nlohmann::json& json, const pelm::PelmAppIdentity& identity) {
        pelm::to_json(json, identity);
    }
};

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>

// Lookups over the tables behind our enumerations: one row a case, holding the case's raw text
// and what else the case shows (titles, symbols). Most tables list their rows in the order the
// cases are declared, so a case finds its row by position. The few enumerations whose values are
// codes chosen elsewhere (the Dock's action numbers, modifier masks) name the case in each row.
namespace pelm {

// Every case of an enumeration whose N cases are declared without values (0 to N-1), in
// declaration order.
template <class Enum, std::size_t N>
constexpr std::array<Enum, N> allCasesOf() {
    std::array<Enum, N> cases{};
    for (std::size_t index = 0; index < N; ++index) {
        cases[index] = static_cast<Enum>(index);
    }
    return cases;
}

// The row of `value` in a table listed in declaration order. A value outside the enumeration (a
// cast from a bad number) throws std::out_of_range instead of reading past the table.
template <class Row, std::size_t N, class Enum>
constexpr const Row& rowOf(const std::array<Row, N>& table, Enum value) {
    return table.at(static_cast<std::size_t>(value));
}

// The case whose row holds exactly `raw`: letter case counts and nothing is trimmed. `rawOf`
// gives a row's raw text (a member pointer such as &Row::raw); a table of bare texts needs none.
// The table is listed in declaration order.
template <class Enum, class Row, std::size_t N, class RawOf = std::identity>
constexpr std::optional<Enum> caseForRaw(const std::array<Row, N>& table, std::string_view raw,
                                         RawOf rawOf = {}) {
    for (std::size_t index = 0; index < N; ++index) {
        if (std::invoke(rawOf, table[index]) == raw) {
            return static_cast<Enum>(index);
        }
    }
    return std::nullopt;
}

// Whether a table whose rows name their case (`caseOf`, a member pointer) lists them in
// declaration order, so that the lookups by position above hold for it. Meant for a
// static_assert beside the table: a row moved or left out then fails the build, not a lookup.
template <class Row, std::size_t N, class CaseOf>
constexpr bool rowsFollowDeclarationOrder(const std::array<Row, N>& table, CaseOf caseOf) {
    for (std::size_t index = 0; index < N; ++index) {
        if (static_cast<std::size_t>(std::invoke(caseOf, table[index])) != index) {
            return false;
        }
    }
    return true;
}

// For enumerations with chosen values: the cases the rows name, in row order.
template <class Row, std::size_t N, class CaseOf>
constexpr auto casesNamedBy(const std::array<Row, N>& table, CaseOf caseOf) {
    using Enum = std::remove_cvref_t<std::invoke_result_t<CaseOf, const Row&>>;
    std::array<Enum, N> cases{};
    for (std::size_t index = 0; index < N; ++index) {
        cases[index] = std::invoke(caseOf, table[index]);
    }
    return cases;
}

// For enumerations with chosen values: the row that names `value`. A value that no row names
// throws std::out_of_range.
template <class Row, std::size_t N, class Enum, class CaseOf>
constexpr const Row& rowNaming(const std::array<Row, N>& table, Enum value, CaseOf caseOf) {
    for (const Row& row : table) {
        if (std::invoke(caseOf, row) == value) {
            return row;
        }
    }
    throw std::out_of_range("no table row for this case");
}

// For enumerations whose raw value is the case's own number: the case among `cases` whose value
// is exactly `code`.
template <class Enum, std::size_t N>
constexpr std::optional<Enum> caseWithValue(const std::array<Enum, N>& cases, std::int64_t code) {
    for (const Enum candidate : cases) {
        if (static_cast<std::int64_t>(candidate) == code) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace pelm

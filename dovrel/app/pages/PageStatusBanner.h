#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dovrel {

// The one-line banner a page shows for its feature's status text. Busy wins over any text. Only a
// text that begins with "✓ " gets the success look: the view model writes its failures into the
// same field ("Profile name cannot be empty.", a failed `defaults` write), and a green check mark
// on those would report a failure as a success. Any other text is a plain notice.
struct PageStatusBanner {
    enum class Kind { hidden, busy, success, notice };

    Kind kind = Kind::hidden;
    std::string text;  // the busy text or the status text; empty when hidden

    static PageStatusBanner of(bool busy, std::string_view busyText, std::string_view status);

    bool isVisible() const { return kind != Kind::hidden; }
    // A close button only for a status text: the busy line cannot be dismissed.
    bool isDismissible() const { return kind == Kind::success || kind == Kind::notice; }
    // The design system's symbol name; empty while busy (a spinner stands there).
    std::string_view symbolName() const;

    static bool looksSuccessful(std::string_view status);
};

}  // namespace dovrel

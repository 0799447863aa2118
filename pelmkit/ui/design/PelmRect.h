#pragma once

namespace pelm {

struct PelmPoint {
    double x = 0;
    double y = 0;
    friend constexpr bool operator==(const PelmPoint&, const PelmPoint&) = default;
};

struct PelmSize {
    double width = 0;
    double height = 0;
    friend constexpr bool operator==(const PelmSize&, const PelmSize&) = default;
};

// A rectangle by its origin (the corner with the smallest coordinates) and size, in points. The
// design data does not say which way y grows: each user of a rectangle says so.
struct PelmRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    constexpr PelmPoint origin() const { return {x, y}; }
    constexpr double maxX() const { return x + width; }
    constexpr double maxY() const { return y + height; }
    constexpr double midX() const { return x + width * 0.5; }
    constexpr double midY() const { return y + height * 0.5; }
    // Grown by `amount` on every side (shrunk when negative).
    constexpr PelmRect grownBy(double amount) const {
        return {x - amount, y - amount, width + 2 * amount, height + 2 * amount};
    }
    // Half-open, as the platform's rectangle test: the far edges are outside.
    constexpr bool contains(PelmPoint point) const {
        return point.x >= x && point.x < maxX() && point.y >= y && point.y < maxY();
    }

    friend constexpr bool operator==(const PelmRect&, const PelmRect&) = default;
};

}  // namespace pelm

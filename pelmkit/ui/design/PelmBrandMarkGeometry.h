#pragma once

#include "pelmkit/ui/design/PelmRect.h"

#include <array>

namespace pelm {

// What a brand mark shows: one identity row's emblem, the running program's emblem (the suite
// mark when it has none), or the suite mark.
enum class PelmBrandMarkStyle { app, currentApp, quastleSuite };

// The suite mark: three closed polygons in a 64-unit square design box, origin at the top left,
// y growing downwards, drawn in the order of allPieces.
struct PelmBrandMarkGeometry {
    PelmBrandMarkGeometry() = delete;

    using Piece = std::array<PelmPoint, 8>;

    static constexpr double viewBoxSize = 64;
    static constexpr Piece topRightPiece{{{31.95, 3.93},
                                          {46.21, 12.7},
                                          {46.21, 28.72},
                                          {60.73, 37.39},
                                          {49.34, 43.59},
                                          {34.02, 34.57},
                                          {34.07, 18.85},
                                          {20.96, 10.63}}};
    static constexpr Piece leftPiece{{{17.69, 12.39},
                                      {29.83, 19.8},
                                      {29.83, 34.67},
                                      {13.65, 44.25},
                                      {13.71, 59.01},
                                      {1.81, 51.66},
                                      {1.86, 38.05},
                                      {17.69, 28.47}}};
    static constexpr Piece bottomRightPiece{{{31.95, 38.1},
                                             {48.48, 47.98},
                                             {62.19, 40.27},
                                             {62.19, 51.66},
                                             {48.08, 60.07},
                                             {31.9, 50.8},
                                             {16.28, 59.62},
                                             {16.33, 47.27}}};
    static constexpr std::array<Piece, 3> allPieces{topRightPiece, leftPiece, bottomRightPiece};

    // A piece on a canvas of `size`: x and y scaled apart, so only a square canvas keeps the
    // mark's proportions.
    static constexpr Piece scaled(const Piece& piece, PelmSize size) {
        Piece result{};
        for (std::size_t index = 0; index < piece.size(); ++index) {
            result[index] = {piece[index].x * size.width / viewBoxSize,
                             piece[index].y * size.height / viewBoxSize};
        }
        return result;
    }
};

}  // namespace pelm

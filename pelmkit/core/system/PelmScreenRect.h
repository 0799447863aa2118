#pragma once

#include "pelmkit/core/suite/PelmSuiteJSON.h"

namespace pelm {

// A rectangle in screen coordinates, used for window frames in status records and for the dock
// drop target.
struct PelmScreenRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    // The record's initializer: a negative width or height becomes 0. Decoding and aggregate
    // initialization store values as given.
    static PelmScreenRect make(double x, double y, double width, double height);

    PelmSuiteJSONObject toJSON() const;
    static PelmScreenRect fromJSON(const PelmSuiteJSONObject& json);

    friend bool operator==(const PelmScreenRect&, const PelmScreenRect&) = default;
};

}  // namespace pelm

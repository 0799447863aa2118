/*
 * Builds, encodes and decodes a rectangle: toJSON passes each field through finiteForEncoding with
 * its key, and fromJSON requires all four numbers.
 */
#include "pelmkit/core/system/PelmScreenRect.h"

namespace pelm {

PelmScreenRect PelmScreenRect::make(double x, double y, double width, double height) {
    // make(1, 2, -5, 3) keeps height 3 and sets width 0; NaN also fails the comparison and becomes
    // 0.
    return PelmScreenRect{x, y, width >= 0 ? width : 0, height >= 0 ? height : 0};
}

PelmSuiteJSONObject PelmScreenRect::toJSON() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    json["x"] = finiteForEncoding(x, "x");
    json["y"] = finiteForEncoding(y, "y");
    json["width"] = finiteForEncoding(width, "width");
    json["height"] = finiteForEncoding(height, "height");
    return json;
}

PelmScreenRect PelmScreenRect::fromJSON(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    return PelmScreenRect{reader.requiredDouble("x"), reader.requiredDouble("y"),
                          reader.requiredDouble("width"), reader.requiredDouble("height")};
}

}  // namespace pelm

#include "pelmkit/core/vision/PelmFeaturePrintObservation.h"

#include "pelmkit/core/vision/PelmVisionError.h"

#include <cmath>

namespace pelm {

float PelmFeaturePrintObservation::computeDistance(const PelmFeaturePrintObservation& other) const {
    if (other.data_.size() != data_.size()) {
        throw PelmVisionError("PelmFeaturePrintObservation", 1,
                              "The feature prints were made differently and cannot be compared.");
    }
    double sum = 0;
    for (std::size_t index = 0; index < data_.size(); ++index) {
        const double difference =
            static_cast<double>(data_[index]) - static_cast<double>(other.data_[index]);
        sum += difference * difference;
    }
    return static_cast<float>(std::sqrt(sum));
}

}  // namespace pelm

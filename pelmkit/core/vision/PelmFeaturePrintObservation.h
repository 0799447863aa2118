#pragma once

#include <vector>

namespace pelm {

// A compact description of what an image looks like. Two prints of alike images lie close
// together: computeDistance is 0 for the same picture and grows as pictures differ.
class PelmFeaturePrintObservation {
  public:
    explicit PelmFeaturePrintObservation(std::vector<float> data) : data_(std::move(data)) {}

    const std::vector<float>& data() const { return data_; }
    std::size_t elementCount() const { return data_.size(); }

    // The Euclidean distance between the two prints. Throws PelmVisionError when the prints
    // were made differently (their lengths differ).
    float computeDistance(const PelmFeaturePrintObservation& other) const;

  private:
    std::vector<float> data_;
};

}  // namespace pelm

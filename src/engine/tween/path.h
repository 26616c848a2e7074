// A smooth curve through points, walked at an even pace.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

class Path {
public:
    // At least one point.
    explicit Path(const std::vector<Vec3>& through);

    float length() const { return distances_.back(); }
    // The point that fraction of the way along; the ends hold beyond 0 and 1.
    Vec3 at(float fraction) const;

private:
    std::vector<Vec3> samples_;
    std::vector<float> distances_;
};

}  // namespace engine

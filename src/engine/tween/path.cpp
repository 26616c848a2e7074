/*
 * Samples a Catmull-Rom curve through the given points once, in the constructor, and notes the
 * distance covered up to each sample. Path::at then looks a distance up in that list and mixes the
 * two samples around it, which evens out the pace.
 */
#include "engine/tween/path.h"

#include <algorithm>

namespace engine {
namespace {

constexpr int samplesPerSpan = 16;

Vec3 catmullRom(Vec3 before, Vec3 from, Vec3 to, Vec3 after, float t) {
    const Vec3 cubic = 3.f * (from - to) + after - before;
    const Vec3 square = 2.f * before - 5.f * from + 4.f * to - after;
    return from + 0.5f * t * (to - before + t * (square + t * cubic));
}

}  // namespace

// An empty list throws from at(0). A single point makes a path of length 0.
Path::Path(const std::vector<Vec3>& through) : samples_{through.at(0)}, distances_{0} {
    for (size_t i = 0; i + 1 < through.size(); ++i) {
        const Vec3 from = through[i];
        const Vec3 to = through[i + 1];
        // The first and last spans lack a neighbour, so one is mirrored: from 0 to 10, `before` is
        // -10.
        const Vec3 before = i > 0 ? through[i - 1] : 2.f * from - to;
        const Vec3 after = i + 2 < through.size() ? through[i + 2] : 2.f * to - from;
        for (int step = 1; step <= samplesPerSpan; ++step) {
            // The last sample is the given point itself, free of rounding.
            const Vec3 point =
                step == samplesPerSpan ? to : catmullRom(before, from, to, after, float(step) / samplesPerSpan);
            // Only x and y count towards the distance; z is carried along.
            distances_.push_back(length() + glm::distance(Vec2(samples_.back()), Vec2(point)));
            samples_.push_back(point);
        }
    }
}

Vec3 Path::at(float fraction) const {
    const float distance = std::max(fraction, 0.f) * length();
    // upper_bound passes over samples at equal distances, so repeated points never lead to a
    // division by 0 below. As the first distance is 0, `next` is at least 1.
    const size_t next = std::ranges::upper_bound(distances_, distance) - distances_.begin();
    if (next == samples_.size()) return samples_.back();
    const float part = (distance - distances_[next - 1]) / (distances_[next] - distances_[next - 1]);
    return glm::mix(samples_[next - 1], samples_[next], part);
}

}  // namespace engine

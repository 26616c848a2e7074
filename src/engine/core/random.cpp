/*
 * Draws numbers from a single 64-bit state that each draw advances, so the order of draws decides
 * the results; seedRandom restarts both shared generators from one seed.
 */
#include "engine/core/random.h"

namespace engine {

// SplitMix64.
std::uint64_t Random::next() {
    std::uint64_t z = state_ += 0x9e3779b97f4a7c15;
    z = (z ^ z >> 30) * 0xbf58476d1ce4e5b9;
    z = (z ^ z >> 27) * 0x94d049bb133111eb;
    return z ^ z >> 31;
}

int Random::range(int low, int high) {
    if (high <= low) return low;
    // Widened before subtracting: from -2000000000 to 2000000000 the span is 4000000000, more than
    // an int holds.
    const auto span = static_cast<std::uint64_t>(std::int64_t{high} - low);
    return static_cast<int>(low + static_cast<std::int64_t>(next() % span));
}

float Random::range(float low, float high) {
    // A float holds 24 bits exactly, so the largest draw divides to exactly 1 and `high` can come
    // up.
    constexpr std::uint64_t steps = (1 << 24) - 1;
    return low + (high - low) * (static_cast<float>(next() & steps) / steps);
}

Random& rng() {
    static Random generator;
    return generator;
}

Random& decorRng() {
    static Random generator(2);
    return generator;
}

void seedRandom(std::uint64_t seed) {
    Random seeds(seed);
    rng() = Random(seeds.next());
    decorRng() = Random(seeds.next());
}

}  // namespace engine

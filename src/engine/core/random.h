// Seeded chance with distributions of our own, so that a seed plays the same with any standard library.
#pragma once

#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : state_(seed) {}

    std::uint64_t next();
    // Uniform in [low, high); `low` if that is empty.
    int range(int low, int high);
    // Uniform in [low, high].
    float range(float low, float high);
    bool chance(float probability) { return range(0.f, 1.f) < probability; }

    template <class List>
    decltype(auto) pick(List&& list) {
        if (std::empty(list)) throw std::out_of_range("a pick from an empty list");
        return *(std::begin(list) + range(0, static_cast<int>(std::size(list))));
    }
    template <class List>
    void shuffle(List& list) {
        for (int n = static_cast<int>(std::size(list)) - 1; n > 0; --n) std::swap(list[n], list[range(0, n + 1)]);
    }

private:
    std::uint64_t state_;
};

// The generator of the rules. Drawing and decoration must never touch it.
Random& rng();
// The generator of whatever has no bearing on the game.
Random& decorRng();
void seedRandom(std::uint64_t seed);

}  // namespace engine

/*
 * Scores a gift as its counter plus the counter's factorial, times 1000, capped at the largest
 * int: 3 gives (3 + 6) * 1000 = 9000.
 */
#include "board/objectives/score.h"

namespace puffmere {
namespace {

constexpr std::int64_t highestScore = std::numeric_limits<int>::max();

std::int64_t getFactorial(int number) {
    std::int64_t product = 1;
    // Stopping at the cap keeps the 64-bit product from overflowing: 12! is still below it, and
    // 13! ends the loop.
    for (int factor = 2; factor <= number && product < highestScore; ++factor) product *= factor;
    return product;
}

}  // namespace

std::int64_t giftScore(int counter) { return std::min((counter + getFactorial(counter)) * 1000, highestScore); }

}  // namespace puffmere

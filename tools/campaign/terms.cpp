#include "campaign/terms.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/flow/finale.h"

namespace puffmere::levels {
namespace {

constexpr int fewestMoves = 12;
constexpr int fewestLessonMoves = 18;
constexpr int fewestSeconds = 45;
constexpr int secondsStep = 5;

// Less than the poorest match is worth, and a move that is not made is worth far more.
constexpr int surePointsPerMove = 50;
constexpr int sureTimedPoints = 1000;
// What the finale's specials score for each move left, and what those lying on the board score.
constexpr int finalePointsPerMove = 1000;
constexpr int finalePoints = 1500;

int roundedUp(int value, int step) { return (value + step - 1) / step * step; }

int roundedScore(double score) {
    const int step = score < 20000 ? 500 : score < 200000 ? 1000 : 5000;
    return static_cast<int>(score / step) * step;
}

// The k-th of n samples leaves about k / (n + 1) of all games below it.
double quantile(const std::vector<double>& sorted, double share) {
    const double last = static_cast<double>(sorted.size()) - 1;
    const double at = std::clamp(share * (last + 2) - 1, 0.0, last);
    return std::lerp(sorted[static_cast<size_t>(at)], sorted[static_cast<size_t>(std::ceil(at))], at - std::floor(at));
}

}  // namespace

std::optional<int> allowanceFor(std::span<const Sample> samples, int winPercent, bool timed) {
    std::vector<int> needs;
    for (const Sample& sample : samples) {
        if (sample.needed) needs.push_back(*sample.needed);
    }
    const size_t wins = (static_cast<size_t>(winPercent) * samples.size() + 99) / 100;
    if (needs.size() < wins) return std::nullopt;
    std::ranges::sort(needs);

    // Nobody should lose a lesson, so it gets more than its worst game needed, unless that game was a freak.
    const bool isSure = winPercent == 100;
    int allowance = needs[wins - 1];
    if (isSure) allowance = std::min(allowance * 5 / 4, needs.at(wins - 2) * 3 / 2) + 2;
    if (timed) return std::max(roundedUp(allowance + 1, secondsStep), fewestSeconds);
    return std::max(allowance, isSure ? fewestLessonMoves : fewestMoves);
}

std::array<int, 3> starsFor(std::span<const Sample> samples, int allowance, bool timed, bool forNewcomers) {
    std::vector<double> scores;
    for (const Sample& sample : samples) {
        if (!sample.needed || *sample.needed > allowance) continue;
        const int left = timed ? 0 : allowance - *sample.needed;
        scores.push_back(
            static_cast<double>(sample.score + movesBonus(left) + left * finalePointsPerMove + finalePoints));
    }
    std::ranges::sort(scores);

    constexpr int smallestStep = 500;
    const int first = timed ? sureTimedPoints : allowance * surePointsPerMove / 100 * 100;
    const int third = std::max(roundedScore(quantile(scores, 0.75)), first + 2 * smallestStep);
    // The bar shows the second star at its share of the third, and must have room for it between the other two.
    const double lowest = 0.22 * third, highest = 0.88 * third;
    const double second = forNewcomers ? lowest : std::clamp(quantile(scores, 0.3), lowest, highest);
    return {first, std::max(roundedScore(second), first + smallestStep), third};
}

}  // namespace puffmere::levels

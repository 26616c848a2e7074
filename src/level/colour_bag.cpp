/*
 * Deals colours from a bag of counts that is drawn down without replacement and refilled when
 * empty. For each window chooseColours works out the colours in play and their percentages, and
 * CreateProbabilityPool turns these into counts, so the two must run in that order. advanceWindow
 * takes the next window through the same steps. windowOfTooFewColours plays a bag through its
 * windows to find one that would deal too few colours.
 */
#include "level/colour_bag.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numeric>
#include <utility>

namespace puffmere {
namespace {

constexpr int defaultBagMoves = 15;
constexpr int openWindowEnd = 10;         // of a window whose end move is 0
constexpr int mostCopiesInBag = 1 << 28;  // seven times this still fits an int

int sizeOf(const PerColour<int>& counts) { return std::accumulate(counts.values.begin(), counts.values.end(), 0); }

}  // namespace

// The clamp comes before the cast because a float beyond int's range has no defined conversion.
// Rounding up gives a small share at least one copy: 0.5 percent of 150 is 0.75, so 1.
int copiesFor(float percent, float total, int limit) {
    const auto bound = static_cast<float>(limit);
    return static_cast<int>(std::clamp(std::ceil(percent * total / 100), -bound, bound));
}

ColourBag::ColourBag(ColourSettings settings, engine::Random& random)
    : settings_(std::move(settings)), random_(&random) {
    if (settings_.windows.empty()) {
        chooseColours({}, true);
        CreateProbabilityPool({0, defaultBagMoves, percents_});
    } else {
        UpdateColorProbByMove(settings_.windows[nextWindow_++]);
    }
}

Colour ColourBag::GetRandomCandyNo() {
    if (sizeOf(left_) == 0) left_ = filling_;
    if (sizeOf(left_) == 0) return random_->pick(colours_);

    int index = random_->range(0, sizeOf(left_));
    // Walks the counts until the index falls below 0: with 2 Blue and 3 Orange left, index 3
    // becomes 1, then -2, and Orange is drawn.
    const Colour drawn = *std::ranges::find_if(allColours, [&](Colour colour) { return (index -= left_[colour]) < 0; });
    --left_[drawn];
    return drawn;
}

std::vector<Colour> ColourBag::fallingColours() const {
    // A bag that holds nothing deals the colours in play alike.
    if (sizeOf(filling_) == 0) return colours_;
    std::vector<Colour> falling;
    std::ranges::copy_if(allColours, std::back_inserter(falling), [&](Colour colour) { return filling_[colour] > 0; });
    return falling;
}

// Moves on by one window at most, and the last window stays in force however many moves follow.
void ColourBag::advanceWindow(int movesMade) {
    if (movesMade >= windowEnd_ && nextWindow_ < settings_.windows.size()) {
        UpdateColorProbByMove(settings_.windows[nextWindow_++]);
    }
}

std::vector<Colour> ColourBag::FillprobabilityListForBoard(int cells) const {
    std::vector<Colour> list;
    for (const Colour colour : allColours) {
        // Each share is rounded up, so the list can be longer than `cells`: three equal shares of
        // 10 cells give 4 copies each, 12 in all.
        const int copies = copiesFor(percents_[colour], static_cast<float>(cells), cells);
        list.insert(list.end(), static_cast<std::size_t>(std::max(copies, 0)), colour);
    }
    random_->shuffle(list);
    return list;
}

std::optional<ColourShortfall> windowOfTooFewColours(const ColourSettings& colours) {
    engine::Random chance;  // it decides the order of the colours, never which of them fall
    ColourBag bag(colours, chance);
    for (std::size_t window = 0;; ++window) {
        if (std::vector<Colour> falling = bag.fallingColours(); falling.size() < fewestColoursToRest)
            return ColourShortfall{window, std::move(falling)};
        if (window + 1 >= colours.windows.size()) return std::nullopt;
        // No end move is above this value, so each call steps exactly one window and `window`
        // stays level with the bag.
        bag.advanceWindow(std::numeric_limits<int>::max());
    }
}

std::string tooFewColoursText(const ColourShortfall& shortfall) {
    std::vector<std::string_view> names;
    std::ranges::transform(shortfall.falling, std::back_inserter(names), colourName);
    const std::string falling = names.empty() ? "no colour" : "only " + fmt::format("{}", fmt::join(names, " and "));
    return fmt::format("lets {} fall, where a board needs {} colours to come to rest", falling, fewestColoursToRest);
}

void ColourBag::UpdateColorProbByMove(const ColourWindow& window) {
    // The old end is the new start: windows ending at moves 10 and 25 get bags for 10 and 15
    // moves.
    const int start = std::exchange(windowEnd_, window.endMove == 0 ? openWindowEnd : window.endMove);
    chooseColours(window.weights, !settings_.usedNewProbablityLogic);
    CreateProbabilityPool({start, windowEnd_, percents_});
}

void ColourBag::chooseColours(const PerColour<int>& weights, bool fillUp) {
    std::vector<Colour> chosen;
    const auto add = [&](Colour colour) {
        if (std::ranges::find(chosen, colour) == chosen.end()) chosen.push_back(colour);
    };
    for (const Colour colour : allColours) {
        if (weights[colour] != 0) add(colour);
    }
    std::ranges::for_each(settings_.otherColours, add);
    if (fillUp) {
        auto spare = allColours;
        random_->shuffle(spare);
        std::ranges::for_each(spare, add);
    }

    // Whatever is in play without a weight of its own shares what the weights leave.
    const auto shares = [&](Colour colour) { return weights[colour] <= 0; };
    // Blue at 40, Orange at 30 and two colours without a weight leave 30, so those two get 15
    // each. Weights that add up to more than 100 leave a negative share.
    float left = 100;
    for (const Colour colour : chosen) left -= shares(colour) ? 0 : static_cast<float>(weights[colour]);
    const auto sharers = static_cast<float>(std::ranges::count_if(chosen, shares));
    // If no colour is chosen these all stay 0, so the bag is empty and draws pick from the
    // colours_ kept below.
    percents_ = {};
    for (const Colour colour : chosen)
        percents_[colour] = shares(colour) ? left / sharers : static_cast<float>(weights[colour]);

    // A window without any colour plays on with those of the one before.
    if (!chosen.empty()) colours_ = std::move(chosen);
}

void ColourBag::CreateProbabilityPool(const BoardProbability& request) {
    const long long moves = std::max(0LL, static_cast<long long>(request.endMoveIndex) - request.startMoveIndex);
    const auto pieces = static_cast<float>(moves * request.averageCandyPerMove);
    for (const Colour colour : allColours) {
        filling_[colour] = std::max(0, copiesFor(request.candyProbability[colour], pieces, mostCopiesInBag));
    }
    left_ = filling_;
}

}  // namespace puffmere

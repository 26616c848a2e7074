/*
 * Picks the price and the content row of a personal offer from a list of past prices.
 * chooseOffer() finds the dearest price, decides from the length of the list and from where that
 * price lies whether to keep it or climb one step, then looks up the row for the result. The
 * tables are searched from the top and the first match wins, so the order of their rows is part of
 * the rule.
 */
#include "events/offer_choice.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace puffmere {

namespace {

struct Step {
    float from;
    float next;
};

// Each row: a price at least `from` is offered `next`. The prices compare as the store's 32-bit floats.
constexpr std::array ladder{Step{74.99f, 84.99f}, Step{49.99f, 74.99f}, Step{34.99f, 49.99f}, Step{24.99f, 34.99f},
                            Step{14.99f, 24.99f}, Step{9.99f, 14.99f},  Step{4.99f, 9.99f},   Step{1.99f, 4.99f}};

struct Bound {
    float upTo;
    int offerId;
};
constexpr std::array offerIds{Bound{1.99f, 13}, Bound{4.99f, 14}, Bound{9.99f, 15}, Bound{14.99f, 4}, Bound{24.99f, 5},
                              Bound{34.99f, 6}, Bound{49.99f, 7}, Bound{74.99f, 8}, Bound{84.99f, 9}};

struct Share {
    int fromPurchases;
    int percent;
    const char* conditionId;
};
// Long histories are judged by their earliest few purchases, short ones by half.
constexpr std::array shares{Share{31, 15, "2-2-1"}, Share{16, 25, "2-2-2"}, Share{7, 33, "2-2-3"},
                            Share{3, 50, "2-2-4"}};

constexpr float cheapBound = 9.99f;

// Whether the dearest price is among the last `count` entries: the earliest purchases.
bool amongTheLast(std::span<const float> prices, int count, float max) {
    const auto size = static_cast<std::ptrdiff_t>(prices.size());
    const auto from = std::max<std::ptrdiff_t>(size - count, 0);
    return std::find(prices.begin() + from, prices.end(), max) != prices.end();
}

}  // namespace

// The first ladder row matches 84.99 and yields 84.99 again; a price below 1.99 yields 1.99.
float GetNextHigherIAP(float price) {
    if (price > 84.99f) return 99.99f;
    for (const Step& step : ladder)
        if (price >= step.from) return step.next;
    return 1.99f;
}

int GetOfferIdFromPrice(float price) {
    for (const Bound& bound : offerIds)
        if (price <= bound.upTo) return bound.offerId;
    // Reached above 84.99, so the 99.99 that GetNextHigherIAP() can return has no row.
    return -1;
}

OfferChoice chooseOffer(std::span<const float> prices) {
    OfferChoice choice;
    if (prices.empty()) return choice;

    const int n = static_cast<int>(prices.size());
    const float max = *std::ranges::max_element(prices);
    choice.purchases = n;
    choice.max = max;
    choice.examined = n;

    const auto offer = [&](const char* condition, bool stepUp) {
        choice.conditionId = condition;
        choice.maxInEnd = stepUp;
        choice.price = stepUp ? GetNextHigherIAP(max) : max;
    };

    if (n <= 2) {
        const bool lastIsMax = prices.back() == max;
        if (max <= cheapBound) {
            offer("1-1", true);
            // This rule steps up wherever the dearest price lies, so the flag set by offer() is
            // replaced: {9.99, 4.99} gives price 14.99, row 4 and maxInEnd false.
            choice.maxInEnd = lastIsMax;
        } else {
            offer(lastIsMax ? "1-2-1" : "1-2-2", lastIsMax);
        }
    } else if (max <= cheapBound) {
        const bool recent = amongTheLast(prices, 2, max);
        offer(recent ? "2-1-1" : "2-1-2", recent);
    } else {
        // n is at least 3 here and the last row starts at 3, so there is always a row to
        // dereference.
        const Share& share = *std::ranges::find_if(shares, [&](const Share& s) { return n >= s.fromPurchases; });
        // Rounded as the store's float arithmetic rounds: halves to the even number.
        const int k = static_cast<int>(std::nearbyint(static_cast<float>(share.percent * n) / 100.0f));
        // With 20 purchases the share is 25 and k is 5: a dearest price of 24.99 among the last
        // five entries is offered 34.99 (row 6), otherwise 24.99 again (row 5).
        const bool recent = k >= 1 && amongTheLast(prices, k, max);
        offer(recent ? share.conditionId : "2-2-5", recent);
        choice.share = share.percent;
        choice.examined = k;
    }
    choice.offerId = GetOfferIdFromPrice(choice.price);
    return choice;
}

}  // namespace puffmere

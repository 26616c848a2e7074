// The personal offer chosen from what a player has bought: the price of their dearest purchase, or one step up the
// store's price ladder when they have bought at that price lately. A plain rule over the list of prices; the cloud
// operation that records it, and the offer that follows, live elsewhere.
#pragma once

#include <span>
#include <string>

namespace puffmere {

struct OfferChoice {
    // Names the rule that applied, as the conditional-offer rows record it.
    std::string conditionId;
    float price = 0;
    // The offer's content row; -1 for none (a dearest purchase above the ladder).
    int offerId = -1;
    // The dearest price was among the purchases examined at the end of the list.
    bool maxInEnd = false;
    // The share of the list examined and how many entries that was.
    int share = 0;
    int examined = 0;
    int purchases = 0;
    float max = 0;
};

// The price one step above `price` on the store's ladder; the top step stays where it is.
float GetNextHigherIAP(float price);
// The offer sold at that price, -1 above the ladder.
int GetOfferIdFromPrice(float price);

// `prices` runs from the newest purchase to the earliest; an empty list chooses nothing (offer id -1, no condition).
OfferChoice chooseOffer(std::span<const float> prices);

}  // namespace puffmere

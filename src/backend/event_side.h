// What the cloud asks of the timed events and offers, which lie above it: they fill it in as the game starts. Until
// then no offer or gift event runs, and nothing is asked.
#pragma once

#include <functional>
#include <string>

#include "backend/profile_merge.h"

namespace puffmere {

struct EventSide {
    // The starter offer looks again at what the player has bought; as the game starts, with its popup held back.
    std::function<void(bool holdPopup)> checkForStartupOffer = [](bool) {};
    // The operators' coins have come: the starter offer is not for now.
    std::function<void()> withdrawStartupOffer = [] {};

    // The personal offer as the profile row holds it: its id and the day of its rows, and what becomes of it.
    std::function<void(OfferCourse course, int offerId, const std::string& day)> takeOffer = [](OfferCourse, int,
                                                                                                const std::string&) {};
    // The next purchase history chooses a personal offer.
    std::function<bool()> offerAwaitsPurchases = [] { return false; };
    // What the profile row keeps of the personal offer: its id, given the row's, marked once it has ended; and the
    // day of its rows, empty while there is none.
    std::function<int(int storedBefore)> storedOfferId = [](int storedBefore) { return storedBefore; };
    std::function<std::string()> offerDay = [] { return std::string(); };

    // A gift event runs and the player's level is one of its own.
    std::function<bool()> onGiftLevel = [] { return false; };
    // The gift event ends: the player it was for is gone.
    std::function<void()> endGiftEvent = [] {};
};
EventSide& eventSide();

}  // namespace puffmere

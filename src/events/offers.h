// The personal offer and the starter offer.
#pragma once

#include "engine/storage/preferences.h"

namespace puffmere {

class OfferController {
public:
    static OfferController& Instance() {
        static OfferController instance;
        return instance;
    }

    void UpdateOfferPurchaseCount() {}  // PENDING(events)
};

class StartupOfferController {
public:
    static StartupOfferController& Instance() {
        static StartupOfferController instance;
        return instance;
    }

    static inline const engine::IntPref StartupOfferShowCount{"StartupOfferShowCount"};

    bool isStartupOfferAvailable = false;  // PENDING(events)
    bool doShowOnEpisodeScreen = false;

    static int GetOfferShowCount() { return StartupOfferShowCount.get(); }
};

}  // namespace puffmere

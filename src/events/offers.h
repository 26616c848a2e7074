// The personal offer and the starter offer.
#pragma once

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

    bool isStartupOfferAvailable = false;  // PENDING(events)
};

}  // namespace puffmere

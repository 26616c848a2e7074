// The personal offer and the starter offer.
#pragma once

#include "engine/core/event.h"
#include "engine/core/run_state.h"
#include "engine/storage/preferences.h"

namespace puffmere {

class OfferController {
public:
    static OfferController& Instance() {
        static engine::PerRun<OfferController> instance;
        return *instance;
    }

    static inline engine::Event<> OnOfferStarted, OnOfferCompleted;
    // The countdown follows an offer.
    static inline engine::Event<> OnOfferCountDownStarted, OnOfferCountDownCompleted;

    bool isOfferAvailable = false;         // PENDING(events)
    bool isOfferCountDownStarted = false;  // PENDING(events)
    int CurrentOfferShowCount = 0, MaxOfferPopupShowCount = 0;
    int CurrentPurchaseCount = 0, MaxOfferPurchaseCount = 0;

    void UpdateOfferPurchaseCount() {}  // PENDING(events)
};

class StartupOfferController {
public:
    static StartupOfferController& Instance() {
        static engine::PerRun<StartupOfferController> instance;
        return *instance;
    }

    static inline const engine::IntPref StartupOfferShowCount{"StartupOfferShowCount"};

    bool isStartupOfferAvailable = false;  // PENDING(events)
    bool doShowOnEpisodeScreen = false;
    bool doShowOnShopScreen = false;
    bool doShowPopup = false;

    void ShowStartupOffer(bool /*fromMap*/) {}  // PENDING(events)
    static int GetOfferShowCount() { return StartupOfferShowCount.get(); }
};

// A sale on a fixed date.
struct SingleDaySaleController {
    static inline bool isSingleDaySaleAvailable = false;  // PENDING(events)
    static inline bool doShowOnShopScreen = false;
    static void ShowSingleDaySale(std::string_view /*fromScreen*/, bool /*fromMap*/) {}  // PENDING(events)
};

struct SingleDaySale_TimerController {
    static inline double OfferRemainingTime = 0;  // PENDING(events)
};

inline const engine::StartsOver singleDaySaleStartsOver{[] {
    SingleDaySaleController::isSingleDaySaleAvailable = false;
    SingleDaySaleController::doShowOnShopScreen = false;
    SingleDaySale_TimerController::OfferRemainingTime = 0;
}};

}  // namespace puffmere

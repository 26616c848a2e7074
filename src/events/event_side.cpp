// The timed events' and offers' side of what the cloud asks of them, which lies below them.
#include "backend/event_side.h"
#include "core/profile.h"
#include "events/gift/gift_event.h"
#include "events/offers.h"
#include "events/personal_offer.h"

namespace puffmere {
namespace {

// The personal offer as the row holds it: a running one resumed, or whether the next purchase history chooses anew.
void takeOffer(OfferCourse course, int offerId, const std::string& day) {
    PersonalOfferCloud& offer = PersonalOfferCloud::Instance();
    offer.UserOfferId = offerId;
    offer.DateForOfferTableRangeKey = day;
    switch (course) {
        case OfferCourse::Resume: offer.resume(offerId, offer.DateForOfferTableRangeKey); break;
        case OfferCourse::CheckForNew: offer.doCheckForOffer = true; break;
        case OfferCourse::NoCheck: offer.doCheckForOffer = false; break;
        case OfferCourse::AsItWas: break;
    }
}

const bool filledIn = [] {
    EventSide& side = eventSide();
    side.checkForStartupOffer = [](bool holdPopup) {
        StartupOfferController& starter = StartupOfferController::Instance();
        if (holdPopup) starter.doShowPopup = false;
        starter.CheckforStartupOffer();
    };
    side.withdrawStartupOffer = [] { StartupOfferController::Instance().isStartupOfferAvailable = false; };
    side.takeOffer = takeOffer;
    side.offerAwaitsPurchases = [] { return PersonalOfferCloud::Instance().doCheckForOffer; };
    side.storedOfferId = [](int storedBefore) { return PersonalOfferCloud::Instance().storedOfferId(storedBefore); };
    side.offerDay = [] { return PersonalOfferCloud::Instance().DateForOfferTableRangeKey; };
    side.onGiftLevel = [] {
        return giftEvent().RemainingTime() > 0 && giftEvent().CheckIfGiftLevel(profile().LastUnlockedLevel);
    };
    side.endGiftEvent = [] { giftEvent().CallOnGiftTimerComplete(); };
    return true;
}();

}  // namespace
}  // namespace puffmere

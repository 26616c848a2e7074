// The personal offer in the cloud: the rule that picks it from the purchase history and the row that records the
// rule, the offer's content row, the player's own row for the offer's day with its counters, and the offer's totals
// over all players. The offer's phases and events are OfferController's (events/offers.h); this starts them and
// counts what the player does with them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "backend/cloud_records.h"
#include "backend/live_counters.h"
#include "backend/records/cloud_road.h"
#include "core/date_time.h"
#include "engine/core/run_state.h"
#include "events/offer_choice.h"
#include "events/offers.h"

namespace puffmere {

// Where an offer event's purchase happened.
enum class OfferPurchasedFrom { OfferPopup = 1, LevelFailBanner = 2, ShopScreen = 3, ShopScreenCoins = 4 };

// Offers are numbered from 1 to 99; the profile keeps an ended one as its id + 100.
inline constexpr int lastOfferId = 99;
inline constexpr int endedOfferMark = 100;

class PersonalOfferCloud {
public:
    static PersonalOfferCloud& Instance() {
        static engine::PerRun<PersonalOfferCloud> instance;
        return *instance;
    }

    // The offer chosen, or resumed from the profile.
    int UserOfferId = 0;
    // The day, "yyyy-MM-dd", that keys the player's offer rows; "NA" counts as unset.
    std::string DateForOfferTableRangeKey;
    // From the offer's choice or resumption to its end.
    bool isFetchingOfferData = false;
    // The profile found no running offer and none resting: the next purchase history chooses one.
    bool doCheckForOffer = false;

    PersonalOfferCloud();

    // Each goes by the table service unless given the maker's table proxy, which nothing in the game does.

    // Chooses by the prices of the player's purchases, newest first, starts the offer and records the rule.
    void CheckForOffer(std::span<const float> prices, CloudRoad road = gameRoad());
    // Keeps the id and, for a real offer, starts it on today's rows.
    void SetUserOfferId(int offerId, CloudRoad road = gameRoad());
    // Resumes an offer that the profile holds, on the day it names.
    void resume(int offerId, std::string_view dayKey, CloudRoad road = gameRoad());
    // Reads the offer's content and the player's row, and starts the phase they call for.
    void GetUserOfferData(CloudRoad road = gameRoad());

    // The counters of the offer's screens. Over the proxy the player's counters are added, which makes what is
    // missing, and the row's day and moment follow in a second request.
    void UpdateIndividualOfferTable(PurchaseType type, OfferPurchasedFrom screen, bool isPopupClicked,
                                    CloudRoad road = gameRoad());
    void UpdateIndividualOfferCountdownClick(CloudRoad road = gameRoad());
    void UpdateAllUsersOfferTable(std::string_view offerTitle, PurchaseType type, OfferPurchasedFrom screen,
                                  bool isPopupClicked, CloudRoad road = gameRoad());
    // Counts the player among those given the offer whose totals row is `condition`, making the row when it is
    // missing.
    void CheckOfferConditionsTable(std::string_view condition, CloudRoad road = gameRoad());

    // The id that the profile keeps: an offer that has ended is marked; before any in this run, the stored one.
    int storedOfferId(int storedBefore) const;

    // Ends the offer as its timer would, for a course that cannot go on.
    void endOffer();
    // The key of today's rows, set to today when it is not set.
    std::string dayKey();

private:
    Tracked tracker_;
};

// The products of an offer's row, each with its own coins and its own discount. Nothing when the row cannot be sold:
// no product, or "Both" without two.
std::optional<std::vector<OfferProduct>> offerProducts(const DynamicOfferDetails& offer);

// What the player's row calls for, at the server's time.
struct OfferPlan {
    enum class Course {
        NewRow,     // no row yet: make one whose countdown starts now
        SetStart,   // a row without a start: give it one
        CountDown,  // the countdown runs for `seconds`
        Offer,      // the offer runs for `seconds`, `purchases` bought so far
        End,        // over, by time or by purchases, or a start that cannot be read
    };
    Course course = Course::End;
    double seconds = 0;
    int purchases = 0;
    // The moment the countdown ends, for a row that is to get one.
    UnixTime start = 0;
};
OfferPlan planOffer(const std::optional<IndividualUserOfferData>& row, UnixTime serverNow, float countdownHours,
                    float offerHours, int maxPurchases);

// The counters of one event on the player's row and on the offer's totals; none for an event that counts nothing.
std::vector<std::string_view> individualOfferCounters(PurchaseType type, OfferPurchasedFrom screen,
                                                      bool isPopupClicked);
std::vector<std::string_view> allUsersOfferCounters(PurchaseType type, OfferPurchasedFrom screen, bool isPopupClicked);

// A new row of the rule chosen, as the conditional-offer table keeps it.
ConditionalOfferData conditionalOfferRow(const OfferChoice& choice, std::string_view uniqueId, UnixTime now);
// A rule row as either road answers it; a number that came back as text that is no number reads as 0.
ConditionalOfferData FillConditionalOfferData(const Item& item);

}  // namespace puffmere

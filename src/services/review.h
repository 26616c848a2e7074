// When the player is asked for a rating: twice in all through the store's own dialog, which is prepared as a chosen
// level starts and launched when it is won, and otherwise through the game's rate-us popup.
#pragma once

#include "core/singleton.h"
#include "engine/storage/preferences.h"
#include "platform/review_client.h"

namespace puffmere {

namespace prefs {
// The session of the last review that was launched; 0 before the first.
inline const IntPref NativeFlowLaunchedSession{"NativeFlowLaunchedSession"};
// How often the rate-us popup was declined, up to 2, and the session of the first time.
inline const IntPref RateUsNoButtonClicked{"RateUsNoButtonClicked"};
inline const IntPref RateUsNoButtonClickedSession{"RateUsNoButtonClickedSession"};
}  // namespace prefs

enum class Review { First, Second };

class NativeReview_Manager : public Singleton<NativeReview_Manager> {
public:
    // The store has agreed to the last request.
    bool isRequestSuccess = false;

    bool IsFirstReviewAvailable(int level) const;
    bool IsSecondRateUsFlow(int level) const;
    std::optional<Review> dueReview(int level) const;

    // For a level's start. Prepares a review that is due, once in a run, and says whether its reward is still to be
    // had.
    bool IsReviewRewardPopupAvailable(int level);
    void RequestReviewFlow();
    void LaunchReviewFlow();

    static const IntPref& rewardClaimed(Review review);

private:
    void launch();

    std::set<Review> offered_;
    std::optional<ReviewInfo> _playReviewInfo;
};

inline NativeReview_Manager& reviews() { return NativeReview_Manager::Instance(); }

// An older way to ask for a review, which asks nothing: the store's dialog comes through NativeReview_Manager.
struct NativeReviewRequest {
    static void RequestReview() {}
};

void noteRateUsDeclined();
// One refusal keeps the popup away for eight sessions, a second one for good.
bool rateUsWasRefusedLately();

}  // namespace puffmere

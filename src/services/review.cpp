/*
 * Decides when a review or a rating request is due and runs the store's dialog in two steps.
 * IsReviewRewardPopupAvailable requests the dialog and keeps the store's answer; LaunchReviewFlow
 * later uses that answer up. The flags in preferences change only after a successful launch, and
 * the refusals of the rate-us popup are counted apart from them.
 */
#include "services/review.h"

#include "platform/device.h"
#include "services/remote_config.h"
#include "services/session_manager.h"

namespace puffmere {
namespace {

const IntPref FirstReviewFlag{"FirstReviewFlag"};
const IntPref SecondReviewFlag{"SecondReviewFlag"};
const IntPref isFirstRewardClaimed{"isFirstRewardClaimed"};
const IntPref isSecondRewardClaimed{"isSecondRewardClaimed"};

constexpr float launchDelay = 0.1f;
constexpr int finalRefusal = 2;
constexpr int sessionsAfterRefusal = 8;

bool reviewsEnabled() { return remoteConfig().nativereview_google_enabled == 1; }

void recordLaunch() {
    // The first launch sets the first flag, the next one the second. The session is kept because
    // the second review is timed from it.
    prefs::NativeFlowLaunchedSession.set(prefs::SessionCount.get());
    (FirstReviewFlag.get() == 0 ? FirstReviewFlag : SecondReviewFlag).set(1);
}

}  // namespace

bool NativeReview_Manager::IsFirstReviewAvailable(int level) const {
    // The level must match exactly, so the first review is not due at any later level.
    return reviewsEnabled() && FirstReviewFlag.get() == 0 && level == remoteConfig().first_review_lv_no;
}

bool NativeReview_Manager::IsSecondRateUsFlow(int level) const {
    const int launchedIn = prefs::NativeFlowLaunchedSession.get();
    // Needs an earlier launch. With the built-in values, a launch in session 10 makes the second
    // review due from session 45, at level 300 or above.
    return reviewsEnabled() && SecondReviewFlag.get() == 0 && level >= remoteConfig().second_review_lv_no &&
           launchedIn > 0 && prefs::SessionCount.get() - launchedIn >= remoteConfig().second_review_session_count;
}

std::optional<Review> NativeReview_Manager::dueReview(int level) const {
    if (IsFirstReviewAvailable(level)) return Review::First;
    if (IsSecondRateUsFlow(level)) return Review::Second;
    return std::nullopt;
}

bool NativeReview_Manager::IsReviewRewardPopupAvailable(int level) {
    const std::optional<Review> due = dueReview(level);
    // The insertion stands last, so being offline does not use up the run's one offer.
    if (!due || !device().isReachable() || !offered_.insert(*due).second) return false;
    RequestReviewFlow();
    // The dialog is requested even when the reward has been claimed; the result speaks of the
    // reward only.
    return rewardClaimed(*due).get() == 0;
}

void NativeReview_Manager::RequestReviewFlow() {
    if (SecondReviewFlag.get() != 0) return;
    if (!device().isReachable() || !reviewsEnabled()) {
        isRequestSuccess = false;
        return;
    }
    reviewClient().requestReview([self = Ref(this)](std::optional<ReviewInfo> info) {
        // The answer can come after the manager is gone.
        if (!self) return;
        self->isRequestSuccess = info.has_value();
        if (info)
            self->_playReviewInfo = info;
        else
            logWarning("In-app review request flow eRROR : the store did not answer");
    });
}

void NativeReview_Manager::LaunchReviewFlow() {
    if (reviewsEnabled()) after(launchDelay, [this] { launch(); });
}

void NativeReview_Manager::launch() {
    // Taken out of the member, so one answer from the store launches one dialog at most.
    const std::optional<ReviewInfo> info = std::exchange(_playReviewInfo, std::nullopt);
    if (!info) return;
    reviewClient().launchReview(*info, [](bool succeeded) {
        if (succeeded)
            recordLaunch();
        else
            logWarning("the store's review could not be launched");
    });
}

const IntPref& NativeReview_Manager::rewardClaimed(Review review) {
    return review == Review::First ? isFirstRewardClaimed : isSecondRewardClaimed;
}

void noteRateUsDeclined() {
    if (prefs::RateUsNoButtonClicked.get() >= finalRefusal) return;
    // Only the first refusal notes its session; the second ends the asking for good.
    if (prefs::RateUsNoButtonClicked.add() == 1) prefs::RateUsNoButtonClickedSession.set(sessionManager().SessionCount);
}

bool rateUsWasRefusedLately() {
    const int refusals = prefs::RateUsNoButtonClicked.get();
    if (refusals != 1) return refusals >= finalRefusal;
    // After a refusal in session 10, session 18 still counts as lately (18 - 8 = 10) and session
    // 19 does not.
    return sessionManager().SessionCount - sessionsAfterRefusal <= prefs::RateUsNoButtonClickedSession.get();
}

}  // namespace puffmere

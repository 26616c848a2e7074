/*
 * Decides from the level number, the remote configuration and stored flags whether a won level may
 * show an advert and which side button it gets. The button is chosen in two steps: firstSideButton
 * answers without knowing about the first try, and finalSideButton takes that answer and may
 * replace it. Both use the same milestone rule, and nothing here writes state.
 */
#include "screens/results/win_prompts.h"

#include "backend/update_manager.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/level_track.h"
#include "core/lists.h"
#include "core/market.h"
#include "core/profile.h"
#include "core/screen_roles.h"
#include "save/game_data_manager.h"
#include "services/adverts/interstitial.h"
#include "services/remote_config.h"
#include "services/review.h"
#include "services/session_manager.h"
#include "social/facebook_helper.h"

namespace puffmere {
namespace {

const IntPref FBLevelCompletedShare{"FBLevelCompletedShare"};

constexpr int levelsBetweenLateMilestones = 30;

// Starts only once a first review has been launched and enough sessions have passed since. With
// second_review_lv_no 60 and lv_to_stop_ads_before_review 5, levels 55 to 59 are quiet and 60 is
// not.
bool isQuietBeforeSecondReview(int level) {
    const RemoteConfig& config = remoteConfig();
    const int firstReviewIn = prefs::NativeFlowLaunchedSession.get();
    return config.nativereview_google_enabled == 1 && firstReviewIn >= 1 &&
           prefs::SessionCount.get() - firstReviewIn >= config.second_review_session_count &&
           level < config.second_review_lv_no &&
           config.second_review_lv_no - level <= config.lv_to_stop_ads_before_review;
}

bool cameFromNormalMap() { return controller().map && currentLevelTrack() == LevelTrack::Normal; }
bool loggedIn() { return FacebookHelper::Instance().isUserLoggedIn(); }
bool hasShared() { return FBLevelCompletedShare.get() == 1; }
bool hasRated() { return gameData().game.isSet(GameField::RateUsDone); }

}  // namespace

bool DoShowInterestitialAds(int level) {
    const RemoteConfig& config = remoteConfig();
    if (level == config.first_review_lv_no) return false;
    if (level > config.first_review_lv_no) return !isQuietBeforeSecondReview(level) && interstitial().IsAdAvailable();
    return !session().isSpecialEpisodeOpen && contains(config.before_first_review_ads_lvls_list, level) &&
           interstitial().IsAdAvailable(true);
}

bool isRateMilestone(int level) {
    const std::vector<int>& listed = remoteConfig().levelcomplete_rateus_freq_lst;
    if (listed.empty()) return false;
    // back() is taken as the highest entry, so the list must be ascending. If it ends in 40, then
    // 70, 100 and 130 follow. The subtraction is done in 64 bits so that it cannot overflow.
    return contains(listed, level) ||
           (level > listed.back() && (int64_t{level} - listed.back()) % levelsBetweenLateMilestones == 0);
}

SideButton firstSideButton() {
    if (!market().ISFACEBOOKAVAILABLE) return SideButton::None;
    if (!loggedIn() || !cameFromNormalMap()) return SideButton::Share;
    if (UpdateManager::Instance().isReviewLevel(session().LevelNo)) return SideButton::None;
    if (!isRateMilestone(session().LevelNo)) return SideButton::Share;
    if (!hasRated()) return SideButton::RateUs;
    return hasShared() ? SideButton::None : SideButton::Share;
}

SideButton finalSideButton(SideButton first, bool atFirstTry) {
    if (!atFirstTry || !cameFromNormalMap()) return first;
    const bool milestone = isRateMilestone(session().LevelNo);
    const bool mayAsk = !hasRated() && !gameData().isGoogleBetaCopy;
    // Only a first-try win turns a review level, which firstSideButton leaves without a button,
    // into a request for a rating.
    if (mayAsk && (milestone || UpdateManager::Instance().isReviewLevel(session().LevelNo))) return SideButton::RateUs;
    return milestone && loggedIn() && hasShared() ? SideButton::None : first;
}

}  // namespace puffmere

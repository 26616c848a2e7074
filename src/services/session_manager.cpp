/*
 * Counts sessions and resets what belongs to one. Creation starts a session, and a return from a
 * long pause starts another through the same StartSession, followed by resets that a fresh launch
 * does not need. OnSessionStarted is raised last on both paths, so listeners find the count and
 * the topics up to date.
 */
#include "services/session_manager.h"

#include <utility>

#include "core/constants.h"
#include "core/level_track.h"
#include "core/profile.h"
#include "platform/device.h"
#include "save/ip_address_manager.h"
#include "save/player_sources.h"
#include "services/adverts/ad_controller.h"
#include "services/analytics.h"
#include "services/firebase_controller.h"
#include "services/messaging.h"
#include "services/remote_config.h"

namespace puffmere {
namespace {

constexpr int sessionsWithoutSocialButton = 5;

// The saved progress, below this folder, reads the count.
const bool countsForTheSavedProgress = [] {
    // Only a function is handed over here; the manager is not touched until the count is asked
    // for.
    playerSources().sessionCount = [] { return SessionManager::Instance().SessionCount; };
    return true;
}();

}  // namespace

void SessionManager::onCreate() {
    if (!settleIn()) return;
    // Covers Firebase becoming ready after the session began; StartSession covers the case where
    // it already is.
    listen(FirebaseController::OnFirebaseInitializedEvent, [] { analytics().Firebase_SetuserAdwatchCount(false); });
    listen(Application::pauseChanged, [this](bool paused) { onPauseChanged(paused); });
    StartSession();
    SetTopicsForSession(false);
    OnSessionStarted.raise(false);
}

void SessionManager::StartSession() {
    SessionCount = prefs::SessionCount.add();
    // Stops at 5, so the stored number does not grow with every session.
    if (prefs::sessionsToSkipFBBtn.get() < sessionsWithoutSocialButton) prefs::sessionsToSkipFBBtn.add();
    if (FirebaseController::firebaseInitialized) analytics().Firebase_SetuserAdwatchCount(false);
}

void SessionManager::SetTopicsForSession(bool afterPause) {
    // A launch moves the player to the active topic as session 2, a return from a pause as session
    // 3.
    const int activeFrom = afterPause ? 3 : 2;
    if (SessionCount == 1) messaging().SubscribeTopics(Topics::Non_Active, Topics::NONE);
    if (SessionCount == activeFrom) messaging().SubscribeTopics(Topics::Active, Topics::Non_Active);
}

// No frames run during a pause, so it is measured by the device's clock and not by the engine's.
void SessionManager::onPauseChanged(bool paused) {
    // Rounded up to whole seconds: from 1000.2 to 1121.3 is 1122 - 1001 = 121, just enough for a
    // new session.
    const double now = std::ceil(device().trustedTime());
    if (paused) {
        pauseStartTime = now;
    } else if (pauseStartTime > 0) {
        // Back to 0, which means no pause is running, so a second resume in a row is ignored.
        const double length = now - std::exchange(pauseStartTime, 0);
        if (length > SessionDuration) startSessionAfterPause();
    }
}

void SessionManager::startSessionAfterPause() {
    StartSession();
    ComboCount = 1;
    // One below the frequency: at 2 it starts from 1, and the next level result brings it to 2.
    AttemptsOnSession = remoteConfig().ads_frequency_attempt - 1;
    SetTopicsForSession(true);
    IpAddressManager::Instance().CheckForLocalUser();
    ads().ResetAdsSessionCount();
    OnSessionStarted.raise(true);
}

bool SessionManager::IsComboPowerAvailable() const {
    const RemoteConfig& config = remoteConfig();
    const bool levelAllows =
        session().LevelNo >= config.power_combo_cap_level || !GetCurrentRunningSpecialTheme().empty();
    // ComboCount starts at 1, so a limit of 3 allows the counts 1, 2 and 3.
    const bool offered = config.power_combo_Available == 1 && ComboCount <= config.power_combo_per_session &&
                         levelAllows && ads().IsAdAvailable(AdPlacement::ComboPower);
    // An open special episode overrides every condition above, the ad included.
    return offered || session().isSpecialEpisodeOpen;
}

}  // namespace puffmere

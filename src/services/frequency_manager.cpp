/*
 * Counts launches and, on every second count, offers the social login after a short delay. Apart
 * from that it sets two stored session counters back to zero at the start, on each return from a
 * pause and at a fixed interval.
 */
#include "services/frequency_manager.h"

#include "core/game_editor.h"
#include "core/market.h"
#include "core/screen_stack.h"
#include "core/social_side.h"
#include "engine/storage/preferences.h"

namespace puffmere {
namespace {

const IntPref appLaunchCount{"appLaunchCount"};
const IntPref GoogleappLaunchLogin{"GoogleappLaunchLogin"};
const IntPref totalVideosInSession{"totalVideosInSession"};
const IntPref totalInterstitialInSession{"totalInterstitialInSession"};

constexpr float sessionResetDuration = 300;
constexpr float popupDelay = 2;
constexpr std::string_view loginPopup = "Prefabs/Popups/p_FB_Login";

}  // namespace

void FrequencyManager::onStart() {
    ResetSession();
    listen(Application::pauseChanged, [this](bool paused) {
        if (!paused) ResetSession();
    });
}

void FrequencyManager::ResetSession() {
    totalVideosInSession.set(0);
    totalInterstitialInSession.set(0);
    // Drops the pending reset first; otherwise each return from a pause would start one more
    // repeating chain.
    cancelCalls("ResetSession");
    after(sessionResetDuration, [this] { ResetSession(); }, "ResetSession");
}

void FrequencyManager::ShowAdOnAppLuanch() {
    if (std::exchange(isFacebookAppLunch, true)) return;
    // The exchange above lets only a run's first call get here, so a launch counts once.
    if (appLaunchCount.add() % 2 == 0) after(popupDelay, [this] { ShowFacebookPopup(); });
}

void FrequencyManager::ShowFacebookPopup() {
    if (GameEditor::withCreator || !market().ISFACEBOOKAVAILABLE || GoogleappLaunchLogin.get() != 0) return;
    if (socialSide().isUserLoggedIn()) return;
    // Tested when the delay is over, since the player may have left the title by then.
    if (screens().PeekScreenName() != screenNames::title || !windows().empty()) return;
    windows().open(loginPopup);
}

}  // namespace puffmere

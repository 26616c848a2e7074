/*
 * Keeps the cup on the player's frame in step with the trophy streak. Enabling the badge shows the
 * cup at once, while CheckAndChangeTrophy, called after a flight or when the tournament ends,
 * animates a rise or takes the cup off. Both ask streakLasts first and share one badge object,
 * made when first needed.
 */
#include "map/scroll/trophy_badge.h"

#include "core/constants.h"
#include "core/level_track.h"
#include "core/profile.h"
#include "tournaments/countdowns.h"
#include "tournaments/tournament_state.h"
#include "tournaments/trophy_tournament_manager.h"

namespace puffmere {
namespace {

constexpr float changeTime = 0.15f;

TrophyTournamentManager& trophies() { return TrophyTournamentManager::Instance(); }

bool streakLasts() {
    return currentLevelTrack() == LevelTrack::Normal &&
           profile().LastUnlockedLevel > Constants::TrophyTournamentMinlevel && trophyTimer().TrophyTime > 0 &&
           trophies().GetTrophyStatus() >= 1;
}

}  // namespace

REGISTER_COMPONENT(TrophyBadge);

void TrophyBadge::onCreate() {
    listenWhileLive(OnTrophyTournamentEnded, [this] { CheckAndChangeTrophy(); });
}

void TrophyBadge::SetTrophyOnFramMove() {
    // With a count of 0 the badge is left as it is.
    if (trophies().TrophyStatusCount == 0) return;
    if (streakLasts())
        showTrophy(trophies().GetCurrentTrophyNO(false));
    else if (trophies().GetTrophyStatus() == 0)
        removeBadge();
}

bool TrophyBadge::CheckAndChangeTrophy() {
    if (!streakLasts()) {
        removeBadge();
        return false;
    }
    const int earned = trophies().GetCurrentTrophyNO(true);
    if (earned > trophies().GetCurrentTrophyNO(false)) {
        // An old cup shrinks for 0.15 seconds before the new one grows; without one the growth
        // starts directly.
        if (badge_)
            scaleTo(badge_, 0, changeTime).ease(Ease::Linear).then(this, [this, earned] { growInto(earned); });
        else
            growInto(earned);
    }
    return trophies().isTrophyStateChanged();
}

void TrophyBadge::showTrophy(int number) {
    if (!badge_) badge_ = instantiate("Prefabs/Popups/MovingTrophy", child("Content"));
    // The cups are children named by number: for 2, the child "2" is shown and the others are
    // hidden.
    for (const Ref<Object>& cup : badge_->children()) cup->setActive(cup->name == std::to_string(number));
}

void TrophyBadge::growInto(int number) {
    // Has to come first, as it makes the badge that the next lines scale.
    showTrophy(number);
    badge_->scale = Vec2(0);
    scaleTo(badge_, 1, changeTime).ease(Ease::OutBack);
    instantiate("Map/crown_unlock", badge_).destroy(1);
}

void TrophyBadge::removeBadge() {
    // Emptying the reference first lets a second call do nothing and showTrophy make a new badge.
    if (const Ref<Object> badge = std::exchange(badge_, nullptr)) badge->destroy();
}

}  // namespace puffmere

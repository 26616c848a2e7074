/*
 * Turns awarded points into the level's score, and the score into stars. Both AddScore overloads
 * end in the one that multiplies, adds, tells the listeners and refreshes the HUD. starBarFill
 * then compares the total with the level's three targets and starts presentStars for new stars,
 * which runs on while further points come in. levelScore and starsInLevel are raised before
 * anything that shows them starts.
 */
#include "board/objectives/score.h"

#include "board/effects.h"
#include "board/flow/hud.h"
#include "board/game_process.h"
#include "board/objectives/flight.h"
#include "board/objectives/score_text.h"
#include "board/objectives/tournament_counters.h"
#include "board/online_play.h"
#include "board/powers/disco.h"
#include "board/sounds.h"
#include "engine/core/arithmetic.h"
#include "engine/render/image.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

// Kept in 64 bits, so that products can pass the largest int and be cut back afterwards.
constexpr std::int64_t highestScore = std::numeric_limits<int>::max();
constexpr int discoMultiplier = 5;

constexpr float starGrowTime = 0.3f;
constexpr float starSettleTime = 0.1f;
constexpr float starSettledScale = 0.9f;
constexpr float starFlightTime = 1;
constexpr float starLandingScale = 0.5f;
constexpr float starTime = starGrowTime + starSettleTime + starFlightTime;
constexpr float starSoundDelay = 0.5f;

// Stops multiplying once the product has passed highestScore. 12! still fits an int and 13! does
// not, so any number from 13 up gives 13!, and the 64 bits never overflow.
std::int64_t getFactorial(int number) {
    std::int64_t product = 1;
    for (int factor = 2; factor <= number && product < highestScore; ++factor) product *= factor;
    return product;
}

// Looks from the highest target down, so the targets should rise. With 1000, 2000 and 3000, a
// score of 2500 gives two stars, and exactly 3000 gives three.
int starsFor(int points, const std::array<int, 3>& starTarget) {
    int stars = static_cast<int>(starTarget.size());
    while (stars > 0 && points < starTarget.at(static_cast<std::size_t>(stars - 1))) --stars;
    return stars;
}

// The burst grows for 0.3 seconds, settles for 0.1 and flies for 1. The last shrinking starts at
// 0.9 and ends at 1.4 seconds, which is the starTime that presentStars waits.
void flyToStarBar(Object& burst, const Object& slot) {
    constexpr float takeOff = starGrowTime + starSettleTime;
    const Vec3 from = burst.worldPosition();
    scaleTo(burst, 0.f, starGrowTime).reversed().ease(Ease::OutBack);
    scaleTo(burst, starSettledScale, starSettleTime).delay(starGrowTime).ease(Ease::Linear);
    moveAlong(burst, {from + Vec3(flights::windUp, 0), {Vec2(slot.worldPosition()), from.z}}, starFlightTime)
        .world()
        .delay(takeOff)
        .ease(Ease::InQuart);
    scaleTo(burst, starLandingScale, starFlightTime / 2).delay(takeOff + starFlightTime / 2).ease(Ease::Linear);
}

}  // namespace

// A counter of 3 pays (3 + 6) * 1000 = 9000. From 10 on the result is cut to the largest int.
std::int64_t giftScore(int counter) { return std::min((counter + getFactorial(counter)) * 1000, highestScore); }

int Score::multiplied(std::int64_t addition) const {
    const int factor = (disco().onFireOn ? discoMultiplier : 1) * specialScoreMultiplier;
    // The addition is cut before it is multiplied and the product again after, so that neither
    // step overflows. In disco mode with a special multiplier of 2, 500 becomes 5000.
    return static_cast<int>(std::min(std::min(addition, highestScore) * factor, highestScore));
}

void Score::AddScore(std::int64_t addition, std::source_location awardedBy) {
    const int added = multiplied(addition);
    levelScore = saturatingAdd(levelScore, added);
    awarded.raise({addition, added, awardedBy});
    hud().showScore(levelScore);
    starBarFill();
}

void Score::AddScore(std::int64_t addition, Vec3 position, Colour colour, std::source_location awardedBy) {
    scoreAnim(multiplied(addition), position, colour);
    // Passes on the plain addition, because the other overload multiplies it itself; the
    // multiplied amount is only for the floating number.
    AddScore(addition, awardedBy);
}

void Score::onBoardBuilt() { makeScoreDigits(); }

void Score::starBarFill() {
    const std::array<int, 3>& starTarget = level().general.starTarget;
    // The floor of 1 keeps a last target of 0 from dividing by zero.
    hud().setStarBarFill(static_cast<float>(levelScore) / static_cast<float>(std::max(starTarget.back(), 1)));
    const int stars = starsFor(levelScore, starTarget);
    // starsInLevel is raised before the show starts, so points that arrive during the flight don't
    // launch the same star again. Going from no star to two calls presentStars(1, 2).
    if (stars > starsInLevel) start(presentStars(std::exchange(starsInLevel, stars) + 1, stars));
}

// Of several stars earned at once only the highest flies; the others light up with it.
Routine Score::presentStars(int first, int last) {
    const Ref<Object> slot = hud().star(last);
    const Ref<Object> burst = instantiate("Effects/ScoreStar", gameProcess()._Temp);
    burst->setWorldPosition(inFlightPlane(gameProcess().gameBoard));
    const bool forTournament = onlinePlay().remainingTime(League::Star) > 0;
    if (!forTournament) flyToStarBar(*burst, *slot);
    co_await seconds(starTime);

    endFlight(*burst);
    // The star tournament sends a star of its own, so the burst has stayed where it was. The wait
    // is the same in both cases, and the bar lights up at the same moment.
    if (forTournament) tournamentCounters().CreateStarTournamentPrefab(slot);
    PlayClip("starApear", starSoundDelay);
    for (int number = first; number <= last; ++number) hud().star(number).get<Image>().setSprite("star");
    spawnEffect("Effects/StarActive", inFlightPlane(slot));
    punchScale(slot, Vec2(0.6f), 0.8f);
}

}  // namespace puffmere

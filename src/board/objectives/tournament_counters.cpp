/*
 * Keeps what this level earns for the blast and the star tournament, and shows it on top of what
 * was earned before. Blast points are added up as they come, while star points are worked out from
 * the stars beyond the player's previous best. At the end the points go to the running tournaments
 * through onlinePlay(), except in a run of five, where each level's result is kept in a slot of a
 * saved string.
 */
#include "board/objectives/tournament_counters.h"

#include <fmt/ranges.h>

#include "board/flow/finale.h"
#include "board/flow/hud.h"
#include "board/flow/intro.h"
#include "board/objectives/score.h"
#include "board/objectives/star_flight.h"
#include "board/online_play.h"
#include "board/outcome.h"
#include "board/setup/level_start_log.h"
#include "core/constants.h"
#include "core/level_track.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "engine/core/arithmetic.h"
#include "engine/render/text.h"
#include "prelude/parse.h"
#include "save/event_levels.h"
#include "save/running_tournament.h"
#include "save/tournament_types.h"

namespace puffmere {
namespace {

constexpr int pointsPerStar = 5;
constexpr int levelsInShortRun = 5;

bool isStarted(League league) { return onlinePlay().isTournamentStarted(league); }

bool hasTimeLeft(League league) { return onlinePlay().remainingTime(league) > 0; }

bool countsBlasts() { return isStarted(League::Blast) && ShowTournamentParticle(); }

void reveal(Object& panel, League league) {
    panel.get<Text>("Rank").setText(fmt::format("#{}", onlinePlay().userRank(league)));
    panel.show();
    // Its score grows with the level's cascades.
    panel.get<Text>("Score").makeLetters(1, 1, "0123456789");
}

void showTotal(const Object& panel, int base, int earned) {
    panel.get<Text>("Score").setText(saturatingAdd(base, earned));
}

void keepFirstResult(const StringPref& slots, int points) {
    slots.set(withFirstResult(slots.get(), session().CurrentEventLevelNo, points));
}

}  // namespace

// Given "0-35", level 4 and 20 points, it returns "0-35-0-20-0". For level 2 the 35 would stay.
std::string withFirstResult(std::string_view slots, int level, int points) {
    std::vector<int> results;
    for (const std::string& slot : split(slots, '-')) results.push_back(TryParseInt(slot));
    // Fills up missing slots with 0 and drops those past the fifth, so the index below is in range
    // for levels 1 to 5.
    results.resize(levelsInShortRun);
    if (level >= 1 && level <= levelsInShortRun) {
        int& result = results[static_cast<std::size_t>(level - 1)];
        // A 0 stands for a slot without a result, so it can still be filled.
        if (result == 0) result = points;
    }
    return fmt::format("{}", fmt::join(results, "-"));
}

void TournamentCounters::setUp(const LevelDocument&) {
    level5Score = EventLevels::GetTotalBlastEventScoreOfLevelFiveEvent();
    level5ScoreStar = EventLevels::GetTotalStarEventScoreOfLevelFiveEvent();
}

bool TournamentCounters::addBlastPoints(float points) {
    if (outcome().gameComplete || !countsBlasts()) return false;
    TournamentBlastCounter += points;
    UpdateTournamentScore();
    return true;
}

// The totals are written before the panels appear, so that neither comes up with an old number.
void TournamentCounters::showPanels() const {
    UpdateTournamentScore();
    UpdateStarTournamentScore();
    if (countsBlasts()) reveal(hud().blastTournamentPanel(), League::Blast);
    if (isStarted(League::Star)) reveal(hud().starTournamentPanel(), League::Star);
}

// The counter keeps its fraction and only the display drops it: 12.7 is shown as 12, while
// handInResult rounds it up to 13 for the slot.
void TournamentCounters::UpdateTournamentScore() const {
    showTotal(hud().blastTournamentPanel(), inRunOfFive() ? level5Score : onlinePlay().totalScore(League::Blast),
              static_cast<int>(TournamentBlastCounter));
}

void TournamentCounters::UpdateStarTournamentScore() const {
    showTotal(hud().starTournamentPanel(), inRunOfFive() ? level5ScoreStar : onlinePlay().totalScore(League::Star),
              StarTournamentCounter);
}

// With three stars now and a previous best of two, one is new. Matching or missing the best gives
// 0, and so does a star tournament without time left.
int TournamentCounters::newStars() const {
    if (!hasTimeLeft(League::Star)) return 0;
    return std::max(score().starsInLevel - intro().previousLevelStars, 0);
}

// Relies on starsInLevel having been raised already, as Score does before it starts the star's
// show.
void TournamentCounters::CreateStarTournamentPrefab(Ref<Object> gameplayStar) {
    if (newStars() == 0) return;
    StarTournament_Gameplay::play(object(), *gameplayStar);
    CallForUpdateGameplayStarEventScore(false);
}

void TournamentCounters::CallForUpdateGameplayStarEventScore(bool isUpdateForMove) {
    if (newStars() == 0) return;
    const int bonus = isUpdateForMove ? starBonusForMoves(finale().moveCounterStarTournament) : 0;
    // Set anew from all the new stars rather than added to, so repeated calls don't count a star
    // twice. Two new stars make 10, and nine moves left add 3.
    StarTournamentCounter = newStars() * pointsPerStar + bonus;
    UpdateStarTournamentScore();
}

TournamentCounters::Counted TournamentCounters::addToTournaments() const {
    const LevelTrack track = currentLevelTrack();
    const bool onEvent = track == LevelTrack::Event;
    // handInResult has put this level's points into their slot, so they must not go to the
    // tournaments here as well.
    if (onEvent && inRunOfFive()) return {};
    // Outside an event, replaying level 40 when 41 is the newest leaves blast false, but stars can
    // still be true. The flags say which tournaments were told, even if the points were 0.
    const Counted counted{
        .blast = hasTimeLeft(League::Blast) &&
                 (onEvent ? isStarted(League::Blast) : currentLevel(track) == lastUnlockedLevel(track)),
        .stars = hasTimeLeft(League::Star) && (!onEvent || isStarted(League::Star)),
    };
    if (counted.blast) onlinePlay().addLevelPoints(League::Blast, TournamentBlastCounter);
    if (counted.stars) onlinePlay().addLevelPoints(League::Star, StarTournamentCounter);
    return counted;
}

void TournamentCounters::handInResult() const {
    if (isStarted(League::Blast) && inRunOfFive())
        keepFirstResult(prefs::Level5EventBlastCount, static_cast<int>(std::ceil(TournamentBlastCounter)));
    // The blast result has to be kept before this return, since a player may take part in the
    // blast tournament alone.
    if (!isStarted(League::Star)) return;
    const int bonus = starBonusForMoves(finale().moveCounterStarTournament);
    if (inRunOfFive()) {
        keepFirstResult(prefs::Level5EventStarsCnt, bonus + StarTournamentCounter);
    } else {
        onlinePlay().IncreamentTournamentScore(League::Star, bonus);
    }
}

}  // namespace puffmere

/*
 * Decides how many moves a level starts with. The two result functions keep stored counts of
 * unaided wins and of losses with the combo power; startingMoves reads them at a later start to
 * fix a reduction and to set the combo power's gift. A reduction is stored per track and level,
 * and zero means that none has been fixed.
 */
#include "board/setup/move_reduction.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/constants.h"
#include "core/level_track.h"
#include "core/profile.h"
#include "engine/core/arithmetic.h"
#include "level/late_arrivals.h"
#include "level/level_document.h"
#include "prelude/parse.h"
#include "save/game_data_manager.h"
#include "services/remote_config.h"
#include "services/session_manager.h"

namespace puffmere {
namespace {

constexpr int lossesForLargerCombo = 2;

const engine::IntPref unaidedWins{"LevelCompletedWithoutRewardedVideo"};
const engine::IntPref lossesWithComboPower{"LevelFailedWithComboPower"};

// Each track numbers its levels from 1, so each has keys of its own.
engine::IntPref reductionPref() {
    const LevelTrack track = currentLevelTrack();
    // So level 12 is stored under "12_ReducedMoves" on the normal track and under
    // "Special_12_ReducedMoves" on the special one.
    const std::string prefix = track == LevelTrack::Normal    ? ""
                               : track == LevelTrack::Special ? "Special_"
                                                              : GetCurrentRunningSpecialTheme() + "_";
    return engine::IntPref(fmt::format("{}{}_ReducedMoves", prefix, currentLevel(track)));
}

bool isInReductionBand(int level) {
    constexpr int defaultFirst = 10;
    constexpr int defaultLast = 500;
    const std::vector<std::string> band = split(remoteConfig().movesreduce_lvlno_start_end, ',');
    const std::optional<int> first = parseInt(band.front());
    const std::optional<int> last = band.size() > 1 ? parseInt(band[1]) : std::nullopt;
    // Both limits are inclusive. Unless both parts parse, the defaults replace the pair, so "30,x"
    // gives 10 to 500 and not 30 to 500.
    return first && last ? level >= *first && level <= *last : level >= defaultFirst && level <= defaultLast;
}

bool playerIsDueForReduction(int moves) {
    const auto& config = remoteConfig();
    return config.movesreduce_gameplay_enable == 1 && sessionManager().IsComboPowerAvailable() &&
           isInReductionBand(session().LevelNo) &&
           unaidedWins.get() >= config.movesreduce_after_nooflevels_withoutvideo &&
           moves > config.movesreduce_min_moves_required_in_level;
}

}  // namespace

int startingMoves(const LevelDocument& level) {
    // Claimed moves are added before they are reset. A level of 20 moves with 5 claimed has 25,
    // and the threshold test below sees that 25.
    const int moves = saturatingAdd(level.general.moves, prefs::isExtraMovesClaimed.get());
    prefs::isExtraMovesClaimed.set(0);

    const auto& config = remoteConfig();
    const bool struggles = lossesWithComboPower.get() >= lossesForLargerCombo;
    gameData().ComboPowerRewardedMoves =
        saturatingAdd(config.power_combo_moves_count, struggles ? config.movesreduce_combopower_extramoves : 0);

    // Without the zero test, a change in the config could alter a reduction that is already fixed.
    if (reducedMoves() == 0 && CheckForMoveReduceConsideration(level) && playerIsDueForReduction(moves)) {
        reductionPref().set(config.movesreduce_level);
    }
    // The reduction may have been fixed for a longer variant of the level, and a stored one may hold any value.
    return static_cast<int>(std::clamp<int64_t>(int64_t{moves} - reducedMoves(), 1, std::numeric_limits<int>::max()));
}

int reducedMoves() { return reductionPref().get(); }

void countWinForMoveReduction(LevelHelp help) {
    lossesWithComboPower.set(0);
    // Wins outside the band leave the unaided count alone, though the combo losses have already
    // been cleared.
    if (!isInReductionBand(session().LevelNo)) return;
    const bool helped =
        help.comboPower || (help.otherVideo && remoteConfig().movesreduce_gameplay_othervideo_consider == 1);
    if (helped) {
        unaidedWins.set(0);
    } else {
        unaidedWins.add();
    }
}

void countLossForMoveReduction(LevelHelp help) {
    // A loss without the combo power neither adds to the count nor clears it.
    if (help.comboPower) lossesWithComboPower.add();
}

}  // namespace puffmere

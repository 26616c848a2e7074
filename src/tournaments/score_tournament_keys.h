// What a score tournament keeps on the device, shared by the files that make up the tournament.
#pragma once

#include <string_view>

#include "engine/storage/preferences.h"
#include "tournaments/score_tournament.h"

namespace puffmere {

// Ranks up to this one win.
inline constexpr int lastPaidRank = 10;

// The stored entry, by the league's keys.
struct ScoreTournament::Keys {
    explicit Keys(std::string_view prefix)
        : id(fmt::format("{}TournamentId", prefix)),
          slot(fmt::format("{}TournamentSlotId", prefix)),
          startTime(fmt::format("{}TournamentStartTime", prefix)),
          claimStatus(fmt::format("{}TournamentRewardClaimStatus", prefix)),
          totalScore(fmt::format("{}TournamentTotalScore", prefix)),
          userRank(fmt::format("{}TournamentUserRank", prefix)),
          showRescue(fmt::format("{}TournamentShowRescue", prefix)),
          claimDue(fmt::format("{}TournamentClaimDue", prefix)),
          rankDue(fmt::format("{}TournamentRankDue", prefix)),
          prizeToShow(fmt::format("{}TournamentPrizeToShow", prefix)),
          unsent(fmt::format("{}TournamentUnsentScore", prefix)),
          scoreWrite(fmt::format("{}TournamentScoreWrite", prefix)) {}
    engine::IntPref id;
    engine::IntPref slot;
    engine::StringPref startTime;
    engine::IntPref claimStatus;
    engine::IntPref totalScore;
    engine::IntPref userRank;
    engine::IntPref showRescue;
    // The claims kept from the moment they are made until their rewards have been paid.
    engine::StringPref claimDue;
    // The tournaments that had ended without their final list when another id took the device's progress, until
    // that list tells whether their player won.
    engine::StringPref rankDue;
    // "rank:total" of a prize paid where no winner popup waited for it, until a popup has shown it.
    engine::StringPref prizeToShow;
    // The points won on this device that the player's row does not hold yet, those of a write on its way included;
    // absent on a device from before they were kept.
    engine::IntPref unsent;
    // "number:points" of the addition on its way, until the row has it.
    engine::StringPref scoreWrite;
};

}  // namespace puffmere

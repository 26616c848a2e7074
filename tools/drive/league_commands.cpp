// The score tournaments: how each stands, a look for a running one, points as a level gives them, and the claim.
#include "drive/commands.h"
#include "tournaments/score_tournament.h"
#include "tournaments/tournament_check.h"

namespace puffmere::driver {
namespace {

// Counted in frames, not seconds. A check runs through all 600, while a claim stops at the frame
// in which its answer arrives.
constexpr int patience = 600;

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new state. The return after it covers a value outside the enum.
std::string_view stateWord(ScoreTournamentState state) {
    switch (state) {
        case ScoreTournamentState::None: return "none";
        case ScoreTournamentState::Checking: return "checking";
        case ScoreTournamentState::Joined: return "joined";
        case ScoreTournamentState::Running: return "running";
        case ScoreTournamentState::Ended: return "ended";
        case ScoreTournamentState::Won: return "won";
        case ScoreTournamentState::NotWon: return "notwon";
    }
    return "none";
}

// Runs after every verb that did not fail, so a changing verb answers with the state it left
// behind.
void report(const ScoreTournament& tournament, Json& answer) {
    answer["state"] = stateWord(tournament.state());
    answer["id"] = tournament.TournamentId;
    answer["slot"] = tournament.TournamentSlotId;
    answer["total"] = tournament.TournamentTotalScore;
    answer["rank"] = tournament.UserRank;
    answer["left"] = static_cast<std::int64_t>(tournament.RemainingTime());
    answer["timer"] = tournament.timerText();
    answer["due"] = {{"start", tournament.doShowStartScreen},
                     {"reward", tournament.doShowRewardScreen},
                     {"closed", tournament.doShowCloseScreen},
                     {"leaderboard", tournament.ShowLeaderBoardAfterDelayon}};
    // Made an array from the start, so a tournament without players answers [] and not null.
    Json rows = Json::array();
    for (const RankedEntry& row : tournament.lstTournamentPlayersDetails)
        rows.push_back(
            {{"id", row.entry.Unique_Id}, {"name", row.entry.Name}, {"score", row.entry.Score}, {"rank", row.rank}});
    answer["rows"] = std::move(rows);
}

void league(const Arguments& arguments, Json& answer) {
    const std::string which = arguments.word(0);
    if (which != "blast" && which != "star") fail("league takes blast or star, not {}", which);
    // The check above let only the two names through, so whatever is not star is blast here.
    ScoreTournament& held = scoreTournament(which == "star" ? League::Star : League::Blast);
    const std::string verb = arguments.count() > 1 ? arguments.word(1) : "state";
    if (verb == "check") {
        CheckForTournaments();
        for (int frame = 0; frame < patience; ++frame) Application::step();
    } else if (verb == "points") {
        // The third word is the score: in "league star points 250", word 0 picks the tournament,
        // word 1 the verb and number 2 gives 250. No frame is stepped for this verb or for list,
        // so the report shows what is held as the call returns.
        held.addLevelPoints(arguments.preciseNumber(2));
    } else if (verb == "list") {
        held.GetUsersList();
    } else if (verb == "claim") {
        std::optional<RequestStatus> status;
        held.CallClaim([&](RequestStatus answered) { status = answered; });
        for (int frame = 0; frame < patience && !status; ++frame) Application::step();
        // An empty optional equals no status, so claimed is false both for a refusal and when no
        // answer came within the frames.
        answer["claimed"] = status == RequestStatus::Success;
    } else if (verb != "state") {
        fail("league knows state, check, points, list and claim, not {}", verb);
    }
    report(held, answer);
}

const Commands commands{
    {"league", league},
};

}  // namespace
}  // namespace puffmere::driver

// A score tournament's prize reaches the player exactly once, wherever on its claim the game is killed, and whether
// the next launch finds the network or not.
#include "engine/core/paths.h"
#include "support/drive.h"
#include "support/score_leagues.h"

namespace puffmere {
namespace {

// A player who led the league's slot when it ended, and the powers they had then.
struct Winner {
    const ShippedLeague& held;
    TemporaryFolder data, cloud;
    Json powers;

    explicit Winner(const ShippedLeague& league) : held(league) {
        const std::vector<Json> said =
            driveProgram(data.path(),
                         fmt::format("progress 30\n{}league {} points 5000\nwait 3\nleague {}\nstate", toTheMap,
                                     held.word, held.word),
                         launchedAt(leaguesJoined, cloud.path()));
        EXPECT_EQ(said.at(said.size() - 2)["state"], "running") << said.at(said.size() - 2).dump();
        powers = said.back()["powers"];
    }

    std::string claim() const { return fmt::format("{}wait 4\nleague {} claim\n", toTheMap, held.word); }

    // Launches the game after the end, claims what is due and tells how the tournament and the powers stand.
    std::pair<Json, Json> claimAgain(bool online = true) const {
        const std::vector<Json> said = driveProgram(
            data.path(), fmt::format("{}{}wait 2\nleague {}\nstate", online ? "" : "online off\n", claim(), held.word),
            launchedAt(leaguesEnded, cloud.path()));
        return {said.at(said.size() - 2), said.back()["powers"]};
    }

    Json slotRow() const {
        const Json rows = cloudRows(cloud.path(), held.slotTable, fmt::format("Tournament_Id={}", held.eventId));
        for (const Json& row : rows)
            if (row.value("Score", 0) == 5000) return row;
        return Json();
    }
};

// Killed at a point of its claim, and launched again: once online at once, once offline first.
class TournamentClaimKills : public testing::TestWithParam<std::tuple<ShippedLeague, const char*>> {};

TEST_P(TournamentClaimKills, ThePrizeIsGrantedOnce) {
    const auto& [league, point] = GetParam();
    const std::map<std::string, int> prize = prizeOfRankOne(league.league);
    for (const bool offlineFirst : {false, true}) {
        SCOPED_TRACE(offlineFirst ? "then a launch offline" : "then online");
        const Winner winner(league);
        ASSERT_TRUE(killedAt(winner.data.path(), winner.claim() + "wait 5\n",
                             launchedAt(leaguesEnded, winner.cloud.path()), point))
            << "the claim never reached the point";

        if (offlineFirst) {
            // Without the network nothing is known of the claim: what was paid stays, and nothing comes twice.
            const auto [tournament, powers] = winner.claimAgain(false);
            const std::map<std::string, int> gain = gained(winner.powers, powers);
            EXPECT_TRUE(gain.empty() || gain == prize) << powers.dump();
        }
        for (int launch = 0; launch < 2; ++launch) {
            const auto [tournament, powers] = winner.claimAgain();
            EXPECT_EQ(gained(winner.powers, powers), prize) << "launch " << launch << ": " << powers.dump();
            EXPECT_NE(tournament["id"], league.eventId) << tournament.dump();
            EXPECT_EQ(tournament["due"]["reward"], false);
        }
        EXPECT_EQ(winner.slotRow().value("isClaim", -1), 1) << winner.slotRow().dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Points, TournamentClaimKills,
                         testing::Combine(testing::ValuesIn(shippedLeagues),
                                          testing::Values("claim-sent", "claim-answered", "claim-granted",
                                                          "claim-done")),
                         [](const auto& info) {
                             std::string name =
                                 fmt::format("{}_{}", std::get<0>(info.param).word, std::get<1>(info.param));
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace puffmere

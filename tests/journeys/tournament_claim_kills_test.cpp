// A score tournament's prize reaches the player exactly once, wherever on its claim the game is killed, and whether
// the next launch finds the network or not.
#include "engine/core/paths.h"
#include "support/drive.h"
#include "tournaments/score_tournament.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

// The shipped cloud's blast tournament runs for seventy hours from this moment; the second launch comes after its end.
constexpr std::int64_t joined = 1773144000, ended = joined + 255700;
constexpr std::string_view play = "tutorials off\nwait 3\nclose\ntap btn-play\nwait 4\nclose\n";

std::string at(std::int64_t now, const fs::path& cloud) {
    return fmt::format("--cloud-dir {} --now {}", cloud.string(), now);
}

// What the first rank of a league wins in powers, by power id.
std::map<std::string, int> prizeOfRankOne(League league) {
    std::map<std::string, int> powers;
    for (const auto& [id, count] : rewardOfRank(league, 1)->RewardList)
        if (id >= 1 && id <= 11) powers[std::to_string(id)] += count;
    return powers;
}

std::map<std::string, int> gained(const Json& before, const Json& after) {
    std::map<std::string, int> gain;
    for (const auto& [id, count] : after.items())
        if (const int more = count.get<int>() - before.value(id, 0); more != 0) gain[id] = more;
    return gain;
}

// A player who led the blast tournament's slot when it ended, and the powers they had then.
struct Winner {
    TemporaryFolder data, cloud;
    Json powers;

    Winner() {
        const std::vector<Json> said = driveProgram(
            data.path(), fmt::format("progress 30\n{}league blast points 5000\nwait 3\nleague blast\nstate", play),
            at(joined, cloud.path()));
        EXPECT_EQ(said.at(said.size() - 2)["state"], "running") << said.at(said.size() - 2).dump();
        powers = said.back()["powers"];
    }

    // Launches the game after the end, claims what is due and tells how the tournament and the powers stand.
    std::pair<Json, Json> claimAgain(bool online = true) const {
        const std::string network = online ? "" : "online off\n";
        const std::vector<Json> said = driveProgram(
            data.path(), fmt::format("{}{}wait 4\nleague blast claim\nwait 2\nleague blast\nstate", network, play),
            at(ended, cloud.path()));
        return {said.at(said.size() - 2), said.back()["powers"]};
    }

    Json slotRow() const {
        const Json rows = cloudRows(cloud.path(), "pf_TournamentSlot", "Tournament_Id=101");
        for (const Json& row : rows)
            if (row.value("Score", 0) == 5000) return row;
        return Json();
    }
};

// Killed at a point of its claim, and launched again: once online at once, once offline first.
class TournamentClaimKills : public testing::TestWithParam<const char*> {};

TEST_P(TournamentClaimKills, ThePrizeIsGrantedOnce) {
    const std::map<std::string, int> prize = prizeOfRankOne(League::Blast);
    for (const bool offlineFirst : {false, true}) {
        SCOPED_TRACE(offlineFirst ? "then a launch offline" : "then online");
        const Winner winner;
        ASSERT_TRUE(killedAt(winner.data.path(), fmt::format("{}wait 4\nleague blast claim\nwait 5\n", play),
                             at(ended, winner.cloud.path()), GetParam()))
            << "the claim never reached the point";

        if (offlineFirst) {
            // Without the network nothing is known of the claim: what was paid stays, and nothing comes twice.
            const auto [league, powers] = winner.claimAgain(false);
            const std::map<std::string, int> gain = gained(winner.powers, powers);
            EXPECT_TRUE(gain.empty() || gain == prize) << powers.dump();
        }
        for (int launch = 0; launch < 2; ++launch) {
            const auto [league, powers] = winner.claimAgain();
            EXPECT_EQ(gained(winner.powers, powers), prize) << "launch " << launch << ": " << powers.dump();
            EXPECT_NE(league["id"], 101) << league.dump();
            EXPECT_EQ(league["due"]["reward"], false);
        }
        EXPECT_EQ(winner.slotRow().value("isClaim", -1), 1) << winner.slotRow().dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Points, TournamentClaimKills,
                         testing::Values("claim-sent", "claim-answered", "claim-granted", "claim-done"),
                         [](const testing::TestParamInfo<const char*>& point) {
                             std::string name = point.param;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace puffmere

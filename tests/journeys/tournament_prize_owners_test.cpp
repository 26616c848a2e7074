// A score tournament's prize goes to the player who won it, once, also when another player signs in on the device
// before it is paid, and it is shown as theirs whichever road pays it.
#include "engine/core/paths.h"
#include "support/drive.h"
#include "support/score_leagues.h"

namespace puffmere {
namespace {

// The popups that the map shows one after another, each closed in its turn: whether the league's winner popup was
// among them, telling the prize as claimed.
bool showsThePrizeClaimed(const std::vector<Json>& said, std::string_view winner) {
    for (auto state = said.begin(); state != said.end(); ++state) {
        const Json popups = state->value("popups", Json::array());
        if (popups.empty() || popups.back() != winner) continue;
        const auto ui = std::find_if(state, said.end(), [](const Json& answer) { return answer.contains("texts"); });
        if (ui == said.end()) return false;
        for (const Json& text : (*ui)["texts"])
            if (text.value("id", "") == "txt_tournamentClaimed") return true;
    }
    return false;
}

std::string closingEachPopup(int times) {
    std::string script;
    for (int i = 0; i < times; ++i) script += "wait 3\nstate\nwait 3\nui\nclose\n";
    return script;
}

// How the first player's prize stands when the second signs in: claimed with the cloud's answer lost (taken, not
// known to be), claimed offline (kept, not sent), or won and not claimed at all.
struct Standing {
    const char* name;
    std::string_view before;
};
constexpr Standing standings[] = {{"claim answer lost", "cloud lose 1 UpdateItem {0}\nleague {1} claim\n"},
                                  {"claimed offline", "online off\nleague {1} claim\nonline on\n"},
                                  {"won unclaimed", ""}};

// Alice wins, Bob signs in on her device before her prize is paid, and Alice signs in again: the prize is hers, once,
// and Bob has none of it.
TEST(TournamentPrizeOwners, APrizeStillToPayWaitsForItsWinnerThroughAnotherPlayersSignIn) {
    for (const ShippedLeague& held : shippedLeagues) {
        const std::map<std::string, int> prize = prizeOfRankOne(held.league);
        for (const Standing& standing : standings) {
            SCOPED_TRACE(fmt::format("{}, {}", held.word, standing.name));
            const TemporaryFolder data, cloud;
            const std::vector<Json> won = driveProgram(
                data.path(),
                fmt::format("progress 30\n{}login alice alice\nwait 8\nleague {} points 5000\nwait 3\nstate", toTheMap,
                            held.word),
                launchedAt(leaguesJoined, cloud.path()));
            const Json powers = won.back()["powers"];

            const std::string before = fmt::format(fmt::runtime(standing.before), held.slotTable, held.word);
            const std::vector<Json> switched = driveProgram(
                data.path(),
                fmt::format("wait 4\nleague {}\n{}logout\nlogin bob bob\nwait 12\n{}state\nlogout\nlogin alice\n"
                            "wait 12\n{}{}state\n",
                            held.word, before, toTheMap, toTheMap, closingEachPopup(6)),
                launchedAt(leaguesEnded, cloud.path()));
            const auto bob = std::ranges::find_if(switched, [](const Json& said) { return said.contains("unlocked"); });
            ASSERT_NE(bob, switched.end());
            EXPECT_EQ((*bob)["unlocked"], 1) << "Bob plays his own progress";
            EXPECT_EQ((*bob)["powers"], powers) << "and is paid nothing of Alice's";

            const Json& alice = switched.back();
            EXPECT_EQ(alice["unlocked"], 30);
            EXPECT_EQ(gained(powers, alice["powers"]), prize) << alice.dump();
            EXPECT_TRUE(showsThePrizeClaimed(switched, held.winnerPopup)) << "and she is shown it";

            const std::vector<Json> again =
                driveProgram(data.path(), fmt::format("{}wait 4\nleague {} claim\nstate\n", toTheMap, held.word),
                             launchedAt(leaguesEnded + 60, cloud.path()));
            EXPECT_EQ(gained(powers, again.back()["powers"]), prize) << "and only once";
        }
    }
}

}  // namespace
}  // namespace puffmere

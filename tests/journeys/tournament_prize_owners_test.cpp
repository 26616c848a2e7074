// A score tournament's prize goes to the player who won it, once, also when another player signs in on the device
// before it is paid, and it is shown as theirs whichever road pays it.
#include "engine/core/paths.h"
#include "support/drive.h"
#include "tournaments/score_tournament.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

// The shipped cloud's blast and star tournaments run for seventy hours from this moment; the second launch comes after
// their end.
constexpr std::int64_t joined = 1773144000, ended = joined + 255700;
constexpr std::string_view play = "tutorials off\nwait 3\nclose\ntap btn-play\nwait 4\nclose\n";

std::string at(std::int64_t now, const fs::path& cloud) {
    return fmt::format("--cloud-dir {} --now {}", cloud.string(), now);
}

std::map<std::string, int> gained(const Json& before, const Json& after) {
    std::map<std::string, int> gain;
    for (const auto& [id, count] : after.items())
        if (const int more = count.get<int>() - before.value(id, 0); more != 0) gain[id] = more;
    return gain;
}

std::map<std::string, int> prizeOfRankOne(League league) {
    std::map<std::string, int> powers;
    for (const auto& [id, count] : rewardOfRank(league, 1)->RewardList)
        if (id >= 1 && id <= 11) powers[std::to_string(id)] += count;
    return powers;
}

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

struct LeagueAtStake {
    League league;
    std::string_view word, winnerPopup;
};
constexpr LeagueAtStake leaguesAtStake[] = {{League::Blast, "blast", "Tournament_Winner"},
                                            {League::Star, "star", "StarTournament_Winner"}};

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
    for (const LeagueAtStake& held : leaguesAtStake) {
        const std::map<std::string, int> prize = prizeOfRankOne(held.league);
        const std::string table = held.league == League::Blast ? "pf_TournamentSlot" : "pf_star_tournamentslot";
        for (const Standing& standing : standings) {
            SCOPED_TRACE(fmt::format("{}, {}", held.word, standing.name));
            const TemporaryFolder data, cloud;
            const std::vector<Json> won = driveProgram(
                data.path(),
                fmt::format("progress 30\n{}login alice alice\nwait 8\nleague {} points 5000\nwait 3\nstate", play,
                            held.word),
                at(joined, cloud.path()));
            const Json powers = won.back()["powers"];

            const std::string before = fmt::format(fmt::runtime(standing.before), table, held.word);
            const std::vector<Json> switched = driveProgram(
                data.path(),
                fmt::format("wait 4\nleague {}\n{}logout\nlogin bob bob\nwait 12\n{}state\nlogout\nlogin alice\n"
                            "wait 12\n{}{}state\n",
                            held.word, before, play, play, closingEachPopup(6)),
                at(ended, cloud.path()));
            const auto bob = std::ranges::find_if(switched, [](const Json& said) { return said.contains("unlocked"); });
            ASSERT_NE(bob, switched.end());
            EXPECT_EQ((*bob)["unlocked"], 1) << "Bob plays his own progress";
            EXPECT_EQ((*bob)["powers"], powers) << "and is paid nothing of Alice's";

            const Json alice = switched.back();
            EXPECT_EQ(alice["unlocked"], 30);
            EXPECT_EQ(gained(powers, alice["powers"]), prize) << alice.dump();
            EXPECT_TRUE(showsThePrizeClaimed(switched, held.winnerPopup)) << "and she is shown it";

            const std::vector<Json> again =
                driveProgram(data.path(), fmt::format("{}wait 4\nleague {} claim\nstate\n", play, held.word),
                             at(ended + 60, cloud.path()));
            EXPECT_EQ(gained(powers, again.back()["powers"]), prize) << "and only once";
        }
    }
}

}  // namespace
}  // namespace puffmere

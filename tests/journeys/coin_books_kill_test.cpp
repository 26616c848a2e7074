// Two devices of one player on one cloud, and a second player whom either device switches to and back from, killed
// again and again at random moments while they buy coins in the shop, take purchases paid while they were offline, go
// online again and sync, win levels, switch accounts and take the operators' grants, one device at a time or both at
// once, and are given coins in play. At every hundredth kill and at the end, once each device has started again online
// and synced as each player: every purchase that a store's books hold as confirmed is in exactly one player's balance,
// once; the purchase log holds it once, under that player; each row's balance is what its player started with and what
// its credits bring; each device of a player shows that balance with those credits; and each row keeps its own player's
// name, id and progress. A third of the launches meet a cloud that refuses some requests. PUFFMERE_KILLS=1500 makes a
// long run, PUFFMERE_KILL_SEED another course of it.
#include <chrono>
#include <future>
#include <random>

#include "engine/core/paths.h"
#include "prelude/parse.h"
#include "support/drive.h"
#include "support/kills.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

struct Player {
    std::string account, name;
    // The level that the player starts at: far apart, so that a row that took the other player's progress shows it.
    int startLevel = 1;
    std::string rowId;
    // The balance that the player's device was given before the first login, which nothing in the run spends; the
    // first login's coins are given in play, and so among the row's credits.
    int base = 0;
    // The operators' coins granted to the row.
    int granted = 0;
};

class CoinBooks {
public:
    enum Road { Buying, BuyingOffline, Winning, Syncing, Switching, Granting, Given, BothAtOnce, Roads };
    static constexpr const char* roadNames[] = {
        "buying in the shop", "buying offline", "winning levels",      "syncing",
        "switching accounts", "taking a grant", "given coins in play", "both devices at once"};

    // Both devices on Alice; Bob's row made on the second device before it switches to her. The operators hold no
    // gift event: the run gives coins in play by a road of its own, at moments that it chooses.
    CoinBooks() {
        for (const Json& event : cloudRows("pf_gift_tournament_details"))
            drive(operatorDevice_.path(),
                  fmt::format("cloud delete pf_gift_tournament_details Id={}\n", event["Id"].dump()));
        drive(devices_[0].path(),
              fmt::format("progress 12\ncoins {}\nwait 5\nlogin alice Alice\nwait 8\n", players_[0].base));
        drive(
            devices_[1].path(),
            fmt::format("progress 1000\ncoins {}\nwait 5\nlogin bob Bob\nwait 8\nlogout\nlogin alice Alice\nwait 10\n",
                        players_[1].base));
        for (Player& player : players_) player.rowId = rowOf(player.account).value("Unique_Id", "");
    }

    // One road, on the device `which` or on both at once; gives the kills it made.
    int kill(int road, int which, std::mt19937& chance) {
        const auto pick = [&](int from, int to) { return std::uniform_int_distribution(from, to)(chance); };
        // A frame of the launch, which takes a few thousand at most; beyond its end, it is killed after its last
        // answer.
        const auto atRandom = [&] { return Kill{.frame = pick(1, 2400)}; };
        const fs::path& device = devices_[which].path();
        switch (road) {
            case Buying: {
                // Now and then killed just after the store was told that the coins were granted.
                const char* point = pick(0, 4) == 0 ? "purchase-confirmed" : nullptr;
                std::string script = "wait 3\n";
                for (int turn = pick(1, 6); turn > 0; --turn)
                    script += fmt::format(
                        "popup ShopScreen\nwait 1\ntap Row-{}/btn-buy\nwait 1\ntap btn-store-buy\nwait 3\ntap "
                        "btn-ok\nwait 1\nclose\nstate\ncredits\npref AccountChangePending\n",
                        pick(1, 3));
                run(device, refusals(chance) + script, point ? Kill{.point = point} : atRandom());
                return 1;
            }
            case BuyingOffline: {
                std::string script = "online off\nwait 1\n";
                for (int turn = pick(1, 6); turn > 0; --turn)
                    script += fmt::format(
                        "store pending com.wendlow.puffmere.coin{}\nwait 2\nstate\ncredits\npref "
                        "AccountChangePending\n",
                        pick(4, 6));
                // Half the time the network comes back before the kill.
                if (pick(0, 1) == 0) script += "online on\nwait 10\nstate\ncredits\npref AccountChangePending\n";
                run(device, refusals(chance) + script, atRandom());
                return 1;
            }
            case Winning: {
                // The level that the device's player has reached, whichever player that is, so each moves ahead.
                std::string script = "wait 3\ntutorials off\n";
                const int levels = pick(1, 3);
                for (int turn = 0; turn < levels; ++turn)
                    script += "level reached\nautoplay\nwait 3\nstate\ncredits\npref AccountChangePending\n";
                levelsPlayed_ += levels;
                run(device, refusals(chance) + script, atRandom());
                return 1;
            }
            case Syncing:
                run(device,
                    refusals(chance) +
                        "wait 2\nstate\ncredits\npref AccountChangePending\nwait 10\nstate\ncredits\npref "
                        "AccountChangePending\nwait 30\n",
                    atRandom());
                return 1;
            case Switching: {
                static constexpr const char* points[] = {"account-asked", "account-found", "account-switching",
                                                         "account-stored", nullptr};
                const char* point = points[pick(0, std::size(points) - 1)];
                const int first = pick(0, 1);
                // Half the time a purchase paid offline comes just before, which the log has not taken yet.
                std::string script = "wait 3\n";
                if (pick(0, 1) == 0)
                    script = fmt::format("online off\nstore pending com.wendlow.puffmere.coin{}\nwait 2\nonline on\n",
                                         pick(4, 6));
                for (int turn = 0; turn < 50; ++turn)
                    for (const int each : {first, 1 - first})
                        script +=
                            fmt::format("logout\nlogin {} {}\nwait 4\nstate\ncredits\npref AccountChangePending\n",
                                        players_[each].account, players_[each].name);
                run(device, refusals(chance) + script, point ? Kill{.point = point} : atRandom());
                ++switches_;
                return 1;
            }
            case Granting: {
                static constexpr const char* points[] = {"grant-answered", "grant-credited", nullptr};
                const char* point = points[pick(0, std::size(points) - 1)];
                Player& player = players_[pick(0, 1)];
                const int coins = pick(1, 50);
                drive(operatorDevice_.path(), fmt::format("cloud grant {} {}\n", coins, player.rowId));
                player.granted += coins;
                ++grants_;
                run(device,
                    refusals(chance) +
                        "wait 1\nstate\ncredits\npref AccountChangePending\nwait 30\nstate\ncredits\npref "
                        "AccountChangePending\nwait 300\n",
                    point ? Kill{.point = point} : atRandom());
                return 1;
            }
            case Given: {
                // A reward's coins, as a box of the gift event or a day's reward gives them, half the time offline.
                const bool offline = pick(0, 1) == 0;
                std::string script = offline ? "online off\nwait 1\n" : "wait 3\n";
                for (int turn = pick(1, 4); turn > 0; --turn) {
                    script +=
                        fmt::format("grant Coin_{}\nwait 1\nstate\ncredits\npref AccountChangePending\n", pick(1, 30));
                    ++given_;
                }
                if (offline && pick(0, 1) == 0)
                    script += "online on\nwait 10\nstate\ncredits\npref AccountChangePending\n";
                run(device, refusals(chance) + script, atRandom());
                return 1;
            }
            default: {
                // One device takes purchases paid while it was offline while the other buys in the shop or moves ahead.
                std::string paid = refusals(chance) + "online off\nwait 2\n";
                for (int turn = pick(1, 6); turn > 0; --turn)
                    paid +=
                        "store pending com.wendlow.puffmere.coin4\nwait 2\nstate\ncredits\npref AccountChangePending\n";
                auto other = std::async(std::launch::async, [&, kill = atRandom(), paid = std::move(paid)] {
                    // Offline from its start, so that nothing of the cloud's comes between the two.
                    std::vector<std::string> offline = options();
                    offline.push_back("--offline");
                    return killDuring(devices_[1 - which].path(), paid, kill, offline);
                });
                kill(pick(0, 1) == 0 ? Buying : Winning, which, chance);
                look(other.get());
                return 2;
            }
        }
    }

    // Each device started again, twice, as the player it holds, and then as each player: what each shows against the
    // rows, and what the books say against the rows and the log.
    std::vector<std::string> settle() {
        for (int round = 0; round < 2; ++round)
            for (const TemporaryFolder& device : devices_) drive(device.path(), "wait 8\nstate\n");
        std::vector<std::string> faults;
        const auto fault = [&](std::string text) {
            if (faults.size() < 20) faults.push_back(std::move(text));
        };

        // Each device as each player, which takes what waits for the player: the row's balance, with its credits.
        for (const Player& player : players_) {
            for (size_t index = 0; index < devices_.size(); ++index) {
                const fs::path& device = devices_[index].path();
                drive(device, fmt::format("wait 3\nlogout\nlogin {} {}\nwait 10\n", player.account, player.name));
                const std::vector<Json> shown = launch(device, "wait 8\nstate\npref CoinCredits\n");
                const Json row = rowOf(player.account);
                const Json& state = shown.at(shown.size() - 2);
                if (state["player"] != player.rowId || state["coins"] != row.value("Gold", -1))
                    fault(fmt::format("device {} as {} shows {} coins as {}, and the row has {}", index, player.account,
                                      state["coins"].dump(), state["player"].dump(), row.value("Gold", -1)));
                Json credits = Json::object();
                for (const std::string& entry : split(shown.back().value("value", ""), '|'))
                    if (const auto equals = entry.rfind('='); equals != std::string::npos)
                        credits[entry.substr(0, equals)] = std::stoi(entry.substr(equals + 1));
                if (credits != row.value("CoinCredits", Json::object()))
                    fault(fmt::format("device {} as {} holds other credits than the row", index, player.account));
            }
        }

        std::map<std::string, std::string> confirmed;  // order id to the device whose store took it
        boughtOffline_ = 0;
        for (size_t index = 0; index < devices_.size(); ++index) {
            const Json books = drive(devices_[index].path(), "store list\n");
            for (const Json& entry : books["transactions"]) {
                if (!entry.value("confirmed", false)) {
                    ++unconfirmed_;
                    fault(fmt::format("{} is not confirmed on device {} after two starts", entry["id"].dump(), index));
                } else {
                    confirmed.emplace(entry["id"], fmt::format("device {}", index));
                    // The shop's rows sell the first three packs; those paid offline are of the other three.
                    boughtOffline_ += entry.value("product", "") >= "com.wendlow.puffmere.coin4";
                }
            }
        }
        const Json rows = cloudRows("pf_userprofile"), log = cloudRows("pf_purchasedetails_new");
        std::map<std::string, std::vector<std::string>> heldBy, loggedFor;
        std::map<std::string, int> rowsOfAccount;
        for (const Json& row : rows) {
            const std::string id = row.value("Unique_Id", "");
            ++rowsOfAccount[row.value("FB_Id", "")];
            int credited = 0, grants = 0;
            const Json credits = row.value("CoinCredits", Json::object());
            for (const auto& [credit, coins] : credits.items()) {
                // The balance set before the first login is the row's base and the arrival that names it.
                if (credit.starts_with("arrival-")) continue;
                credited += coins.get<int>();
                if (credit.starts_with("grant-")) grants += coins.get<int>();
                heldBy[credit].push_back(id);
            }
            const auto player = std::ranges::find(players_, id, &Player::rowId);
            if (player == players_.end()) {
                if (credited > 0) fault(fmt::format("the row {} of no player holds {} coins of credits", id, credited));
                continue;
            }
            if (row.value("FB_Id", "") != player->account || row.value("UserName", "") != player->name)
                fault(fmt::format("{}'s row is filed under {} named {}", player->account, row.value("FB_Id", ""),
                                  row.value("UserName", "")));
            // Alice never reaches Bob's levels in a run, and Bob never goes back to hers.
            const int level = row.value("LastUnlockedLevel", 0);
            if (level < player->startLevel || level > player->startLevel + levelsPlayed_ + 1)
                fault(fmt::format("{}'s row is at level {}, not between {} and {}", player->account, level,
                                  player->startLevel, player->startLevel + levelsPlayed_ + 1));
            if (row.value("CoinsToAdd", 0) != 0) fault(fmt::format("{}'s grant still waits", player->account));
            if (grants != player->granted)
                fault(fmt::format("{} was granted {} coins and holds {}", player->account, player->granted, grants));
            // Beyond them, the coins given in play at series that the row folded into its base, which it names no more.
            int givenNamed = 0;
            for (const auto& [credit, coins] : credits.items())
                if (credit.starts_with("given-")) givenNamed += coins.get<int>();
            const int folded = row.value("Gold", 0) - player->base - credited;
            if (folded < 0 || folded > row.value("FreeCoins", 0) - givenNamed)
                fault(fmt::format("{}'s balance is {}, not {} and its credits' {} with at most {} given and folded",
                                  player->account, row.value("Gold", 0), player->base, credited,
                                  row.value("FreeCoins", 0) - givenNamed));
        }
        for (const Player& player : players_)
            if (rowsOfAccount[player.account] != 1)
                fault(fmt::format("{} has {} profile rows", player.account, rowsOfAccount[player.account]));
        // A coin given in play is the player's who held the device then: its places are in one row.
        for (const auto& [credit, holders] : heldBy)
            if ((credit.starts_with("grant-") || credit.starts_with("given-")) && holders.size() != 1)
                fault(fmt::format("the credit {} is in {} balances", credit, holders.size()));
        // Alice's level results stay below Bob's levels: none of his came to her row.
        const Player& alice = players_[0];
        for (const Json& result : cloudRows("pf_leveldata", "Unique_Id=" + alice.rowId))
            if (result.value("LevelNo", 0) >= players_[1].startLevel)
                fault(fmt::format("Alice's row holds a result of level {}", result.value("LevelNo", 0)));

        for (const Json& entry : log)
            if (entry.value("OrderId", "NA") != "NA" && entry.value("Sku", "") != "OrderFromAWS")
                loggedFor[entry["OrderId"]].push_back(entry.value("Unique_Id", ""));
        for (const auto& [order, where] : confirmed) {
            const std::vector<std::string>& holders = heldBy[order];
            const std::vector<std::string>& logged = loggedFor[order];
            if (holders.size() != 1)
                fault(fmt::format("{}, bought on {}, is in {} balances", order, where, holders.size()));
            if (logged.size() != 1)
                fault(fmt::format("{}, bought on {}, is logged {} times", order, where, logged.size()));
            if (holders.size() == 1 && logged.size() == 1 && holders[0] != logged[0])
                fault(fmt::format("{} is in the balance of {} and logged for {}", order, holders[0], logged[0]));
        }
        for (const auto& [order, holders] : heldBy)
            if (!order.starts_with("grant-") && !order.starts_with("given-") && !order.starts_with("arrival-") &&
                !confirmed.contains(order))
                fault(fmt::format("{} is credited but on no store's books", order));
        purchases_ = static_cast<int>(confirmed.size());
        return faults;
    }

    int purchases() const { return purchases_; }
    int boughtOffline() const { return boughtOffline_; }
    int killedAtPoints() const { return atPoints_; }
    int grants() const { return grants_; }
    int grantedCoins() const { return players_[0].granted + players_[1].granted; }
    int switches() const { return switches_; }
    int given() const { return given_; }
    int levelsPlayed() const { return levelsPlayed_; }
    int refusing() const { return refusing_; }
    int looks() const { return looks_; }
    // What the killed runs showed that was wrong at the moment it was shown, since last asked.
    std::vector<std::string> momentFaults() { return std::exchange(momentFaults_, {}); }

private:
    std::vector<std::string> options() const { return {"--cloud-dir", cloud_.path().string()}; }

    std::vector<Json> launch(const fs::path& device, const std::string& script) const {
        return driveProgram(device, script, "--now 1773144000 --cloud-dir " + cloud_.path().string());
    }
    Json drive(const fs::path& device, const std::string& script) const { return launch(device, script).back(); }

    Json cloudRows(const std::string& table, const std::string& where = "") const {
        return drive(operatorDevice_.path(), fmt::format("cloud rows {} {}\n", table, where))["rows"];
    }

    Json rowOf(const std::string& account) const {
        for (const Json& row : cloudRows("pf_userprofile"))
            if (row.value("FB_Id", "") == account) return row;
        return Json::object();
    }

    // Each look at the device in a killed run reads the coins' book just after the state: a purchase on its way to the
    // log is among what its buyer's balance includes at every moment, whatever merge came between. A device that an
    // account switch has set back to its seeds holds the other account's balance only once its row has been read, so
    // the look also reads whether it waits for that.
    void run(const fs::path& device, const std::string& script, const Kill& kill) {
        look(killDuring(device, script, kill, options()));
    }
    void look(const Killed& killed) {
        atPoints_ += killed.atItsPoint;
        std::string player;
        const std::vector<Json>& answers = killed.answers;
        for (size_t index = 0; index + 1 < answers.size(); ++index) {
            const Json& answer = answers[index];
            if (answer.contains("unlocked")) player = answer.value("player", "");
            const Json& waiting = answers[index + 1];
            if (!answer.contains("toLog") || player.empty() || !waiting.contains("value") || waiting["value"] == 1)
                continue;
            ++looks_;
            const Json& included = answer["credits"].is_object() ? answer["credits"] : answer["ownPurchases"];
            for (const Json& row : answer["toLog"]) {
                const std::string buyer = row.value("buyer", ""), order = row.value("orderId", "");
                if ((buyer.empty() || buyer == player) && !included.contains(order) && momentFaults_.size() < 20)
                    momentFaults_.push_back(
                        fmt::format("{}, on its way to the log, is not in the balance of its buyer {} "
                                    "({} coins)",
                                    order, player, answer.value("balance", -1)));
            }
        }
    }

    // A third of the launches meet a cloud that refuses some of what they ask, for a while or for the whole launch:
    // the purchase log's puts (twice as often as the others), the profile's reads or writes, the account's look-up, or
    // everything.
    std::string refusals(std::mt19937& chance) {
        static constexpr const char* refused[] = {"PutItem pf_purchasedetails_new",
                                                  "PutItem pf_purchasedetails_new",
                                                  "UpdateItem pf_userprofile",
                                                  "GetItem pf_userprofile",
                                                  "Query pf_purchasedetails_new",
                                                  "Query pf_userprofile",
                                                  ""};
        if (std::uniform_int_distribution(0, 2)(chance) != 0) return "";
        ++refusing_;
        const int count =
            std::uniform_int_distribution(0, 1)(chance) == 0 ? 1000 : std::uniform_int_distribution(1, 20)(chance);
        return fmt::format("cloud fail {} {}\n", count,
                           refused[std::uniform_int_distribution<size_t>(0, std::size(refused) - 1)(chance)]);
    }

    TemporaryFolder cloud_, operatorDevice_;
    std::array<TemporaryFolder, 2> devices_;
    std::array<Player, 2> players_{{{"alice", "Alice", 12, {}, 100}, {"bob", "Bob", 1000, {}, 200}}};
    int purchases_ = 0, boughtOffline_ = 0, unconfirmed_ = 0, atPoints_ = 0, grants_ = 0, switches_ = 0,
        levelsPlayed_ = 0, refusing_ = 0, looks_ = 0, given_ = 0;
    std::vector<std::string> momentFaults_;
};

TEST(Kills, OverTwoDevicesAndTwoPlayersEveryConfirmedPurchaseIsInOneBalanceOnce) {
    const char* wanted = std::getenv("PUFFMERE_KILLS");
    const char* seed = std::getenv("PUFFMERE_KILL_SEED");
    // The short run of every check; the sanitizers make each launch several times slower.
#if __has_feature(address_sanitizer)
    constexpr int shortRun = 10;
#else
    constexpr int shortRun = 40;
#endif
    const int kills = wanted ? std::stoi(wanted) : shortRun;
    std::mt19937 chance(seed ? static_cast<unsigned>(std::stoul(seed)) : 1u);
    const auto started = std::chrono::steady_clock::now();
    CoinBooks books;

    std::map<std::string, int> byRoad;
    int killed = 0;
    for (int next = 100; killed < kills;) {
        const int road = std::uniform_int_distribution(0, CoinBooks::Roads - 1)(chance);
        const int which = std::uniform_int_distribution(0, 1)(chance);
        SCOPED_TRACE(fmt::format("kill {}, {} on device {}", killed, CoinBooks::roadNames[road], which));
        const int made = books.kill(road, which, chance);
        killed += made;
        byRoad[CoinBooks::roadNames[road]] += made;
        ASSERT_THAT(books.momentFaults(), testing::IsEmpty());
        if (killed >= next || killed >= kills) {
            next += 100;
            const std::vector<std::string> faults = books.settle();
            ASSERT_THAT(faults, testing::IsEmpty()) << "after " << killed << " kills";
        }
    }
    for (const auto& [road, count] : byRoad) RecordProperty(road, count);
    RecordProperty("kills", killed);
    RecordProperty("killed at their points", books.killedAtPoints());
    RecordProperty("confirmed purchases", books.purchases());
    RecordProperty("of them paid offline", books.boughtOffline());
    RecordProperty("grants", books.grants());
    RecordProperty("granted coins", books.grantedCoins());
    RecordProperty("switching runs", books.switches());
    RecordProperty("rewards of coins begun", books.given());
    RecordProperty("levels played", books.levelsPlayed());
    RecordProperty("launches that the cloud refused", books.refusing());
    RecordProperty("looks at the coins' book", books.looks());
    RecordProperty(
        "seconds",
        static_cast<int>(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count()));
    EXPECT_GT(books.purchases(), 0);
}

}  // namespace
}  // namespace puffmere

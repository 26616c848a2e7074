// Three devices of one account, one of them a guest that joins it midway, far ahead of the account in some courses and
// behind it in others, play a course drawn from a seed. They win levels and take the map's gifts and daily prizes,
// buy in the shop and while offline, are given coins by the game's other roads (the calendar, a video, a review's
// reward, a level tournament's prize, a reward box, no more adverts, a first login), spend them on every road (lives,
// a booster before a level, a power in one, the party shop, a rescue), take the operators' grants and an update's
// coins, go offline and back, two at once, go over to another player's account and back, start again, are killed at
// frames drawn for them and at the points of an account's switch and check, and meet a cloud that refuses, loses or
// delays some of what they ask. The test keeps its own ledger of
// what the game answered: what an action changed of the balance that the device showed before and after it (less what
// it owes, where two devices spent the same coins while apart), the coins of each purchase that a store's books hold as
// confirmed, a grant once the operators' tool has placed it, and what a guest brings when it joins. After each full
// sync, every device shows the ledger and the account's row holds it, and the row's coin statistics have risen by what
// the ledger counts as given, spent and bought (grants among it) since the first.
//
// Each seed is a test of its own, and one course on every machine and at every load: the devices' clocks begin at a
// moment of the course's, every kill comes at a counted frame or a named point, and two devices that act at once take
// turns. PUFFMERE_LEDGER_STEPS makes longer courses and PUFFMERE_LEDGER_SEEDS other ones; a failure names its seed and
// step and prints the course so far, which its seed alone plays again.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <fstream>
#include <future>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "support/board_fixture.h"
#include "support/drive.h"
#include "support/kills.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

// Two launches that act at once take turns, a command at a time, and their waits a few frames at a time, so that the
// cloud meets what each asks, and their merges cross, in one order on every machine. Each answer comes once what its
// command asked of the cloud is committed, and the other game asks nothing while it waits for its turn.
class Turns {
public:
    void take(int who) {
        std::unique_lock held(lock_);
        turned_.wait(held, [&] { return turn_ == who || gone_[1 - who]; });
    }
    void give(int who) {
        const std::scoped_lock held(lock_);
        turn_ = 1 - who;
        turned_.notify_all();
    }
    // The one that has played all it had lets the other go on alone.
    void leave(int who) {
        const std::scoped_lock held(lock_);
        gone_[who] = true;
        turn_ = 1 - who;
        turned_.notify_all();
    }

private:
    std::mutex lock_;
    std::condition_variable turned_;
    int turn_ = 0;
    bool gone_[2] = {false, false};
};

// The turns that the launches of this thread take, and which of the two they are; none for a device that acts alone.
struct TakingTurns {
    Turns* turns = nullptr;
    int who = 0;
};
thread_local TakingTurns takingTurns;

// What the launches of this thread answered and how each ended, as the course's record.
thread_local std::vector<std::string>* launchRecord = nullptr;

// One launch of the game on a device, steered a line at a time, and killed where its kill says.
class Launch {
public:
    Launch(const fs::path& data, const std::vector<std::string>& options, const Kill& kill = {})
        : kill_(kill), turns_(takingTurns) {
        const Turn turn(turns_);
        game_.emplace(data, options, kill);
    }
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    // A launch with a kill that has not come is killed now, its lines all answered; one without quits as a closed
    // window does.
    ~Launch() {
        const Turn turn(turns_);
        const int status = game_->end();
        std::string ended = "quit";
        if (game_->diedOnItsOwn())
            ended = kill_.point ? fmt::format("killed at {}", kill_.point) : "killed at its frame";
        else if (kill_.any())
            ended = "killed after its lines";
        else if (!WIFEXITED(status))
            ended = fmt::format("ended with status {}", status);
        if (launchRecord) launchRecord->push_back(fmt::format("  {} answers, {}", answered_, ended));
    }

    // The answer to one command; nothing once the game is dead. A wait of a launch that takes turns is a few frames
    // at a time, each a turn.
    std::optional<Json> say(const std::string& line) {
        if (turns_.turns && line.starts_with("wait ")) {
            constexpr int framesATurn = 3;
            const long frames = std::lround(std::stod(line.substr(5)) * engine::Time::framesPerSecond);
            std::optional<Json> answer = Json{{"ok", true}};
            for (long left = frames; left > 0 && answer; left -= framesATurn)
                answer = ask(fmt::format(
                    "wait {}", static_cast<double>(std::min<long>(left, framesATurn)) / engine::Time::framesPerSecond));
            return answer;
        }
        return ask(line);
    }

    // Each line of a script in turn, until one is not answered; whether all were.
    bool run(std::string_view script) {
        std::istringstream lines{std::string(script)};
        for (std::string line; std::getline(lines >> std::ws, line);)
            if (!say(line)) return false;
        return true;
    }

    // The balance and level that the device shows now.
    std::optional<Json> state() { return say("state"); }

    // The same, with what the balance owes as `owes`: two devices that spent the same coins while apart leave a
    // ledger below none, which every balance shows as none, and which only the coins' book can tell.
    std::optional<Json> stateAndDebt() {
        std::optional<Json> state = say("state");
        const std::optional<Json> book = state ? say("credits") : std::nullopt;
        if (!book) return std::nullopt;
        (*state)["owes"] = book->contains("debt") && (*book)["debt"].is_number() ? (*book)["debt"].get<int>() : 0;
        return state;
    }

    bool dead() const { return game_->dead(); }

private:
    // The turn of a launch that takes turns, for as long as this is held.
    struct Turn {
        explicit Turn(const TakingTurns& taking) : taking(taking) {
            if (taking.turns) taking.turns->take(taking.who);
        }
        ~Turn() {
            if (taking.turns) taking.turns->give(taking.who);
        }
        const TakingTurns& taking;
    };

    std::optional<Json> ask(const std::string& line) {
        const Turn turn(turns_);
        std::optional<Json> answer = game_->say(line);
        if (!answer) return answer;
        ++answered_;
        // What the course may depend on: whether it went, and what the device showed.
        if (launchRecord && answer->contains("unlocked"))
            launchRecord->push_back(fmt::format("  {}: {} coins, level {}, {} lives, {}", line,
                                                (*answer)["coins"].dump(), (*answer)["unlocked"].dump(),
                                                (*answer)["lives"].dump(), (*answer)["popups"].dump()));
        else if (launchRecord && !answer->value("ok", false))
            launchRecord->push_back(fmt::format("  {}: {}", line, answer->value("error", "")));
        return answer;
    }

    Kill kill_;
    TakingTurns turns_;
    std::optional<DriveLaunch> game_;
    int answered_ = 0;
};

constexpr std::string_view noMoreAdverts = "com.wendlow.puffmere.removeads";

// What the store sells for coins, by product: what a purchase's thanks show, and what no more adverts comes with.
int coinsOf(std::string_view product) {
    static const std::map<std::string, int, std::less<>> coins{
        {"com.wendlow.puffmere.coin1", 30},  {"com.wendlow.puffmere.coin2", 100}, {"com.wendlow.puffmere.coin3", 180},
        {"com.wendlow.puffmere.coin4", 400}, {"com.wendlow.puffmere.coin5", 900}, {"com.wendlow.puffmere.coin6", 2500},
        {std::string(noMoreAdverts), 25}};
    const auto found = coins.find(product);
    return found == coins.end() ? -1 : found->second;
}

// The chances of a device that acts beside another, in the thread that plays it.
thread_local std::mt19937* ownChance = nullptr;

constexpr std::string_view accountName = "ledger";
constexpr const char* boosterAction = "a booster before a level";
// A version after the one shipped, which the store offers once in a course.
constexpr std::string_view updatedVersion = "0.1.1";
constexpr std::string_view playerName = "Lea";
// The account of another player, whom a device of the account goes over to now and then.
constexpr std::string_view otherAccount = "other", otherName = "Oli";

struct Device {
    std::string name;
    TemporaryFolder folder;
    // Part of the account: the guest only once it has joined.
    bool joined = false;
    bool boughtNoMoreAdverts = false, noMoreAdvertsBeforeJoining = false, reviewed = false, inTournament = false;
    // The version that it runs, once it has taken an update; empty for the one shipped.
    std::string version;
    int level = 1;
    // It has been launched: the clock goes on from where its last launch left it.
    bool launched = false;
};

// How an action's coins reach the ledger.
enum class Counted {
    // By what it changed of the balance that the device showed before and after it.
    ByTheBalance,
    // By the store's books.
    ByTheBooks,
};

class Course;

// A busy machine, as the launches see it: each frame and each job of the game's threads waits that many milliseconds
// before it begins.
struct Lag {
    double frames = 0, threads = 0;
};

struct Action {
    const char* name;
    int weight;
    Counted counted;
    // It needs the cloud, or the store's sheet, which an offline device does not show.
    bool online;
    // It takes coins, where the others give them.
    bool spends;
    // The lines that it plays, after the state shown before it; it may read the answers as it goes.
    std::function<void(Course&, Device&, Launch&)> play;
};

class Course {
public:
    explicit Course(unsigned seed, Lag lag = {}) : seed_(seed), chance_(seed), lag_(lag) {
        launchRecord = &record_;
        for (int index = 0; index < 3; ++index) devices_[index].name = std::string(1, static_cast<char>('A' + index));
        guestAhead_ = pick(0, 1) == 1;
        beforeBoot_ = pick(0, 2) == 0;
        lean_ = pick(0, 2) == 0;
        std::ofstream(oneMove_.path() / "one move.xml")
            << boardText("1 2 1 1 3 / 3 4 5 2 4 / 5 1 3 4 5", tag("NoOfMoves", "1"));
        for (int level = 1; level <= 5; ++level) {
            std::string text = readFile(contentFolder() / "packs/levels" / tournamentName(level)).value_or("");
            const size_t start = text.find("<NoOfMoves>") + 11;
            text.replace(start, text.find('<', start) - start, "80");
            std::ofstream(oneMove_.path() / tournamentName(level)) << text;
        }
    }

    ~Course() { launchRecord = nullptr; }
    Course(const Course&) = delete;
    Course& operator=(const Course&) = delete;

    int pick(int from, int to) { return std::uniform_int_distribution(from, to)(ownChance ? *ownChance : chance_); }
    fs::path oneMoveLevel() const { return oneMove_.path() / "one move.xml"; }
    fs::path tournamentLevel(int level) const { return oneMove_.path() / tournamentName(level); }
    static std::string tournamentName(int level) { return fmt::format("Level-{}_5-p1-s1.xml", level); }
    // Each launch draws its own seed, so that the game's own chances (a daily prize, the bot's moves) vary. Each device
    // begins on a clock of the course's, ten minutes after the one before it, so that the days of its prizes are the
    // same in every run.
    std::vector<std::string> options(Device& device, bool offline = false) {
        std::vector<std::string> given{"--cloud-dir", cloud_.path().string(), "--seed",
                                       std::to_string(pick(1, 1 << 30))};
        if (!std::exchange(device.launched, true))
            given.insert(given.end(), {"--now", std::to_string(courseBegins + 600 * (&device - devices_.data()))});
        if (lag_.frames > 0) given.insert(given.end(), {"--frame-lag", fmt::format("{}", lag_.frames)});
        if (lag_.threads > 0) given.insert(given.end(), {"--thread-lag", fmt::format("{}", lag_.threads)});
        if (offline) given.push_back("--offline");
        if (!device.version.empty()) given.insert(given.end(), {"--version-name", device.version});
        return given;
    }

    // The account made on A, which takes its first login's coins; B joins it from behind, signed in after its boot,
    // or in some courses before it; the guest begins on its own, far ahead of the account or behind it.
    void begin() {
        Device& a = devices_[0];
        {
            Launch launch(a.folder.path(), options(a));
            launch.run(fmt::format("progress 40\ncoins {}\nwait 5", lean_ ? 10 : 100));
            const std::optional<Json> before = launch.state();
            launch.run(fmt::format("login {} {}\nwait 8", accountName, playerName));
            const std::optional<Json> after = launch.state();
            ASSERT_TRUE(before && after);
            ledger_ = (*after)["coins"];
            note(fmt::format("A makes the account{}: {} coins, {} of them its first login's",
                             lean_ ? ", which buys nothing and spends what it has, often on two devices at once" : "",
                             ledger_, ledger_ - (*before)["coins"].get<int>()));
            a.joined = true;
            a.level = (*after)["unlocked"];
        }
        rowId_ = accountRow().value("Unique_Id", "");
        ASSERT_FALSE(rowId_.empty());

        Device& b = devices_[1];
        {
            Launch launch(b.folder.path(), options(b));
            if (beforeBoot_) {
                launch.run(fmt::format("progress 5\nlogin {} {}\nwait 8", accountName, playerName));
            } else {
                launch.run("progress 5\nwait 5");
                launch.run(fmt::format("login {} {}\nwait 8", accountName, playerName));
            }
            const std::optional<Json> after = launch.state();
            ASSERT_TRUE(after);
            // A device that signs in before its first boot may take a first login's coins, which are given in play
            // and count once they are shown; any other change would be made up.
            const int shown = (*after)["coins"];
            if (beforeBoot_ && shown == ledger_ + 15) ledger_ = shown;
            note(fmt::format("B joins the account from behind, {}: shows {}",
                             beforeBoot_ ? "signed in before its boot" : "after its boot", shown));
            b.joined = true;
            b.level = (*after)["unlocked"];
        }

        Device& guest = devices_[2];
        Launch launch(guest.folder.path(), options(guest));
        launch.run(fmt::format("progress {}\ncoins 40\nwait 5", guestAhead_ ? 300 : 3));
        const std::optional<Json> shown = launch.state();
        ASSERT_TRUE(shown);
        // What a new device counts as free coins from its first boot, which a guest brings with the rest.
        if (const std::optional<Json> free = launch.say("pref FreeCoinStatus"); free && (*free)["value"].is_number())
            guestCounted_.given = (*free)["value"];
        guestLedger_ = (*shown)["coins"];
        guest.level = (*shown)["unlocked"];
        note(fmt::format("C plays as a guest at level {} with {} coins", guest.level, guestLedger_));
    }

    // One step of the course: an action on a device, an operators' grant, a plain launch, or the guest's join.
    void step(int number) {
        step_ = number;
        Device& guest = devices_[2];
        if (!guest.joined && number >= joinAt_) return join();
        const int roll = pick(0, 99);
        if (roll < (lean_ ? 1 : 8)) return grant();
        Device& device = devices_[static_cast<size_t>(pick(0, 2))];
        if (roll < 16) return relaunch(device);
        if (roll < 18 && !updated_) return update(device);
        if (roll < 21 && device.joined) return switchAndBack(device);
        if (roll < (lean_ ? 40 : 24)) {
            Device& other =
                devices_[(static_cast<size_t>(&device - devices_.data()) + static_cast<size_t>(pick(1, 2))) % 3];
            return actTogether(device, other);
        }
        act(device, pickAction());
    }

    // Every device launched twice over: each shows the ledger at its second launch, and the row holds it; the guest
    // before it joins shows its own.
    void check() {
        std::vector<std::string> faults;
        std::map<std::string, std::vector<int>> shown;
        std::map<std::string, int> owes;
        int rowBalance = -1;
        for (int round = 0; round < 2; ++round) {
            for (Device& device : devices_) {
                Launch launch(device.folder.path(), options(device));
                launch.run("wait 8");
                const std::optional<Json> state = launch.stateAndDebt();
                const std::optional<Json> books = launch.say("store list");
                if (!state || !books) {
                    faults.push_back(fmt::format("{} did not answer", device.name));
                    continue;
                }
                shown[device.name].push_back((*state)["coins"]);
                owes[device.name] = (*state)["owes"];
                device.level = (*state)["unlocked"];
                if (round == 1) books_[device.name] = *books;
            }
        }
        const Json rows = cloudRows(cloud_.path(), "pf_userprofile", fmt::format("FB_Id={}", accountName));
        if (rows.size() != 1) faults.push_back(fmt::format("the account has {} rows", rows.size()));
        rowBalance = rows.empty() ? -1 : rows[0].value("Gold", -1);

        int bought = 0, guestBought = 0;
        for (const Device& device : devices_) {
            for (const Json& entry : books_[device.name]["transactions"]) {
                const std::string product = entry.value("product", "");
                if (!entry.value("confirmed", false)) {
                    faults.push_back(fmt::format("{} on {} is not confirmed after two launches", product, device.name));
                    continue;
                }
                const int coins = coinsOf(product);
                if (product == noMoreAdverts && device.noMoreAdvertsBeforeJoining && !guestAhead_) continue;
                if (coins < 0)
                    faults.push_back(fmt::format("{} on {} brings no coins that the test knows", product, device.name));
                (device.joined ? bought : guestBought) += std::max(coins, 0);
            }
        }
        // Two devices that spent the same coins while apart leave the account owing the difference, which later
        // coins pay first: no balance shows less than none, and each owes what the ledger is below it.
        const int ledger = ledger_ + bought;
        lowest_ = std::min(lowest_, ledger);
        const int expected = std::max(ledger, 0);
        for (const Device& device : devices_) {
            const std::vector<int>& balances = shown[device.name];
            const int wanted = device.joined ? ledger : guestLedger_ + guestBought;
            if (balances.size() == 2 &&
                (balances[1] != std::max(wanted, 0) || owes[device.name] != std::max(-wanted, 0)))
                faults.push_back(
                    fmt::format("{} shows {} (and {} at its first launch) and owes {}, where the ledger has {}",
                                device.name, balances[1], balances[0], owes[device.name], wanted));
        }
        if (rowBalance != expected)
            faults.push_back(fmt::format("the row holds {}, where the ledger has {}", rowBalance, expected));
        // The row's coin statistics count what every device was given, spent and bought (grants among it), each
        // once: held from the first full sync on, whose statistics stand on the account's beginnings.
        Statistics now = counted_;
        for (const Device& device : devices_)
            for (const Json& entry : books_[device.name]["transactions"]) {
                const std::string product = entry.value("product", "");
                if (!device.joined || !entry.value("confirmed", false) || coinsOf(product) < 0) continue;
                if (product != noMoreAdverts)
                    now.bought += coinsOf(product);
                else if (!device.noMoreAdvertsBeforeJoining || guestAhead_)
                    now.given += coinsOf(product);
            }
        if (!rows.empty()) {
            const Statistics row{rows[0].value("FreeCoins", 0), rows[0].value("SpentCoins", 0),
                                 rows[0].value("PurchasedCoins", 0)};
            if (!rowAtFirst_ || std::exchange(statisticsUnknown_, false)) {
                rowAtFirst_ = row;
                countedAtFirst_ = now;
            }
            const auto rose = [&](const char* name, int Statistics::* member) {
                const int inRow = row.*member - (*rowAtFirst_).*member,
                          inLedger = now.*member - (*countedAtFirst_).*member;
                if (inRow != inLedger)
                    faults.push_back(
                        fmt::format("the row's {} rose by {} since the first full sync, where the ledger's "
                                    "rose by {}",
                                    name, inRow, inLedger));
            };
            rose("FreeCoins", &Statistics::given);
            rose("SpentCoins", &Statistics::spent);
            rose("PurchasedCoins", &Statistics::bought);
        }
        if (!faults.empty() && !rows.empty())
            faults.push_back(
                fmt::format("the row's base {}, credits {}, debits {}", rows[0].value("CoinBase", Json()).dump(),
                            rows[0].value("CoinCredits", Json()).dump(), rows[0].value("CoinDebits", Json()).dump()));
        note(fmt::format("a full sync: the ledger {} ({} of it bought); A {}, B {}, C {}; the row {}", expected, bought,
                         Json(shown["A"]).dump(), Json(shown["B"]).dump(), Json(shown["C"]).dump(), rowBalance));
        ++checks_;
        if (!faults.empty())
            ADD_FAILURE() << fmt::format("seed {}, after step {}:\n  {}\nthe course so far:\n{}", seed_, step_,
                                         fmt::join(faults, "\n  "), fmt::join(course_, "\n"));
    }

    void plan(int steps) { joinAt_ = pick(steps / 4, steps / 2); }
    int checks() const { return checks_; }
    // What shaped the course, and the lowest that the ledger came to at a full sync.
    std::map<std::string, int> shape() const {
        return {{"the guest ahead", guestAhead_},
                {"B signed in before its boot", beforeBoot_},
                {"lean", lean_},
                {"the lowest ledger", lowest_}};
    }
    const std::map<std::string, int>& reached() const { return reached_; }
    // The course's notes, each after the record of the launches that made it.
    std::vector<std::string> record() const { return record_; }

private:
    void note(std::string line) {
        course_.push_back(fmt::format("{:>3}. {}", step_, line));
        record_.push_back(course_.back());
    }

    Json accountRow() const {
        for (const Json& row : cloudRows(cloud_.path(), "pf_userprofile", fmt::format("FB_Id={}", accountName)))
            return row;
        return Json::object();
    }

    // One that may go offline, if asked.
    const Action& pickAction(bool offline = false);

    // A launch of its own, with what may go wrong in it: it is killed at a frame drawn for it, or the cloud refuses
    // everything it asks, or some of what it asks after the state shown before the action.
    struct Mishaps {
        Kill kill;
        bool offline = false, backOnline = false, refusedThroughout = false;
        std::string refusedLater;
    };
    Mishaps mishaps(bool mayGoOffline) {
        Mishaps drawn;
        // A launch takes one to two thousand frames; one killed beyond its end dies after its last answer.
        if (pick(0, 3) == 0) drawn.kill.frame = pick(1, 2400);
        if (mayGoOffline && pick(0, 3) == 0) {
            drawn.offline = true;
            drawn.backOnline = pick(0, 1) == 0;
        }
        static constexpr const char* refused[] = {
            "cloud fail {} UpdateItem pf_userprofile",      "cloud fail {} GetItem pf_userprofile",
            "cloud fail {} PutItem pf_purchasedetails_new", "cloud fail {} Query pf_purchasedetails_new",
            "cloud lose {} UpdateItem pf_userprofile",      "cloud fail {}"};
        const int roll = pick(0, 9);
        if (roll == 0)
            drawn.refusedThroughout = true;
        else if (roll <= 2)
            drawn.refusedLater = fmt::format(fmt::runtime(refused[pick(0, std::size(refused) - 1)]),
                                             pick(0, 1) == 0 ? 1000 : pick(1, 5));
        else if (roll == 3)
            drawn.refusedLater = fmt::format("cloud delay {}", pick(1, 6));
        return drawn;
    }
    std::string describe(const Mishaps& drawn) const {
        std::string text;
        if (drawn.offline) text += drawn.backOnline ? ", offline and back" : ", offline";
        if (drawn.refusedThroughout) text += ", the cloud refusing everything";
        if (!drawn.refusedLater.empty()) text += ", then " + drawn.refusedLater;
        if (drawn.kill.frame > 0) text += fmt::format(", killed after frame {} or its lines", drawn.kill.frame);
        return text;
    }

    // The device's balance as its disk holds it, read by a launch that asks the cloud nothing.
    std::optional<int> balanceOnTheDisk(Device& device) {
        Launch launch(device.folder.path(), options(device, true));
        const std::optional<Json> state = launch.stateAndDebt();
        if (!state) return std::nullopt;
        return (*state)["coins"].get<int>() - (*state)["owes"].get<int>();
    }

    // What an action did: the balance (what the device shows, less what it owes) before it, at each mark that it
    // made, and after it, or on the disk where a kill came first. An action that pays marks the balance just before
    // and after its payment, so that what the game gave on the way (a gift of the map that a level's entry closes) is
    // told from what it took.
    struct Outcome {
        std::vector<int> marks;
        // The mark where the payment begins.
        int payFrom = -1;
        bool finished = false;
    };
    // The outcome that the action being played in this thread marks.
    static inline thread_local Outcome* marking = nullptr;

    Outcome perform(Device& device, const Action& action, const Mishaps& drawn) {
        Outcome outcome;
        {
            Launch launch(device.folder.path(), options(device), drawn.kill);
            if (drawn.refusedThroughout) launch.say("cloud fail 100000");
            launch.run("wait 8\nclose");
            if (drawn.offline) launch.say("online off");
            if (const std::optional<Json> state = launch.stateAndDebt()) {
                outcome.marks.push_back((*state)["coins"].get<int>() - (*state)["owes"].get<int>());
                device.level = (*state)["unlocked"];
            }
            if (!outcome.marks.empty()) {
                if (!drawn.refusedLater.empty()) launch.say(drawn.refusedLater);
                marking = &outcome;
                action.play(*this, device, launch);
                marking = nullptr;
                launch.run("wait 2");
                if (const std::optional<int> balance = mark(launch)) {
                    outcome.marks.push_back(*balance);
                    outcome.finished = true;
                }
                // Back online only after the state shown, so that no merge falls between the two.
                if (drawn.backOnline) launch.run("online on\nwait 10");
            }
        }
        // Killed on the way: what the action left on the disk is what it did.
        if (!outcome.marks.empty() && !outcome.finished && action.counted == Counted::ByTheBalance)
            if (const std::optional<int> balance = balanceOnTheDisk(device)) outcome.marks.push_back(*balance);
        return outcome;
    }

    static std::optional<int> mark(Launch& launch) {
        const std::optional<Json> state = launch.stateAndDebt();
        if (!state) return std::nullopt;
        return (*state)["coins"].get<int>() - (*state)["owes"].get<int>();
    }

public:
    // Plays the lines that pay, with the balance marked just before and just after them.
    void pay(Launch& launch, std::string_view lines) {
        const std::optional<int> before = mark(launch);
        if (!before) return;
        marking->payFrom = static_cast<int>(marking->marks.size());
        marking->marks.push_back(*before);
        if (launch.run(lines))
            if (const std::optional<int> after = mark(launch)) marking->marks.push_back(*after);
    }

private:
    void record(const Device& device, const Action& action, const Mishaps& drawn, const Outcome& outcome,
                std::string_view together = "") {
        std::string result = "killed before it began";
        if (outcome.marks.size() >= 2) {
            const int change = outcome.marks.back() - outcome.marks.front();
            result = fmt::format("{}", fmt::join(outcome.marks, " to "));
            if (action.counted == Counted::ByTheBalance) {
                (device.joined ? ledger_ : guestLedger_) += change;
                if (change != 0) ++reached_[action.name];
                // What the game gave on the way counts as given, what the payment took as spent; coins taken for a
                // booster can still be handed back, and count as neither. A change that fits neither leaves the
                // statistics unknown until the next full sync.
                Statistics& statistics = device.joined ? counted_ : guestCounted_;
                for (size_t window = 0; window + 1 < outcome.marks.size(); ++window) {
                    const int moved = outcome.marks[window + 1] - outcome.marks[window];
                    const bool payment = static_cast<int>(window) == outcome.payFrom;
                    if (moved > 0 && !payment)
                        statistics.given += moved;
                    else if (moved < 0 && payment && action.name != std::string_view(boosterAction))
                        statistics.spent -= moved;
                    else if (moved != 0 && !(payment && action.name == std::string_view(boosterAction)))
                        statisticsUnknown_ = true;
                }
            } else {
                ++reached_[action.name];
            }
        }
        note(fmt::format("{}: {}{}{}: {}", device.name, action.name, together, describe(drawn), result));
    }

    void act(Device& device, const Action& action) {
        const Mishaps drawn = mishaps(!action.online);
        record(device, action, drawn, perform(device, action, drawn));
    }

    // Two devices act at once, offline, and come back online together, so that their merges cross. Each plays on
    // chances of its own.
    void actTogether(Device& first, Device& second) {
        const Action& one = pickAction(true);
        const Action& other = pickAction(true);
        Mishaps drawn[2] = {mishaps(true), mishaps(true)};
        for (Mishaps& each : drawn) each.offline = each.backOnline = true;
        const unsigned seeds[2] = {static_cast<unsigned>(pick(1, 1 << 30)), static_cast<unsigned>(pick(1, 1 << 30))};
        Turns turns;
        std::vector<std::string> records[2];
        auto apart = [&](int which, Device& device, const Action& action) {
            std::mt19937 own(seeds[which]);
            ownChance = &own;
            takingTurns = {&turns, which};
            std::vector<std::string>* const recorded = std::exchange(launchRecord, &records[which]);
            Outcome outcome = perform(device, action, drawn[which]);
            launchRecord = recorded;
            takingTurns = {};
            turns.leave(which);
            ownChance = nullptr;
            return outcome;
        };
        auto firstDone = std::async(std::launch::async, apart, 0, std::ref(first), std::cref(one));
        const Outcome secondOutcome = apart(1, second, other);
        const Outcome firstOutcome = firstDone.get();
        for (const auto& each : records) std::ranges::copy(each, std::back_inserter(record_));
        record(first, one, drawn[0], firstOutcome, fmt::format(" while {} acts", second.name));
        record(second, other, drawn[1], secondOutcome, fmt::format(" while {} acts", first.name));
    }

    void relaunch(Device& device) {
        const Mishaps drawn = mishaps(true);
        {
            Launch launch(device.folder.path(), options(device), drawn.kill);
            if (drawn.refusedThroughout) launch.say("cloud fail 100000");
            if (drawn.offline) launch.say("online off");
            if (!drawn.refusedLater.empty()) launch.say(drawn.refusedLater);
            launch.run("wait 8");
            if (drawn.backOnline) launch.run("online on\nwait 10");
        }
        note(fmt::format("{}: started again{}", device.name, describe(drawn)));
    }

    // The device goes over to another player's account and comes back: the account's balance waits in its row
    // meanwhile, and nothing of the other player's comes with the device on its way back. Killed now and then at
    // a moment of the switch.
    void switchAndBack(Device& device) {
        static constexpr const char* points[] = {"leaving-saving", "leaving-saved", "account-switching",
                                                 "account-stored", nullptr,         nullptr};
        const char* point = points[pick(0, std::size(points) - 1)];
        const std::string script = fmt::format("wait 8\nlogout\nlogin {} {}\nwait 10\nlogout\nlogin {} {}\nwait 10",
                                               otherAccount, otherName, accountName, playerName);
        bool killed = false;
        {
            Launch launch(device.folder.path(), options(device), {.point = point});
            launch.run(script);
            killed = launch.dead();
        }
        // Back under the account, whatever the kill left.
        std::string player;
        for (int tries = 0; tries < 3 && player != rowId_; ++tries) {
            Launch launch(device.folder.path(), options(device));
            launch.run("wait 8");
            if (const std::optional<Json> social = launch.say("social state");
                social && (*social)["me"].value("id", "") != accountName)
                launch.run(fmt::format("logout\nlogin {} {}\nwait 10", accountName, playerName));
            if (const std::optional<Json> state = launch.state()) player = (*state)["player"];
        }
        ++reached_["over to another account and back"];
        note(fmt::format("{}: over to another account and back{}: {}", device.name,
                         point ? fmt::format(", {} at {}", killed ? "killed" : "not killed", point) : "",
                         player == rowId_ ? "plays under the account's row again" : "plays as " + player));
        if (player != rowId_)
            ADD_FAILURE() << fmt::format("seed {}: {} never came back to the account", seed_, device.name);
    }

    // The store offers a new version, whose update the remote settings reward with coins: the player presses the
    // update on the map's prompt, and the game pays them as the new version first starts. That start is made with
    // the cloud refusing everything, so that nothing but the update's coins comes between the balance on the disk
    // and the one shown.
    void update(Device& device) {
        updated_ = true;
        operatorSays(
            cloud_.path(),
            fmt::format(R"(cloud put pf_constants_data {{"ConstantName": "Google_Update_Version", "Value": "{}"}})"
                        "\n",
                        updatedVersion));
        std::ofstream(device.folder.path() / "remote-settings.json")
            << fmt::format(R"({{"gameupdate_coin": "{}-{}"}})", updatedVersion, pick(10, 60));
        Outcome pressed;
        {
            Launch launch(device.folder.path(), options(device));
            launch.run("wait 8\nclose");
            if (const std::optional<int> balance = mark(launch)) pressed.marks.push_back(*balance);
            launch.run("tap btn-play\nwait 6");
            for (int popup = 0; popup < 10; ++popup) {
                const std::optional<Json> state = launch.state();
                if (!state || (*state)["popups"].empty()) break;
                if ((*state)["popups"].back() == "p_UpdateAvailable") {
                    launch.run("tap btn-update\nwait 2");
                    break;
                }
                launch.run("close\nwait 1");
            }
            if (const std::optional<int> balance = mark(launch)) pressed.marks.push_back(*balance);
        }
        static const Action press{"the update's prompt", 0, Counted::ByTheBalance, false, false, {}};
        record(device, press, Mishaps{}, pressed);

        device.version = updatedVersion;
        Outcome paid;
        if (const std::optional<int> balance = balanceOnTheDisk(device)) paid.marks.push_back(*balance);
        {
            Launch launch(device.folder.path(), options(device));
            launch.run("cloud fail 100000\nwait 8");
            if (const std::optional<int> balance = mark(launch)) paid.marks.push_back(*balance);
        }
        static const Action start{"an update's coins", 0, Counted::ByTheBalance, false, false, {}};
        record(device, start, Mishaps{}, paid);
    }

    // The operators place coins in the row; some device takes them at its next load.
    void grant() {
        const int coins = pick(1, 60);
        const Json placed = operatorSays(cloud_.path(), fmt::format("cloud grant {} {}\n", coins, rowId_));
        if (placed.value("ok", false)) {
            ledger_ += coins;
            counted_.bought += coins;
        }
        note(fmt::format("the operators grant {}: {}", coins, placed.value("ok", false) ? "placed" : "refused"));
    }

    // The guest signs in to the account; a game killed at the check's steps checks again at its next launch, until the
    // device plays under the account's row. Ahead of the account, it brings its whole balance; behind it, its
    // purchases, which the books count, less what it spent beyond what it was given.
    void join() {
        Device& guest = devices_[2];
        // The coins that come with no more adverts are given in play, not bought: a guest behind the account leaves
        // those it holds behind.
        {
            Launch launch(guest.folder.path(), options(guest));
            launch.run("wait 3");
            if (const std::optional<Json> books = launch.say("store list"))
                for (const Json& entry : (*books)["transactions"])
                    if (entry.value("product", "") == noMoreAdverts && entry.value("confirmed", false))
                        guest.noMoreAdvertsBeforeJoining = true;
        }
        static constexpr const char* points[] = {"account-asked", "account-found", "account-merged", nullptr, nullptr};
        const char* point = points[pick(0, std::size(points) - 1)];
        // Now and then the guest buys just before it signs in, on a cloud that answers late, so that the coin save
        // of the purchase is answered after the merge.
        const std::string before =
            pick(0, 1) == 0 ? "cloud delay 3\npopup ShopScreen\nwait 1\ntap Row-1/btn-buy\nwait 1\ntap btn-store-buy\n"
                              "wait 1\n"
                            : "";
        bool killed = false;
        if (point) {
            Launch launch(guest.folder.path(), options(guest), {.point = point});
            launch.run(fmt::format("wait 3\n{}login {} {}\nwait 10", before, accountName, playerName));
            killed = launch.dead();
        } else {
            Launch launch(guest.folder.path(), options(guest));
            launch.run(fmt::format("wait 3\n{}login {} {}\nwait 10", before, accountName, playerName));
        }
        std::string player;
        for (int tries = 0; tries < 3 && player != rowId_; ++tries) {
            Launch launch(guest.folder.path(), options(guest));
            launch.run("wait 8");
            if (const std::optional<Json> social = launch.say("social state"); social && !(*social)["loggedIn"])
                launch.run(fmt::format("login {} {}\nwait 10", accountName, playerName));
            if (const std::optional<Json> state = launch.state()) player = (*state)["player"];
        }
        guest.joined = player == rowId_;
        if (guest.joined && guestAhead_) {
            ledger_ += guestLedger_;
            counted_.given += guestCounted_.given;
            counted_.spent += guestCounted_.spent;
        } else if (guest.joined) {
            // Behind, what the guest spent beyond what it was given is taken from what it bought.
            const int rest = guestLedger_ + (guest.noMoreAdvertsBeforeJoining ? coinsOf(noMoreAdverts) : 0);
            ledger_ += std::min(rest, 0);
            counted_.spent -= std::min(rest, 0);
        }
        note(fmt::format("C joins the account {} it{}{}: {}", guestAhead_ ? "ahead of" : "behind",
                         before.empty() ? "" : ", just after a purchase on a late cloud",
                         point ? fmt::format(", {} at {}", killed ? "killed" : "not killed", point) : "",
                         guest.joined ? "plays under its row" : "still plays as " + player));
        if (!guest.joined) ADD_FAILURE() << fmt::format("seed {}: the guest never joined", seed_);
    }

    // The wall clock at the course's beginning.
    static constexpr std::int64_t courseBegins = 1773144000;
    const unsigned seed_;
    std::mt19937 chance_;
    const Lag lag_;
    TemporaryFolder cloud_, oneMove_;
    std::array<Device, 3> devices_;
    std::string rowId_;
    // A lean course buys nothing, so that two devices spend the same few coins while apart.
    bool guestAhead_ = false, beforeBoot_ = false, lean_ = false, updated_ = false;
    // What the account's devices were given, spent and bought (grants) by the ledger, and the guest before it joins.
    struct Statistics {
        int given = 0, spent = 0, bought = 0;
    };
    Statistics counted_, guestCounted_;
    std::optional<Statistics> rowAtFirst_, countedAtFirst_;
    bool statisticsUnknown_ = false;
    int ledger_ = 0, guestLedger_ = 0, step_ = 0, joinAt_ = 0, checks_ = 0, lowest_ = 1 << 30;
    std::map<std::string, Json> books_;
    std::vector<std::string> course_;
    // What every launch answered and how it ended, in order.
    std::vector<std::string> record_;
    std::map<std::string, int> reached_;
};

// The popups that the map shows as it comes, each taken as a player would take it: a balloon of the daily reward (its
// prize doubled by a video now and then), a claim, an ok, a close.
void takeTheMapsPopups(Course& course, Launch& launch) {
    for (int popup = 0; popup < 10; ++popup) {
        const std::optional<Json> state = launch.state();
        if (!state || (*state)["popups"].empty()) return;
        const std::string top = (*state)["popups"].back();
        if (top == "DailyRewards") {
            launch.run(fmt::format("tap Box-{}\nwait 3", course.pick(1, 9)));
            if (course.pick(0, 1) == 0) launch.run("tap btn-double-rewards\nwait 2\nsettle\nwait 2\nclose");
            launch.run("tap btn-close\nwait 2");
            continue;
        }
        const std::optional<Json> ui = launch.say("ui");
        if (!ui) return;
        std::string chosen;
        for (const char* button : {"btn-claim", "btnClaim", "btn-ok", "btn-close"})
            for (const Json& each : (*ui)["buttons"])
                if (chosen.empty() && each.value("path", "").ends_with(std::string("/") + button)) chosen = button;
        launch.run(chosen.empty() ? "close" : fmt::format("tap {}\nwait 2", chosen));
    }
}

const std::vector<Action>& actions() {
    static const std::vector<Action> table{
        {"a win", 14, Counted::ByTheBalance, false, false,
         [](Course& course, Device&, Launch& launch) {
             launch.run("tutorials off\nlevel reached\nautoplay\nwait 3\nclose\ntap btn-next\nwait 5");
             takeTheMapsPopups(course, launch);
         }},
        {"a purchase in the shop", 10, Counted::ByTheBooks, true, false,
         [](Course& course, Device&, Launch& launch) {
             launch.run(
                 fmt::format("popup ShopScreen\nwait 1\ntap Row-{}/btn-buy\nwait 1\ntap btn-store-buy\nwait 3\n"
                             "tap btn-ok\nwait 1\nclose",
                             course.pick(1, 3)));
         }},
        {"a purchase paid offline", 5, Counted::ByTheBooks, false, false,
         [](Course& course, Device&, Launch& launch) {
             launch.run(
                 fmt::format("online off\nstore pending com.wendlow.puffmere.coin{}\nwait 3", course.pick(4, 6)));
         }},
        {"no more adverts", 2, Counted::ByTheBooks, false, false,
         [](Course&, Device& device, Launch& launch) {
             if (std::exchange(device.boughtNoMoreAdverts, true)) return;
             launch.run("store pending com.wendlow.puffmere.removeads\nwait 3");
         }},
        {"the map's popups a day later", 6, Counted::ByTheBalance, false, false,
         [](Course& course, Device&, Launch& launch) {
             launch.run("clock 90000\nclose\ntap btn-play\nwait 6");
             takeTheMapsPopups(course, launch);
         }},
        {"the review's reward", 2, Counted::ByTheBalance, true, false,
         [](Course&, Device& device, Launch& launch) {
             if (std::exchange(device.reviewed, true)) return;
             launch.run("tutorials off\nlevel 11\nsettle\ntap btnClaim\nwait 2\nclose\nepisode normal");
         }},
        {"a level tournament's prize", 3, Counted::ByTheBalance, false, false,
         [](Course& course, Device& device, Launch& launch) {
             // The cloud's own tournament of five levels, its levels made easy; once on each device.
             const std::optional<Json> held = launch.say("tournament state");
             if (!held || (*held)["state"] != "running" || (*held)["slot"] != "1_1" || device.inTournament) return;
             device.inTournament = true;
             for (int level = (*held)["progress"]; level <= 5; ++level)
                 launch.run(
                     fmt::format("tournament track\nwait 1\nclose\nlevel {} {}\nsettle\nautoplay\nsettle\nwait 2",
                                 level, course.tournamentLevel(level).string()));
             launch.run("close\nepisode normal");
         }},
        {"the calendar's prize", 3, Counted::ByTheBalance, false, false,
         [](Course&, Device&, Launch& launch) {
             launch.run("episode normal\nwait 1\nclose\nscene calendar-prize\nwait 2\ntap btn-claim\nwait 2\nclose");
         }},
        {"a video in the shop", 3, Counted::ByTheBalance, true, false,
         [](Course&, Device&, Launch& launch) {
             launch.run("popup ShopScreen\nwait 1\ntap btn-video\nwait 2\nsettle\nwait 2\nclose");
         }},
        {"a reward box", 6, Counted::ByTheBalance, false, false,
         [](Course& course, Device&, Launch& launch) {
             launch.run(fmt::format("grant Coin_{}\nwait 1", course.pick(1, 40)));
         }},
        {"lives", 8, Counted::ByTheBalance, false, true,
         [](Course& course, Device&, Launch& launch) {
             launch.run("episode normal\nwait 1\nclose\nlives 0\ntap EnergyRoot\nwait 1");
             course.pay(launch, "tap btn-reloadlife\nwait 1");
             launch.run("close\nlives 5");
         }},
        {boosterAction, 6, Counted::ByTheBalance, false, true,
         [](Course& course, Device& device, Launch& launch) {
             launch.run(fmt::format("episode normal\nwait 1\nclose\npowers 8 0\ntap Level-{}\nwait 2", device.level));
             course.pay(launch, "tap Power_8\nwait 1");
             launch.run("close\nepisode normal");
         }},
        {"a power in a level", 6, Counted::ByTheBalance, false, true,
         [](Course& course, Device&, Launch& launch) {
             launch.run("tutorials off\nlevel reached\nsettle\nscene power-shop\nwait 0.5");
             course.pay(launch, "tap Power-1/Btn-Buy\nwait 0.5");
             launch.run("close\nepisode normal");
         }},
        {"the party shop", 4, Counted::ByTheBalance, false, true,
         [](Course& course, Device&, Launch& launch) {
             launch.run("tutorials off\nlevel reached\nsettle\ntap Dragon\nwait 1");
             course.pay(launch, "tap btn-coinbuy\nwait 1");
             launch.run("close\nepisode normal");
         }},
        {"a rescue", 6, Counted::ByTheBalance, false, true,
         [](Course& course, Device& device, Launch& launch) {
             launch.run(fmt::format("tutorials off\nlevel {} {}\nsettle\nautoplay 1\nsettle", device.level,
                                    course.oneMoveLevel().string()));
             course.pay(launch, "tap btn-rescue\nwait 1");
             launch.run("close\nepisode normal");
         }},
    };
    return table;
}

const Action& Course::pickAction(bool offline) {
    const auto allowed = [&](const Action& action) {
        return (!offline || !action.online) && (!lean_ || action.counted != Counted::ByTheBooks);
    };
    const auto weight = [&](const Action& action) {
        return lean_ && action.spends ? 4 * action.weight : action.weight;
    };
    int total = 0;
    for (const Action& action : actions())
        if (allowed(action)) total += weight(action);
    int roll = pick(0, total - 1);
    for (const Action& action : actions())
        if (allowed(action) && (roll -= weight(action)) < 0) return action;
    return actions().front();
}

class ThreeDevicesOfOneAccount : public testing::TestWithParam<unsigned> {};

// The course of `steps` steps with its full syncs, until one fails.
void play(Course& course, int steps) {
    course.plan(steps);
    ASSERT_NO_FATAL_FAILURE(course.begin());
    for (int step = 1, nextCheck = course.pick(4, 9); step <= steps; ++step) {
        course.step(step);
        if (step >= nextCheck || step == steps) {
            course.check();
            if (testing::Test::HasFailure()) return;
            nextCheck = step + course.pick(4, 9);
        }
    }
}

TEST_P(ThreeDevicesOfOneAccount, ShowTheLedgerAndTheRowHoldsItAfterEachFullSync) {
    const char* wanted = std::getenv("PUFFMERE_LEDGER_STEPS");
    const int steps = wanted ? std::stoi(wanted) : 60;
    // PUFFMERE_LEDGER_SEEDS=N runs the courses of seeds N, N + 1 ... in place of 1 to 6.
    const char* from = std::getenv("PUFFMERE_LEDGER_SEEDS");
    Course course(from ? static_cast<unsigned>(std::stoul(from)) + GetParam() - 1 : GetParam());
    play(course, steps);
    for (const auto& [action, count] : course.reached()) RecordProperty(action, count);
    RecordProperty("full syncs", course.checks());
    for (const auto& [what, value] : course.shape()) RecordProperty(what, value);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ThreeDevicesOfOneAccount, testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

// A seed is one course however slow the game's threads are, as they are on a busy machine: every launch answers the
// same and ends at the same moment, killed at the same frame or point, and two devices that act at once meet the
// cloud in the same order. The course below has kills at frames and at points, devices acting at once, and the
// guest's join.
TEST(ThreeDevicesOfOneAccount, PlayOneCourseOfASeedOnAQuietMachineAndOnABusyOne) {
    constexpr unsigned seed = 4;
    constexpr int steps = 30;
    const auto recorded = [&](Lag lag) {
        Course course(seed, lag);
        play(course, steps);
        return course.record();
    };
    const std::vector<std::string> quiet = recorded({}), busy = recorded({.frames = 0.05, .threads = 2});
    ASSERT_FALSE(testing::Test::HasFailure());
    const auto differs = std::ranges::mismatch(quiet, busy);
    const size_t from = static_cast<size_t>(differs.in1 - quiet.begin());
    EXPECT_TRUE(differs.in1 == quiet.end() && differs.in2 == busy.end())
        << fmt::format("the courses part after {} lines of the record:\n{}\n  quick threads:\n{}\n  slow threads:\n{}",
                       from, from > 0 ? quiet[from - 1] : "", from < quiet.size() ? quiet[from] : "the end",
                       from < busy.size() ? busy[from] : "the end");
    RecordProperty("lines of the record", static_cast<int>(quiet.size()));
}

}  // namespace
}  // namespace puffmere

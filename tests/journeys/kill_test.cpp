#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <thread>

#include "engine/core/paths.h"
#include "support/drive.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

// Lets the driver play a script that is far too long, kills it, and gives the last `state` that it had answered.
Json lastStateBeforeAKill(const fs::path& data, const std::string& script, std::chrono::milliseconds lifetime) {
    const TemporaryFolder scratch;
    const fs::path input = scratch.path() / "script", output = scratch.path() / "answers";
    const fs::path program = contentFolder() / "../../bin/puffmere-drive";
    std::ofstream(input) << script;

    const pid_t child = fork();
    if (child == 0) {
        dup2(open(input.c_str(), O_RDONLY), STDIN_FILENO);
        dup2(creat(output.c_str(), 0600), STDOUT_FILENO);
        execl(program.c_str(), program.c_str(), "--data-dir", data.c_str(), "--now", "1773144000", nullptr);
        _exit(1);
    }
    std::this_thread::sleep_for(lifetime);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "it ended by itself, with status " << status;

    Json state = Json::object();
    std::ifstream answers(output);
    for (std::string line; std::getline(answers, line);)
        if (Json answer = Json::parse(line, nullptr, false); answer.contains("unlocked")) state = std::move(answer);
    return state;
}

// What a round does again and again until it is killed, and the figure that it only ever raises: the restarted game
// must show at least what the last answer showed.
struct Round {
    const char* name;
    std::string (*turn)(int reached, int turn, int seed);
    int (*shown)(const Json& state);
};

int unlocked(const Json& state) { return state["unlocked"]; }
int coins(const Json& state) { return state["coins"]; }
int swaps(const Json& state) { return state["powers"]["2"]; }

const Round rounds[] = {
    {"play",
     [](int reached, int turn, int seed) {
         return fmt::format("seed {}\nlevel {}\nautoplay\nstate\n", seed, reached + turn / 3);
     },
     unlocked},
    {"saving",  // nothing but writing: a balance and the whole progress file, a little more each time
     [](int reached, int turn, int) {
         return fmt::format("coins {}\nprogress {}\nstate\n", 1000 + turn, std::min(reached + turn / 50, 4335));
     },
     coins},
    {"buying coins",
     [](int, int, int) {
         return std::string(
             "popup ShopScreen\nwait 1\ntap Row-1/btn-buy\nwait 1\ntap btn-store-buy\nwait 3\ntap btn-ok\nwait "
             "1\nstate\n");
     },
     coins},
    {"buying powers",
     [](int, int, int) {
         return std::string("scene power-shop\nwait 0.5\ntap Power-1/Btn-Buy\nwait 0.5\nstate\nclose\n");
     },
     swaps},
    {"monkey", [](int, int, int seed) { return fmt::format("monkey 30 {}\nstate\n", seed); }, unlocked},
};

// PUFFMERE_KILLS=500 makes a long run of it.
TEST(Kills, AtRandomMomentsOfPlaySavingAndBuyingLoseNothingThatWasShownAndDamageNoFile) {
    const char* wanted = std::getenv("PUFFMERE_KILLS");
    const int kills = wanted ? std::stoi(wanted) : 10;
    const TemporaryFolder data;
    int reached = 32;
    driveProgram(data.path(), fmt::format("progress {}\n", reached));

    std::map<std::string, int> answered;  // kills after which there was something to compare, by kind of round
    int midSave = 0;                      // kills that left a file half written
    for (int kill = 0; kill < kills; ++kill) {
        const Round& round = rounds[kill % std::size(rounds)];
        SCOPED_TRACE(round.name);
        // Buying powers needs coins; a balance that is set before the first answer is only a start.
        std::string script = round.shown == swaps ? "coins 100000\nwait 5\n" : "wait 5\n";
        for (int turn = 0; turn < 3000; ++turn) script += round.turn(reached, turn, kill * 3000 + turn);
        const Json shown = lastStateBeforeAKill(data.path(), script, std::chrono::milliseconds(rng().range(20, 1000)));

        for (const auto& file : fs::directory_iterator(data.path())) {
            const std::string name = file.path().filename();
            if (name.ends_with(".new") || name == "unfinished-save") {
                ++midSave;
                break;
            }
        }
        const Json restarted = driveProgram(data.path(), "wait 3\nstate\n", "--now 1773144000").at(1);
        if (shown.contains("unlocked")) {
            ++answered[round.name];
            ASSERT_GE(unlocked(restarted), unlocked(shown)) << round.name << ", kill " << kill;
            ASSERT_GE(round.shown(restarted), round.shown(shown)) << round.name << ", kill " << kill;
        }
        reached = restarted["unlocked"];
        for (const auto& file : fs::recursive_directory_iterator(data.path()))
            ASSERT_EQ(file.path().string().find(".damaged"), std::string::npos) << file.path() << ", kill " << kill;
    }
    for (const auto& [name, count] : answered) RecordProperty(name, count);
    RecordProperty("mid-save", midSave);
    // Over a long run some kills must land inside a write, or the run has not shown what it is for.
    if (kills >= 100) EXPECT_GT(midSave, 0);
    RecordProperty("reached", reached);
}

}  // namespace
}  // namespace puffmere

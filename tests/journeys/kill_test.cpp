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

// PUFFMERE_KILLS=500 makes a long run of it.
TEST(Kills, AtRandomMomentsLoseNoResultThatWasShownAndDamageNoFile) {
    const char* wanted = std::getenv("PUFFMERE_KILLS");
    const int kills = wanted ? std::stoi(wanted) : 10;
    const TemporaryFolder data;
    int reached = 32;
    driveProgram(data.path(), fmt::format("progress {}\n", reached));

    for (int round = 0; round < kills; ++round) {
        std::string script = "wait 3\n";
        for (int turn = 0; turn < 500; ++turn) {
            if (round % 3 == 2)
                script += fmt::format("monkey 30 {}\nstate\n", round * 500 + turn);  // which also shops
            else
                script += fmt::format("seed {}\nlevel {}\nautoplay\nstate\n", round + turn, reached + turn / 3);
        }
        const Json shown = lastStateBeforeAKill(data.path(), script, std::chrono::milliseconds(rng().range(20, 600)));

        const Json restarted = driveProgram(data.path(), "wait 3\nstate\n", "--now 1773144000").at(1);
        ASSERT_GE(restarted["unlocked"], shown.value("unlocked", reached)) << "round " << round;
        reached = restarted["unlocked"];
        for (const auto& file : fs::recursive_directory_iterator(data.path()))
            ASSERT_EQ(file.path().string().find(".damaged"), std::string::npos) << file.path() << ", round " << round;
    }
    RecordProperty("reached", reached);
}

}  // namespace
}  // namespace puffmere

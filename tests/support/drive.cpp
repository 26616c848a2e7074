/*
 * Runs driver scripts, either inside the test's process or in a separate puffmere-drive process,
 * and hands back what came of them. driveProgram and killedAt pass the script through a scratch
 * file and work on a data folder, so state reaches the program by way of the disk. The cloud
 * helpers are layers on driveProgram: profileRow asks cloudRows, which asks operatorSays. The
 * functions at the end only put script text together.
 */
#include "support/drive.h"

#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"

namespace puffmere {

Json drive(std::string_view script) {
    Json answer;
    std::istringstream lines{std::string(script)};
    // std::ws drops indentation and blank lines, and at the end of the script it leaves getline
    // nothing to read, which ends the loop. A script without commands gives a null answer.
    for (std::string line; std::getline(lines >> std::ws, line);) {
        answer = driver::run(line);
        if (!answer["ok"]) driver::fail("{}: {}", line, answer["error"].get<std::string>());
    }
    return answer;
}

Json rows(std::string_view table, std::string_view filter) {
    return drive(fmt::format("cloud rows {} {}", table, filter))["rows"];
}

std::string shownTexts(const Json& ui) {
    std::string texts;
    for (const Json& text : ui["texts"]) texts += text["text"].get<std::string>() + "\n";
    return texts;
}

std::vector<Json> driveProgram(const std::filesystem::path& data, std::string_view script, std::string_view options,
                               int expectedStatus) {
    // The program reads the folder as this process has saved it.
    engine::finishWrites();
    const TemporaryFolder scratch;
    const auto input = scratch.path() / "script";
    const auto output = scratch.path() / "answers";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the shell opens it.
    std::ofstream(input) << script;
    const std::string command =
        fmt::format("'{}' --data-dir '{}' {} < '{}' > '{}'", (programFolder() / "puffmere-drive").string(),
                    data.string(), options, input.string(), output.string());
    const int status = std::system(command.c_str());

    std::vector<Json> answers;
    std::ifstream lines(output);
    for (std::string line; std::getline(lines, line);) answers.push_back(Json::parse(line));
    // The exit status means something only after a normal exit, so WIFEXITED is asked first. A
    // wrong status fails the test but still returns the answers.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == expectedStatus) << Json(answers).dump();
    return answers;
}

bool killedAt(const std::filesystem::path& data, std::string_view script, std::string_view options, const char* point) {
    const TemporaryFolder scratch;
    const auto input = scratch.path() / "script";
    std::ofstream(input) << script;
    // The child inherits the variable from this process. It is removed after the run, so that
    // programs started later do not get it.
    setenv("PUFFMERE_KILL_AT", point, 1);
    // With exec the program takes the shell's place, so a kill can show directly as a signal in
    // the status. Otherwise it shows as exit status 128 + 9 = 137.
    const int status =
        std::system(fmt::format("exec '{}' --data-dir '{}' {} < '{}' > /dev/null 2>&1",
                                (programFolder() / "puffmere-drive").string(), data.string(), options, input.string())
                        .c_str());
    unsetenv("PUFFMERE_KILL_AT");
    // The shell that runs it may pass the signal on as its own exit status.
    return (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
           (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
}

// The script needs at least one command that answers, because the last answer is taken without a
// check. The device's folder is new for each call and goes away with it.
Json operatorSays(const std::filesystem::path& cloud, std::string_view script) {
    const TemporaryFolder operatorDevice;
    return driveProgram(operatorDevice.path(), script, "--cloud-dir " + cloud.string()).back();
}

Json cloudRows(const std::filesystem::path& cloud, std::string_view table, std::string_view filter) {
    return operatorSays(cloud, fmt::format("cloud rows {}{}{}\n", table, filter.empty() ? "" : " ", filter))["rows"];
}

Json profileRow(const std::filesystem::path& cloud) {
    const Json rows = cloudRows(cloud, "pf_userprofile");
    EXPECT_EQ(rows.size(), 1u) << rows.dump();
    // The EXPECT does not stop the test, so an empty result gives an empty object instead of
    // indexing a row that is not there.
    return rows.empty() ? Json::object() : rows[0];
}

std::string buysCoins(int row) {
    return fmt::format(
        "popup ShopScreen\nwait 1\ntap Row-{}/btn-buy\nwait 1\ntap btn-store-buy\nwait 3\ntap btn-ok\nwait 1\nclose\n",
        row);
}

std::string refillsLives(int level, int refills) {
    std::string script;
    for (int refill = 0; refill < refills; ++refill)
        script += fmt::format("episode normal\nlives 0\ntap Level-{}\nwait 1\ntap btn-reloadlife\nwait 1\n", level);
    // One close serves all the refills, and 0 refills leave just that line.
    return script + "close\n";
}

std::string buysCoinsThenRefills(int level, int refills) {
    // The first two commands and the nine of buysCoins make 11, so the first state is the 12th
    // answer. Each refill adds six more, then come the close and the last state: 26 answers for
    // two refills.
    return fmt::format("progress {}\nwait 5\n{}state\n{}state\n", level, buysCoins(2), refillsLives(level, refills));
}

}  // namespace puffmere

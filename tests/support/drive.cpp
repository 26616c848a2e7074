#include "support/drive.h"

#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "engine/core/paths.h"

namespace puffmere {

Json drive(std::string_view script) {
    Json answer;
    std::istringstream lines{std::string(script)};
    for (std::string line; std::getline(lines >> std::ws, line);) {
        answer = driver::run(line);
        if (!answer["ok"]) driver::fail("{}: {}", line, answer["error"].get<std::string>());
    }
    return answer;
}

std::vector<Json> driveProgram(const std::filesystem::path& data, std::string_view script, std::string_view options,
                               int expectedStatus) {
    const TemporaryFolder scratch;
    const auto input = scratch.path() / "script";
    const auto output = scratch.path() / "answers";
    std::ofstream(input) << script;
    const std::string command =
        fmt::format("'{}' --data-dir '{}' {} < '{}' > '{}'", (programFolder() / "puffmere-drive").string(),
                    data.string(), options, input.string(), output.string());
    const int status = std::system(command.c_str());

    std::vector<Json> answers;
    std::ifstream lines(output);
    for (std::string line; std::getline(lines, line);) answers.push_back(Json::parse(line));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == expectedStatus) << Json(answers).dump();
    return answers;
}

}  // namespace puffmere

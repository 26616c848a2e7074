#include "bot/attempts.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <system_error>

#include "drive/commands.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"

namespace puffmere::bot {

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Verdict, fault, won, moves, left, score, stars, seconds, openingScore, playedScore)

namespace {

using driver::Json;

// 2026-03-10 12:00 UTC. Events and offers go by the date, and must not change a recorded game.
constexpr double fixedDate = 1773144000;
// Of the processor's time, for a loop that never lets a frame end.
constexpr rlim_t longestGame = 120;
constexpr std::string_view verdictFile = "verdict.json";

void run(const std::string& command) {
    const Json answer = driver::run(command);
    if (!answer["ok"]) driver::fail("{}", answer["error"].get<std::string>());
}

Verdict playOrThrow(const Attempt& attempt) {
    Time::setWall(fixedDate);
    seedGameAndBot(attempt.seed);
    // The combo power's tutorial would come up in any level, and hand out that power.
    run("pref HelpPowerComboNormal int 1");
    run("pref HelpPowerComboBoss int 1");
    run(fmt::format("progress {}", attempt.level));
    driver::enterLevel(attempt.level, attempt.document);

    const Game game = play(attempt.orders);
    const driver::BoardReport board = driver::boardReport();
    return {"",
            game.standing == driver::Standing::Won,
            game.moves,
            game.left,
            board.score,
            board.stars,
            game.seconds,
            game.openingScore,
            game.playedScore};
}

[[noreturn]] void playAsChild(const Attempt& attempt, const std::filesystem::path& folder) {
    const rlimit limit{longestGame, longestGame};
    setrlimit(RLIMIT_CPU, &limit);
    setDataFolder(folder);
    setFileSyncing(false);
    const std::string verdict = Json(play(attempt)).dump(-1, ' ', false, Json::error_handler_t::replace);
    // The parent's objects are not this process's to destroy.
    _exit(replaceFile(folder / verdictFile, verdict) ? EXIT_SUCCESS : EXIT_FAILURE);
}

struct Child {
    std::size_t index = 0;
    TemporaryFolder folder;

    Verdict verdict(int status) const {
        if (WIFSIGNALED(status)) return {fmt::format("the game died: {}", strsignal(WTERMSIG(status)))};
        const std::optional<std::string> text = readFile(folder.path() / verdictFile);
        return text ? Json::parse(*text).get<Verdict>() : Verdict{"the game ended without a verdict"};
    }
};

}  // namespace

Verdict play(const Attempt& attempt) {
    Verdict verdict;
    try {
        verdict = playOrThrow(attempt);
    } catch (const std::exception& exception) {
        verdict.fault = exception.what();
    }
    // An error ends the routine that it is in, so a hang is mostly only its consequence.
    if (errorCount() > 0) verdict.fault = lastError();
    return verdict;
}

void playAll(std::size_t count, const std::function<Attempt(std::size_t)>& attemptAt, unsigned processes,
             const std::function<void(std::size_t, const Verdict&)>& report) {
    std::map<pid_t, std::unique_ptr<Child>> children;
    for (std::size_t next = 0; next < count || !children.empty();) {
        if (next < count && children.size() < std::max(processes, 1u)) {
            const Attempt attempt = attemptAt(next);
            auto child = std::make_unique<Child>(next++);
            std::fflush(nullptr);
            const pid_t id = fork();
            if (id < 0) throw std::system_error(errno, std::generic_category(), "cannot start a game");
            if (id == 0) playAsChild(attempt, child->folder.path());
            children.emplace(id, std::move(child));
            continue;
        }
        int status = 0;
        const pid_t id = wait(&status);
        if (id < 0 && errno != EINTR) throw std::system_error(errno, std::generic_category(), "cannot wait for a game");
        if (const auto ended = children.extract(id)) report(ended.mapped()->index, ended.mapped()->verdict(status));
    }
}

}  // namespace puffmere::bot

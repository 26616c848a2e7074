#include "bot/attempts.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <system_error>

#include "core/preference_keys.h"
#include "drive/commands.h"
#include "engine/audio/audio.h"
#include "engine/core/paths.h"
#include "engine/storage/cipher.h"
#include "engine/storage/safe_file.h"
#include "platform/local_device.h"
#include "save/game_data_manager.h"

namespace puffmere::bot {

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Verdict, fault, won, moves, left, score, stars, seconds, startedAtRest, playedScore,
                                   trace)

namespace {

using driver::Json;

// 2026-03-10 12:00 UTC. Events and offers go by the date, and must not change a recorded game.
constexpr double fixedDate = 1773144000;
// Of the processor's time, for a loop that never lets a frame end.
constexpr rlim_t longestGame = 120;
constexpr std::string_view verdictFile = "verdict.json";

// As the driver's `progress`, without the results of all earlier levels, which take longer to save than a game to play.
void reach(int level) {
    prefs::GDPRComply.set(1);
    // A level is proved by itself: offline, no event that the cloud runs puts its boxes on the board.
    DevicePort::local().reachable = false;
    // The combo power's tutorial would come up in any level, and hand out that power.
    for (const char* lesson : {"HelpPowerComboNormal", "HelpPowerComboBoss"}) preferences().set(lesson, 1);
    driver::bootOnce();
    gameData().levels.CreateNode(level, 1, false);
    gameData().levels.GetLevelDetails();
    gameData().game.Update_Power_Status();
}

// What every game would otherwise do for itself, and none of it a player's.
bool prepareForForking() {
    checkTemplates();
    for (const auto& file : std::filesystem::directory_iterator(contentFolder() / "sound"))
        audio::exists(file.path().stem().string());
    cipher::aes256EcbEncrypt(std::string(cipher::aes256KeySize, ' '), "");
    return true;
}

Verdict playOrThrow(const Attempt& attempt) {
    Time::setWall(fixedDate);
    reach(attempt.level);
    seedGameAndBot(attempt.seed);
    driver::enterLevel(attempt.level, attempt.document);

    Game game = play(attempt.orders);
    const driver::BoardReport board = driver::boardReport();
    return {"",
            game.standing == driver::Standing::Won,
            game.moves,
            game.left,
            board.score,
            board.stars,
            game.seconds,
            game.startedAtRest,
            game.playedScore,
            std::move(game.trace)};
}

[[noreturn]] void playAsChild(Attempt attempt, const std::filesystem::path& folder) {
    const rlimit limit{longestGame, longestGame};
    setrlimit(RLIMIT_CPU, &limit);
    setDataFolder(folder);
    setFileSyncing(false);
    std::vector<Verdict> verdicts;
    do {
        verdicts.push_back(play(attempt));
        ++attempt.seed;
    } while (std::ssize(verdicts) < attempt.games && verdicts.back().fault.empty());
    const std::string verdict = Json(verdicts).dump(-1, ' ', false, Json::error_handler_t::replace);
    // The parent's objects are not this process's to destroy.
    const bool handed = replaceFile(folder / verdictFile, verdict);
    finishWrites();
    _exit(handed && !waitsToBeSaved(folder / verdictFile) ? EXIT_SUCCESS : EXIT_FAILURE);
}

// The games' folders in memory, where the system has room for them, while the games are played: the process's own
// temporary folder, which a test after them makes its folders in, is as it was once they are over.
class FoldersInMemory {
public:
    FoldersInMemory() {
        constexpr const char* memoryFolder = "/dev/shm";
        if (std::getenv("TMPDIR") || access(memoryFolder, W_OK) != 0) return;
        setenv("TMPDIR", memoryFolder, 1);
        chosen_ = true;
    }
    ~FoldersInMemory() {
        if (chosen_) unsetenv("TMPDIR");
    }
    FoldersInMemory(const FoldersInMemory&) = delete;
    FoldersInMemory& operator=(const FoldersInMemory&) = delete;

private:
    bool chosen_ = false;
};

struct Child {
    std::size_t index = 0;
    TemporaryFolder folder;

    std::vector<Verdict> verdicts(int status) const {
        if (WIFSIGNALED(status)) return {{fmt::format("the game died: {}", strsignal(WTERMSIG(status)))}};
        const std::optional<std::string> text = readFile(folder.path() / verdictFile);
        if (!text) return {{"the game ended without a verdict"}};
        return Json::parse(*text).get<std::vector<Verdict>>();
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
    [[maybe_unused]] static const bool prepared = prepareForForking();
    const FoldersInMemory inMemory;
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
        const auto ended = children.extract(id);
        if (!ended) continue;
        for (const Verdict& verdict : ended.mapped()->verdicts(status)) report(ended.mapped()->index, verdict);
    }
}

}  // namespace puffmere::bot

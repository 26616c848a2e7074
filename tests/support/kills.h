// The driver killed in the middle of a script, as a power cut or a crash would stop the game.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/paths.h"
#include "engine/core/ref.h"
#include "support/drive.h"

namespace puffmere {

// Where a launch dies: once its `frame`th frame has ended, at the game's kill point `point`, or just after its
// `answers`th answer, whichever comes first; where none came while it played its script, just after the script's last
// answer. Each is a moment of the run itself, which is the same on a quiet machine and on a busy one, so that a course
// replays from its seed alone. `lifetime` kills it after that much time of the wall clock instead, which lands
// anywhere, also inside a write, and elsewhere on a busy machine: for long runs outside the checks alone.
struct Kill {
    std::int64_t frame = 0;
    const char* point = nullptr;
    int answers = 0;
    std::optional<std::chrono::milliseconds> lifetime;

    bool any() const { return frame > 0 || point || answers > 0 || lifetime; }
};

// One launch of the driver on a data folder, steered a line at a time. Each answer comes once what the command
// saved is on the disk, so an answer that came is one that a kill keeps.
class DriveLaunch {
public:
    DriveLaunch(const std::filesystem::path& data, const std::vector<std::string>& options, const Kill& kill = {});
    DriveLaunch(const DriveLaunch&) = delete;
    DriveLaunch& operator=(const DriveLaunch&) = delete;
    ~DriveLaunch() { end(); }

    // The answer to one command; nothing once the game is dead.
    std::optional<Json> say(const std::string& line);
    // Each line of a script in turn, until one is not answered; whether all were.
    bool run(std::string_view script);
    bool dead() const { return dead_; }

    // A launch with a kill is killed now where it has not died yet (or when its lifetime is up); one without quits
    // as a closed window does. Gives its status, as waitpid tells it.
    int end();
    // It died before its end, at its frame or point, or by its lifetime.
    bool diedOnItsOwn() const { return diedOnItsOwn_; }

private:
    std::optional<Json> die();
    void killWhenDue();

    Kill kill_;
    pid_t child_ = -1;
    int input_ = -1;
    FILE* output_ = nullptr;
    bool dead_ = false, diedOnItsOwn_ = false;
    int answered_ = 0;
    std::optional<int> status_;
    std::thread watchdog_;
};

struct Killed {
    // The last answer with the player's progress in it; empty when none came.
    Json lastState = Json::object();
    // It died at its frame or its point (or its lifetime was up) before its script was played.
    bool atItsPoint = false;
    // Every answer that it gave, in order.
    std::vector<Json> answers;
};

// Lets the driver play a script on `data`, its clock set to one moment, until `kill` kills it. Fails the test when it
// ended otherwise.
Killed killDuring(const std::filesystem::path& data, const std::string& script, const Kill& kill,
                  const std::vector<std::string>& options = {});

// The same: the last `state` that it had answered.
inline Json lastStateBeforeAKill(const std::filesystem::path& data, const std::string& script, const Kill& kill,
                                 const std::vector<std::string>& options = {}) {
    return killDuring(data, script, kill, options).lastState;
}

// Every state in which a kill could leave the data folder: a copy of it at each change of the disk, from when this is
// made until it is stopped.
class DiskCopies {
public:
    DiskCopies();
    DiskCopies(const DiskCopies&) = delete;
    DiskCopies& operator=(const DiskCopies&) = delete;
    // A copy of the folder as it stands now.
    void keep();
    void stop();
    const std::vector<std::filesystem::path>& folders() const { return folders_; }

private:
    engine::TemporaryFolder copies_;
    std::vector<std::filesystem::path> folders_;
    engine::Tracked watcher_;
};

}  // namespace puffmere

// The driver killed in the middle of a script, as a power cut or a crash would stop the game.
#pragma once

#include <chrono>
#include <vector>

#include "engine/core/paths.h"
#include "engine/core/ref.h"
#include "support/drive.h"

namespace puffmere {

struct Killed {
    // The last answer with the player's progress in it; empty when none came.
    Json lastState = Json::object();
    // It killed itself at the point that PUFFMERE_KILL_AT names before its time was up.
    bool atItsPoint = false;
    // Every answer that it gave, in order.
    std::vector<Json> answers;
};

// Lets the driver play a script on `data`, and kills it after `lifetime`, unless it kills itself first at `point` (one
// of the game's kill points); at the end of the script it waits for more. The time that it spends waiting for a core on
// a busy machine is not counted, so that a kill lands at much the same place in the script however loaded the machine
// is. Fails the test when it ended otherwise.
Killed killDuring(const std::filesystem::path& data, const std::string& script, std::chrono::milliseconds lifetime,
                  const std::vector<std::string>& options = {}, const char* point = nullptr);

// The same at a random moment: the last `state` that it had answered.
inline Json lastStateBeforeAKill(const std::filesystem::path& data, const std::string& script,
                                 std::chrono::milliseconds lifetime, const std::vector<std::string>& options = {}) {
    return killDuring(data, script, lifetime, options).lastState;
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

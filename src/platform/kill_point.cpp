#include "platform/kill_point.h"

#include <csignal>
#include <cstdlib>

#include "engine/core/time.h"
#include "engine/scene/application.h"
#include "engine/storage/safe_file.h"
#include "platform/embedded_cloud.h"
#include "platform/local_social_service.h"

namespace puffmere {
namespace {

// What the step before the kill handed to threads of the program lands first, so that the disk and the cloud hold
// exactly what it left there, not what a thread happened to reach.
[[noreturn]] void killNow() {
    engine::finishWrites();
    LocalSocialService::finishWrites();
    EmbeddedCloud::finishCommits();
    std::raise(SIGKILL);
    std::abort();
}

}  // namespace

void killPoint(std::string_view name) {
    static const char* const wanted = std::getenv("PUFFMERE_KILL_AT");
    if (wanted && name == wanted) killNow();
}

void killAfterFrame(std::int64_t frame) {
    engine::Application::waitBeforeUnpacedFrames([frame] {
        if (engine::Time::frame() >= frame) killNow();
    });
}

}  // namespace puffmere

#include "platform/kill_point.h"

#include <csignal>
#include <cstdlib>

#include "engine/storage/safe_file.h"

namespace puffmere {

void killPoint(std::string_view name) {
    static const char* const wanted = std::getenv("PUFFMERE_KILL_AT");
    if (!wanted || name != wanted) return;
    // The point comes after its step, whose saves the writer lands within moments of their handing.
    engine::finishWrites();
    std::raise(SIGKILL);
}

}  // namespace puffmere

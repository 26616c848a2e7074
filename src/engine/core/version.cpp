/*
 * Keeps one version string for the process, made from PUFFMERE_VERSION at first use and again
 * after a start-over of Reach::Process.
 */
#include "engine/core/version.h"

#include "engine/core/run_state.h"

namespace engine {
namespace {

std::string& runningVersion() {
    static PerRun<std::string> version([] { return std::string(PUFFMERE_VERSION); }, Reach::Process);
    return *version;
}

}  // namespace

// The view looks into the kept string, so it holds only until the version changes.
std::string_view appVersion() { return runningVersion(); }

void setAppVersion(std::string version) { runningVersion() = std::move(version); }

}  // namespace engine

#include "engine/core/version.h"

namespace engine {
namespace {

std::string& runningVersion() {
    static std::string version = PUFFMERE_VERSION;
    return version;
}

}  // namespace

std::string_view appVersion() { return runningVersion(); }

void setAppVersion(std::string version) { runningVersion() = std::move(version); }

}  // namespace engine

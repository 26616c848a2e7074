#include "engine/core/run_state.h"

#include <vector>

namespace engine {
namespace {

struct StartOver {
    std::function<void()> hook;
    Reach reach;
};

std::vector<StartOver>& startOvers() {
    static std::vector<StartOver> hooks;
    return hooks;
}

std::vector<StartOver>& beginnings() {
    static std::vector<StartOver> hooks;
    return hooks;
}

}  // namespace

void atNewRun(std::function<void()> startOver, Reach reach) { startOvers().push_back({std::move(startOver), reach}); }

void atRunStart(std::function<void()> begin, Reach reach) {
    begin();
    beginnings().push_back({std::move(begin), reach});
}

void startNewRun(Reach reach) {
    // By index and backwards, since a value that is dropped here may be made again by a later hook, and a value made
    // for the first time registers another.
    auto& hooks = startOvers();
    for (size_t index = hooks.size(); index-- > 0;) {
        if (hooks[index].reach > reach) continue;
        const auto hook = hooks[index].hook;
        hook();
    }
    for (size_t index = 0; index < beginnings().size(); ++index)
        if (beginnings()[index].reach <= reach) {
            const auto begin = beginnings()[index].hook;
            begin();
        }
}

}  // namespace engine

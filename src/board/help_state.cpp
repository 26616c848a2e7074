/*
 * Creates the switches' holder on first use, and hands callers a shared, writable reference.
 */
#include "board/help_state.h"

#include "engine/core/run_state.h"

namespace puffmere {

TutorialSwitches& tutorialSwitches() {
    static engine::PerRun<TutorialSwitches> switches;
    return *switches;
}

}  // namespace puffmere

// Inside the engine: the state of started routines, and the passes that resume them.
#pragma once

#include <string>
#include <vector>

#include "engine/routine/routine.h"

namespace engine {

class Component;

struct RoutineState {
    enum class Wait { Time, EndOfFrame, Condition, Routine, Inlined };

    Ref<Component> owner;
    std::string name;
    std::vector<Coroutine> stack;  // the routine, then the ones inlined in it

    Wait wait = Wait::Time;
    std::int64_t waitingSince = 0;
    double due = 0;
    Clock clock = Clock::Game;
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> awaited;

    bool executing = false;
    bool ended = false;
    bool failed = false;
    std::int64_t endedIn = 0;
};

class Routines {
public:
    static std::shared_ptr<RoutineState> start(Component& owner, Routine routine, std::string_view name);
    static void stop(RoutineState& state);
    static void push(RoutineState& state, Routine routine);

    static void resumeDue();
    static void resumeAtEndOfFrame();
    static void stopAll();

private:
    static void resume(RoutineState& state);
    static bool isDue(RoutineState& state);
    static void fail(RoutineState& state);
};

}  // namespace engine

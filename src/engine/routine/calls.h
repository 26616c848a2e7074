// Inside the engine: the delayed and repeating calls of components and objects.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/time.h"

namespace engine {

class Object;

struct DelayedCall {
    Life owner;
    const Object* object = nullptr;  // named if the call fails; it outlives the owner
    std::function<void()> call;
    std::string name;
    Clock clock = Clock::Game;
    std::optional<float> interval;
};

// Never runs within the frame that scheduled it.
void scheduleCall(DelayedCall call, float delay);
void cancelScheduledCalls(const Life& owner, std::optional<std::string_view> name);
bool hasScheduledCall(const Life& owner, std::string_view name);

void runDueCalls();
void dropAllCalls();

}  // namespace engine

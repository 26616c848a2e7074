// What a frame costs for what exists, and for what is active in it.
#include <benchmark/benchmark.h>

#include "engine/engine.h"

namespace engine {
namespace {

struct Sleeper : Component {
    // A wait of a billion seconds, about 31 years, so a routine once started stays suspended for
    // the whole run.
    Routine sleep() { co_await seconds(1e9f); }
};

void runFrames(benchmark::State& state, Object& stage) {
    // One frame before the timed loop, so that what new objects cost in their first frame stays
    // out of the figure.
    Application::step();
    for ([[maybe_unused]] auto _ : state) Application::step();
    stage.destroy();
    Application::step();
}

void FrameWithIdleObjects(benchmark::State& state) {
    Object& stage = Object::create("Stage");
    // The routine is not started here, so these objects only exist; with 0 of them the figure is
    // the bare stage's frame.
    for (int i = 0; i < state.range(0); ++i) Object::create("Idle", stage).add<Sleeper>();
    runFrames(state, stage);
}
BENCHMARK(FrameWithIdleObjects)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

void FrameWith500TweensAnd100Routines(benchmark::State& state) {
    Object& stage = Object::create("Stage");
    for (int i = 0; i < 500; ++i) moveTo(Object::create("Mover", stage), Vec2(1, 2), 3).pingPong();
    for (int i = 0; i < 100; ++i) {
        auto& sleeper = Object::create("Sleeper", stage).add<Sleeper>();
        sleeper.start(sleeper.sleep());
    }
    runFrames(state, stage);
}
BENCHMARK(FrameWith500TweensAnd100Routines)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

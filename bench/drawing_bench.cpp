// What it costs to turn a scene into triangles, and how many draw calls those need.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/render/frame.h"
#include "engine/render/sprite.h"

namespace engine {
namespace {

void PaintAThousandSpritesOfOneAtlas(benchmark::State& state) {
    Object& stage = Object::create("Stage");
    for (int i = 0; i < 1000; ++i) {
        Object& balloon = Object::create("Balloon", stage);
        balloon.position = {decorRng().range(-3.f, 3.f), decorRng().range(-4.f, 4.f), decorRng().range(0.f, 1.f)};
        balloon.add<Sprite>(fmt::format("balloon-{}", 1 + i % 7));
    }
    for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(&paintFrame());
    state.counters["draw calls"] = static_cast<double>(paintFrame().batches.size());
    stage.destroy();
    Application::step();
}
BENCHMARK(PaintAThousandSpritesOfOneAtlas)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

// The map at a player's end of it, for the benchmarks that open and scroll it.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/paths.h"
#include "engine/render/canvas.h"
#include "engine/render/frame.h"
#include "engine/ui/scroll_view.h"
#include "map/scroll/content_loader.h"
#include "map/scroll/episode_scroll_manager.h"
#include "save/game_data_manager.h"

namespace puffmere {

// A canvas, for a player who has reached that level with every level before it won.
class MapStage {
public:
    explicit MapStage(int reached) {
        static const TemporaryFolder folder;
        setDataFolder(folder.path());
        LevelProgress& levels = gameData().levels;
        levels.Delete_All_Level_Data();
        for (int level = 1; level < reached; ++level) levels.Insert_Level_Data(level, 123'450, 3);
        levels.CreateNode(reached);
        levels.GetLevelDetails();
        canvas_->add<Canvas>();
    }
    ~MapStage() {
        canvas_->destroy();
        Application::step();
    }
    MapStage(const MapStage&) = delete;
    MapStage& operator=(const MapStage&) = delete;

    EpisodeScrollManager& openMap() const {
        return LoadEpisodeContent(episodeContentName(LevelTrack::Normal), *canvas_);
    }
    Object& canvas() const { return *canvas_; }

private:
    Ref<Object> canvas_ = Object::create("Stage");
};

// A frame, drawn, each time round: a quick scroll to and fro over the nine landscapes at the player's end of the map.
// `afterEach` looks at every frame.
template <class Look>
void scrollToAndFro(benchmark::State& state, ScrollView& view, Look afterEach) {
    constexpr int framesPerSweep = 300;
    constexpr float sweep = 9 * 1280;
    const float from = std::min(view.offset(), view.range() - sweep);
    int frame = 0;
    for ([[maybe_unused]] auto _ : state) {
        const int along = std::abs(frame++ % (2 * framesPerSweep) - framesPerSweep);
        view.setOffset(from + sweep * static_cast<float>(along) / framesPerSweep);
        Application::step();
        benchmark::DoNotOptimize(&paintFrame());
        afterEach();
    }
}

}  // namespace puffmere

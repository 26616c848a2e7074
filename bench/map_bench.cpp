// The map holds only the episodes in view, so a veteran's must cost what a newcomer's does.
#include <benchmark/benchmark.h>

#include "core/constants.h"
#include "engine/core/paths.h"
#include "engine/render/canvas.h"
#include "engine/render/frame.h"
#include "engine/ui/scroll_view.h"
#include "map/scroll/content_loader.h"
#include "map/scroll/episode_scroll_manager.h"
#include "save/game_data_manager.h"

namespace puffmere {
namespace {

// A canvas, for a player who has reached that level.
class Stage {
public:
    explicit Stage(int64_t reached) {
        static const TemporaryFolder folder;
        setDataFolder(folder.path());
        LevelProgress& levels = gameData().levels;
        levels.Delete_All_Level_Data();
        for (int level = 1; level < reached; ++level) levels.Insert_Level_Data(level, 123'450, 3);
        levels.CreateNode(static_cast<int>(reached));
        levels.GetLevelDetails();
        canvas_->add<Canvas>();
    }
    ~Stage() {
        canvas_->destroy();
        Application::step();
    }

    EpisodeScrollManager& openMap() const {
        return LoadEpisodeContent(episodeContentName(LevelTrack::Normal), *canvas_);
    }

private:
    Ref<Object> canvas_ = Object::create("Stage");
};

void OpenTheMapAtLevel(benchmark::State& state) {
    const Stage stage(state.range(0));
    for ([[maybe_unused]] auto _ : state) {
        stage.openMap().object().destroy();
        Application::step();
    }
}
BENCHMARK(OpenTheMapAtLevel)->Arg(1)->Arg(Constants::InGameLevels)->Unit(benchmark::kMicrosecond);

// A frame, drawn, of a quick scroll to and fro over the nine landscapes at the player's end of the map.
void ScrollTheMapAtLevel(benchmark::State& state) {
    constexpr int framesPerSweep = 300;
    constexpr float sweep = 9 * 1280;
    const Stage stage(state.range(0));
    ScrollView& view = stage.openMap().episodeScroll();
    const float from = std::min(view.offset(), view.range() - sweep);
    int frame = 0, mostObjects = 0;
    for ([[maybe_unused]] auto _ : state) {
        const int along = std::abs(frame++ % (2 * framesPerSweep) - framesPerSweep);
        view.setOffset(from + sweep * static_cast<float>(along) / framesPerSweep);
        Application::step();
        benchmark::DoNotOptimize(&paintFrame());
        mostObjects = std::max(mostObjects, Object::count());
    }
    state.counters["most objects"] = mostObjects;
    state.counters["draw calls"] = static_cast<double>(paintFrame().batches.size());
}
BENCHMARK(ScrollTheMapAtLevel)->Arg(1)->Arg(Constants::InGameLevels)->Iterations(1200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace puffmere

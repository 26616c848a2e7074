// Friends cost little: the map with 500 of them scrolls as the map without any, and a level's leaderboard of 500
// friends opens within a frame.
#include <benchmark/benchmark.h>

#include "core/constants.h"
#include "core/profile.h"
#include "engine/core/paths.h"
#include "engine/render/canvas.h"
#include "engine/render/frame.h"
#include "engine/ui/scroll_view.h"
#include "map/friends_on_map.h"
#include "map/scroll/content_loader.h"
#include "map/scroll/episode_scroll_manager.h"
#include "map_stage.h"
#include "platform/local_social_service.h"
#include "save/game_data_manager.h"
#include "social/facebook_helper.h"

namespace puffmere {
namespace {

constexpr int friendCount = 500;

// A player at the end of the map, with `count` friends spread over its last nine landscapes.
class FriendsStage {
public:
    explicit FriendsStage(int count) : stage_(Constants::InGameLevels) {
        rows_.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            rows_.push_back({std::to_string(100000 + i),
                             "Friend " + std::to_string(i),
                             {},
                             {},
                             false,
                             Constants::InGameLevels - (i * 7) % (9 * 15)});
    }
    EpisodeScrollManager& openMap() const {
        EpisodeScrollManager& map = stage_.openMap();
        std::vector<const ServerFriendsData*> standing;
        for (const ServerFriendsData& row : rows_) standing.push_back(&row);
        map.object().add<FacebookEpisodeFriendsData>().showFriends(standing);
        return map;
    }

    Object& canvas() const { return stage_.canvas(); }

private:
    // The map shows these, so it goes first.
    std::vector<ServerFriendsData> rows_;
    MapStage stage_;
};

// A frame, drawn, of a quick scroll to and fro over the nine landscapes at the end of the map, where the friends are.
void ScrollTheMapWithFriends(benchmark::State& state) {
    const FriendsStage stage(static_cast<int>(state.range(0)));
    EpisodeScrollManager& map = stage.openMap();
    int mostFrames = 0;
    scrollToAndFro(state, map.episodeScroll(), [&] {
        mostFrames = std::max(mostFrames, map.object().get<FacebookEpisodeFriendsData>().framesShown());
    });
    state.counters["most friend frames"] = mostFrames;
}
BENCHMARK(ScrollTheMapWithFriends)->Arg(0)->Arg(friendCount)->Iterations(1200)->Unit(benchmark::kMicrosecond);

// Signs in on this machine's own service as the game does, and gives the player 500 friends with scores on level 10.
void signInWithFriends() {
    FacebookHelper& social = FacebookHelper::Instance();
    if (social.isUserLoggedIn()) return;
    SocialClientPort::local().answerNextSignIn(SocialAccount{"1001", "Ann"});
    social.initFacebook();
    for (int frame = 0; frame < 120 && !social.isInitialized(); ++frame) Application::step();
    social.Login();
    for (int frame = 0; frame < 240 && !(social.isUserLoggedIn() && social.MeId == "1001"); ++frame)
        Application::step();
    social.lstServerFriendData.add({"1001", "Ann"});
    social.lstPlayingFriendLevelData.raise("1001", 10, 40'000);
    for (int i = 0; i < friendCount; ++i) {
        const std::string id = std::to_string(100000 + i);
        social.lstServerFriendData.add({id, "Friend " + std::to_string(i)});
        social.lstPlayingFriendLevelData.raise(id, 10, 1000 + (i * 7919) % 90'000);
    }
}

// From the panel's showing to its rows.
void OpenALeaderboardOfFriends(benchmark::State& state) {
    const FriendsStage stage(0);
    signInWithFriends();
    session().LevelNo = 10;
    for ([[maybe_unused]] auto _ : state) {
        Object& panel = instantiate("Social/Leaderboard", stage.canvas());
        panel.setActive(true);
        Object& rows = panel.child("Data_container/scroll_container/FriendList-Panel");
        for (int frame = 0; frame < 10 && rows.childCount() == 0; ++frame) Application::step();
        state.counters["rows"] = rows.childCount();
        state.PauseTiming();
        panel.destroy();
        Application::step();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenALeaderboardOfFriends)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace puffmere

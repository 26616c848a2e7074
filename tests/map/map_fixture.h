// The game on its map, with bare popups in place of those that other folders own.
#pragma once

#include "core/constants.h"
#include "core/game_editor.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/screen_stack.h"
#include "events/daily/daily_reward_manager.h"
#include "map/episode_screen_manager.h"
#include "map/level_entry.h"
#include "map/scroll/episode_scroll_manager.h"
#include "map/scroll/level_button.h"
#include "map/scroll/player_frame.h"
#include "save/game_data_manager.h"
#include "screens/boost/loading_boost.h"
#include "screens/episode_level_data.h"
#include "support/drive.h"
#include "support/game.h"
#include "support/test.h"

namespace puffmere {

class MapTest : public testing::Test {
protected:
    static constexpr const char* booster = "Loading_indicator_boost";

    void SetUp() override { playersBuild(); }
    // A player's map in either build, again after a test starts a new run: a creator build's map would reopen the
    // level being edited and ignore the level buttons.
    static void playersBuild() { GameEditor::withCreator = false; }

    static void definePopups(std::initializer_list<std::string_view> paths) {
        for (const std::string_view path : paths) defineTemplate(path, "<Object/>");
    }

    // A returning player at that level, with nothing due; the booster screen is a bare stand-in.
    static void openMap(int level) {
        definePopups({LoadingBoost::templatePath});
        openMapWithBoosterScreen(level);
    }

    // The same, with the real booster screen, whose play button enters the level.
    static void openMapWithBoosterScreen(int level) {
        playersBuild();
        prefs::FirstLevelOnLaunch.set(2);
        IntPref("GameLaunchedFirstTime").set(1);
        bootGame();
        drive(fmt::format("progress {}", level));
        endShippedEvents();
        dailyReward().DailyRewardCollected();
        tapButton("btn-play");
    }

    // Puts the map away as a level does, lets the test stage what the level would have left, and shows it again.
    static void comeBack(const Callback& meanwhile) {
        screens().DespawnUIScreen(map().object());
        meanwhile();
        screens().SpawnUIScreen(screenNames::map);
    }

    // Comes back from a win on the campaign, with the next level to unlock and its booster screen due.
    static void comeBackFromWin(int level, int stars) {
        comeBack([=] {
            win(LevelTrack::Normal, level, stars);
            session().levelName = level + 1;
            EpisodeData._unlockLevel = EpisodeData._callBoostScreen = true;
        });
    }

    static void win(LevelTrack track, int level, int stars) {
        LevelRecords& records = gameData().track(track);
        LevelData& record = *records.CreateNode(level);
        record.LevelScore = 1000;
        record.LevelStar = stars;
        records.CreateNode(level + 1);
        records.GetLevelDetails();
    }

    static EpisodeScreenManager& map() { return *EpisodeScreenManager::instance; }
    static EpisodeScrollManager& scrollMap() { return *map().scrollMap(); }
    static LevelLook lookOf(int level) { return scrollMap().button(level)->look(); }
    static bool frameIsOn(int level) {
        return glm::distance(scrollMap().frame().object().position, scrollMap().button(level)->object().position) <
               0.1f;
    }
    static bool popupComes(std::string_view name) {
        return runUntil([&] { return windows().PeekWindowName() == name; });
    }
};

}  // namespace puffmere

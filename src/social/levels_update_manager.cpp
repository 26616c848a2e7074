/*
 * Rebuilds the device's level progress from the player's entries in the friends' scores, and
 * drives the indicators around that work. CompareServerLevels takes the entries and the account
 * flags from FacebookHelper, writes the progress, refreshes the game data and the map, and then
 * ends both indicators through the one instance. The last unlocked level is read before the
 * rewrite and again after it, to tell whether it moved. The delayed steps are named calls on the
 * controller.
 */
#include "social/levels_update_manager.h"

#include <algorithm>

#include "core/back_routing.h"
#include "core/game_controller.h"
#include "core/level_track.h"
#include "core/profile.h"
#include "core/screen_roles.h"
#include "core/screen_stack.h"
#include "core/touch_gate.h"
#include "engine/render/camera.h"
#include "save/game_data_manager.h"
#include "social/facebook_helper.h"

namespace puffmere {
namespace {

const engine::IntPref isCloudVisible{"isCloudVisible"};
const engine::IntPref FBAccountChange{"FBAccountChange"};
const engine::IntPref LastUnlockedEpisod{"LastUnlockedEpisod"};

constexpr float thresholdLimit = 10;
constexpr float checkmarkShown = 1;
constexpr float cornerInset = 0.6f;
constexpr float indicatorDepth = -9.8f;

}  // namespace

FB_LevelsUpdateManager& FB_LevelsUpdateManager::Instance() {
    static engine::PerRun<FB_LevelsUpdateManager> instance;
    return *instance;
}

FB_LevelsUpdateManager::FB_LevelsUpdateManager() {
    OrientationDetector::OnOrientationChanged.subscribe(
        this, [this](Orientation turned) { HandleOnOrientationChanged(turned); });
}

void FB_LevelsUpdateManager::Check_UserIdDifferent(bool different) {
    FacebookHelper::Instance().accountChange.isUserIdDiffernet = different;
}

void FB_LevelsUpdateManager::EnableWifiLoadingIndicator() {
    if (WifiLoadingBar) return;
}

void FB_LevelsUpdateManager::StopLoadingIndicator() {
    if (LoadingBar) LoadingBar->destroy();
    LoadingBar = nullptr;
}

void FB_LevelsUpdateManager::WifiLoadingCompleted() {
    if (!WifiLoadingBar) return;
    WifiLoadingBar->child("img-loading").hide();
    WifiLoadingBar->child("img-checkmark").show();
    // The tick stays for one real second. The callback tests `life` before it reaches for the
    // instance, so it does nothing once that no longer holds.
    controller().afterReal(
        checkmarkShown,
        [life = life()] {
            if (life) Instance().DisableWifiLoadingIndicator();
        },
        "DisableWifiLoadingIndicator");
}

void FB_LevelsUpdateManager::DisableWifiLoadingIndicator() {
    if (WifiLoadingBar) WifiLoadingBar->destroy();
    WifiLoadingBar = nullptr;
}

void FB_LevelsUpdateManager::StartThresholdTimer() {
    // Cancelling first makes a second start begin the ten seconds anew: started at 0 and again at
    // 6, the call comes at 16 and not at 10.
    controller().cancelCalls("StartThresholdTimer");
    controller().afterReal(
        thresholdLimit,
        [life = life()] {
            if (!life) return;
            touchGate().EnableTouch();
            Instance().StopLoadingIndicator();
        },
        "StartThresholdTimer");
}

void FB_LevelsUpdateManager::OnFbInviteFriends() { touchGate().DisableTouchForDelay(0.6f); }

void FB_LevelsUpdateManager::ResetScreens() {
    if (screens().PeekScreenName() != screenNames::title) return;
    // Screens and windows are counted together: one screen under two windows makes 3, so two
    // closes that remove one entry each end the loop.
    while (screens().names().size() + windows().names().size() > 1) {
        const size_t before = screens().names().size() + windows().names().size();
        OnCloseButtonPressed();
        // A screen that will not close leaves the rest where it is, rather than looping.
        if (screens().names().size() + windows().names().size() >= before) break;
    }
    while (windows().PopWindow()) {
    }
    // This takes the title screen off as well, which is why it is pushed again below.
    while (!screens().PopScreeen().empty()) {
    }
    screens().PushScreen(screenNames::title);
}

void FB_LevelsUpdateManager::HandleOnOrientationChanged(Orientation /*orientation*/) {
    if (!WifiLoadingBar) return;
    // The corner comes from what the indicator's own camera sees, not from the orientation passed
    // in. With a right edge at 5 and a bottom edge at -8 the indicator lands at (4.4, -7.4).
    const Rect visible = viewThrough(Camera::of(*WifiLoadingBar)).visibleRect();
    WifiLoadingBar->setWorldPosition(Vec3(visible.max.x - cornerInset, visible.min.y + cornerInset, indicatorDepth));
}

bool FB_LevelsUpdateManager::isUserChange() { return FacebookHelper::Instance().accountChange.isUserChange; }
bool FB_LevelsUpdateManager::isUserIdDiffernet() { return FacebookHelper::Instance().accountChange.isUserIdDiffernet; }

void FB_LevelsUpdateManager::CompareServerLevels() {
    FacebookHelper& social = FacebookHelper::Instance();
    if (prefs::isUserLoggedin.get() != 1) return;
    const int startLevel = profile().LastUnlockedLevel;
    isCloudVisible.set(0);
    int LastLevel = 1;

    std::vector<PlayingFriendsLevelData> mine;
    for (const PlayingFriendsLevelData& entry : social.lstPlayingFriendLevelData)
        if (entry.id == social.MeId) mine.push_back(entry);
    // The loop below walks the levels upwards and compares each with the one it expects next, so
    // it needs them in ascending order.
    std::ranges::stable_sort(mine, {}, &PlayingFriendsLevelData::level);

    GameDataManager& data = GameDataManager::Instance();
    LevelProgress& levels = data.levels;
    // Read once, so that the wipe and the choice between insert and update below cannot disagree:
    // wiped progress is inserted anew, kept progress is updated.
    const bool replace = isUserChange();
    if (replace) levels.Delete_All_Level_Data();
    for (const PlayingFriendsLevelData& entry : mine) {
        // A level skipped between two known ones gets a score of its own, so that the path stays open: made up, it
        // stays on the device and goes to no score store.
        if (entry.level != LastLevel) levels.substituteResult(LastLevel, data.stars.Reset_Server_Score(LastLevel), 1);
        // LastLevel is the level after the entry just handled: entries for 1, 2 and 3 leave it at
        // 4.
        LastLevel = entry.level + 1;
        if (replace)
            levels.Insert_Level_Data(entry.level, entry.score, 1);
        else
            levels.Update_Level_Data(entry.level, entry.score, 1);
    }
    // An entry for the last level of the game would otherwise put LastLevel one past it.
    LastLevel = std::min(LastLevel, levelWorld().TOTAL_LEVELS);
    if (FBAccountChange.get() == 1) FBAccountChange.set(2);

    const auto below = std::ranges::find_if(social.lstPlayingFriendLevelData, [&](const PlayingFriendsLevelData& e) {
        return e.id == social.MeId && e.level + 1 == LastLevel;
    });
    // A player without entries comes here with LastLevel 1 and no entry below it, so level 1 is
    // inserted with a score of 0.
    if (below == social.lstPlayingFriendLevelData.end() || below == social.lstPlayingFriendLevelData.begin() ||
        below->score > 0) {
        if (ServerFriendsData* me = social.friendRow(social.MeId)) me->LastUnlockLevel = LastLevel;
        levels.Insert_Level_Data(LastLevel, 0, 1);
    }
    levels.FBLevelUpdateSucessfully();
    data.Init_GameData();
    data.game.Update_Power_Status();
    MapScreen::CallAfterFbSync = true;
    if (const Ref<MapScreen> map = controller().map; map && map->live()) map->runStateManager();
    // Rounds up to episodes of 15 levels: level 15 gives 29 / 15 = 1, level 16 gives 30 / 15 = 2.
    LastUnlockedEpisod.set((profile().LastUnlockedLevel + 14) / 15);
    Instance().StopLoadingIndicator();
    Instance().WifiLoadingCompleted();
    if (!isUserIdDiffernet()) {
        // Becomes 1 only when the restore left the last unlocked level where it was. For another
        // account the 0 set at the start stays.
        isCloudVisible.set(profile().LastUnlockedLevel == startLevel ? 1 : 0);
        social.FacebookDialogCalled();
    }
}

}  // namespace puffmere

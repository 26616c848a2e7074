// The ways between the screens, with bare stand-ins for the map and the level.
#include "core/back_routing.h"
#include "core/constants.h"
#include "core/lives.h"
#include "core/profile.h"
#include "core/screen_roles.h"
#include "core/screen_stack.h"
#include "layout/orientation_detector.h"
#include "support/game.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

// Creation publishes this object as the controller's level and sets the flags of a level under
// way, with no tutorial showing. Pausing closes touch for a second and hands over to
// PauseGamePlay; the remaining overrides answer "no" or do nothing.
class BareLevel : public LevelScreen {
    void onCreate() override {
        controller().level = this;
        controller().isGamePlay = true;
        controller().isHelpOnScreen = false;
    }
    bool isEnding() const override { return false; }
    bool isPartyOn() const override { return false; }
    void CallPauseGame(Ref<Object>, bool) override {
        touchGate().DisableTouchForDelay(1);
        PauseGamePlay();
    }
    void skipLevelCompleteProcess() override {}
    void ResetTrophyLevelSatus(int) override {}
    void GamePlayBannerPlacementUpdate(bool) override {}
    bool isBossLevel() const override { return false; }
    bool isTeachingComboPower() const override { return false; }
    void UpdatePowerCount() override {}
    void StartHint() override {}
};
REGISTER_COMPONENT(BareLevel);

// The panel and the episode number are static, so a test can set or read them without holding the
// map object. The StartsOver callback puts both back to closed and zero.
class BareMap : public MapScreen {
public:
    static inline bool panelOpen = false;
    static inline int episode = 0;
    static inline const StartsOver startsOver{[] {
                                                  panelOpen = false;
                                                  episode = 0;
                                              },
                                              Reach::Process};

private:
    void onCreate() override { controller().map = this; }
    bool isEventLevel() const override { return false; }
    bool isSlidePanelOpen() const override { return panelOpen; }
    void closeSlidePanel() override { panelOpen = false; }
    void setCallBoostScreen(bool) override {}
    void setCurrentEpisode(int number) override { episode = number; }
    void runStateManager() override {}
    void OnClaimButtonPressed() override {}
    void addThreeMoves() override {}
};
REGISTER_COMPONENT(BareMap);

class Navigation : public testing::Test {
protected:
    void SetUp() override {
        // The templates are defined before the game boots, so the screens opened later are built
        // from these bare ones. The result screen is an empty object, as the tests need only its
        // name.
        defineTemplate("Prefabs/Screens/GamePlay", "<Object><BareLevel/></Object>");
        defineTemplate("Prefabs/Screens/EpisodeScreen", "<Object><BareMap/></Object>");
        defineTemplate("Prefabs/Screens/LevelComplete", "<Object/>");
        bootGame();
    }

    // Lists the active screens in the fixed order written here, not in the order of the stack. The
    // stack can hold more: after the first play it names three screens, while only GamePlay is
    // active.
    static std::vector<std::string> shown() {
        std::vector<std::string> names;
        for (const char* name : {"MainScreen", "EpisodeScreen", "GamePlay", "LevelComplete"})
            if (Object::findActive(name)) names.emplace_back(name);
        return names;
    }
    // Time, the pause flag, the orientation lock and the windows must all agree, so a resume that
    // restores only some of them does not count as running.
    static bool levelRuns() {
        return Time::scale == 1 && !controller().isGamePaused && !orientation().isHardLocked() && windows().empty();
    }
};

// The first play puts the map under the level, so that leaving has somewhere to go. The life count
// of 4 after it must still be 4 after the second play, since opening the map alone takes no life.
TEST_F(Navigation, TheFirstPlayLeadsIntoLevelOneAndLaterOnesToTheMap) {
    tapButton("btn-play");
    EXPECT_THAT(screens().names(), ElementsAre("MainScreen", "EpisodeScreen", "GamePlay"));
    EXPECT_THAT(shown(), ElementsAre("GamePlay"));
    EXPECT_EQ(lives().Energy(), 4);

    leaveLevel();
    pressBack();
    EXPECT_THAT(shown(), ElementsAre("MainScreen"));
    tapButton("btn-play");
    EXPECT_THAT(screens().names(), ElementsAre("MainScreen", "EpisodeScreen"));
    EXPECT_THAT(shown(), ElementsAre("EpisodeScreen"));
    EXPECT_EQ(lives().Energy(), 4);
}

// The second press closes the question that the first one opened. With the detector's flag off,
// the key neither asks nor leaves the main screen.
TEST_F(Navigation, BackOnTheMainScreenAsksToQuitOnlyWhileTheDetectorAllowsLandscape) {
    pressBack();
    EXPECT_THAT(windows().names(), ElementsAre("p_QuitGame"));
    pressBack();
    EXPECT_TRUE(windows().empty());

    OrientationDetector::DoAllowLandscapeOrientation = false;
    pressBack();
    EXPECT_TRUE(windows().empty());
    EXPECT_THAT(shown(), ElementsAre("MainScreen"));
}

// The count must stay at 0 here and not fall below it.
TEST_F(Navigation, AFirstPlayWithoutALifeStillLeadsIntoLevelOne) {
    drive("lives 0");
    tapButton("btn-play");
    EXPECT_THAT(shown(), ElementsAre("GamePlay"));
    EXPECT_EQ(lives().Energy(), 0);
}

TEST_F(Navigation, BackOnTheMapClosesItsPanelThenLeavesTheSpecialEpisodeThenTheMap) {
    drive("progress 5");
    tapButton("btn-play");
    // With progress made, play stops at the map. Each of the three presses then undoes one thing,
    // from the innermost outwards.
    BareMap::panelOpen = true;
    pressBack();
    EXPECT_FALSE(BareMap::panelOpen);
    session().isSpecialEpisodeOpen = true;
    pressBack();
    EXPECT_FALSE(session().isSpecialEpisodeOpen);
    EXPECT_THAT(shown(), ElementsAre("EpisodeScreen"));
    pressBack();
    EXPECT_THAT(screens().names(), ElementsAre("MainScreen"));
}

TEST_F(Navigation, AResultScreenLeadsToItsLevelsEpisode) {
    tapButton("btn-play");
    session().LevelNo = 16;
    // Creating the level set this flag, so the test clears it by hand and swaps the screens as the
    // end of a level would. The key must then leave neither GamePlay nor LevelComplete on the
    // stack, and must hand episode 2 to the map for level 16.
    controller().isGamePlay = false;
    screens().DespawnUIScreen(Object::findActive("GamePlay"));
    screens().SpawnUIScreen("LevelComplete");
    screens().PushScreen("LevelComplete");
    pressBack();
    EXPECT_THAT(screens().names(), ElementsAre("MainScreen", "EpisodeScreen"));
    EXPECT_THAT(shown(), ElementsAre("EpisodeScreen"));
    EXPECT_EQ(BareMap::episode, 2);
}

TEST_F(Navigation, PauseFreezesTheLevelUntilItOrItsConfirmationCloses) {
    tapButton("btn-play");
    pressBack();
    EXPECT_EQ(Time::scale, 0);
    EXPECT_EQ(textOf("LevelNo"), "Level 1");
    tapButton("btn-resume");
    EXPECT_TRUE(levelRuns());

    pressBack();
    // The confirmation takes the place of the pause window while time stays frozen. "No" leads
    // straight back into the level, not to the pause window, because levelRuns also asks for no
    // open window.
    tapButton("btn-menu");
    EXPECT_THAT(windows().names(), ElementsAre("p_QuitConfirm"));
    EXPECT_EQ(Time::scale, 0);
    EXPECT_TRUE(Object::findActive("img-heart"));
    tapButton("btn-no");
    EXPECT_TRUE(levelRuns());
    EXPECT_THAT(shown(), ElementsAre("GamePlay"));
}

TEST_F(Navigation, GivingUpReturnsToTheMapEvenPastAPopupThatArrivesMeanwhile) {
    tapButton("btn-play");
    // With infinite lives the confirmation shows no heart and giving up leaves the count at 4.
    lives().SetInfiteLife(600);
    pressBack();
    tapButton("btn-menu");
    EXPECT_FALSE(Object::findActive("img-heart"));
    // The popup follows the tap with no wait between them, so it arrives while the level is still
    // being left. It must stay open without stopping the return or leaving time frozen.
    drive("tap btn-yes\npopup p_inappFailed\nwait 3");
    EXPECT_THAT(shown(), ElementsAre("EpisodeScreen"));
    EXPECT_THAT(windows().names(), ElementsAre("p_inappFailed"));
    EXPECT_EQ(Time::scale, 1);
    EXPECT_EQ(lives().Energy(), 4);
}

TEST_F(Navigation, ATutorialHoldsOffTheBackKeyButNotAReturnFromTheBackground) {
    tapButton("btn-play");
    // The level cleared this flag when it was created, so it is set only once the level is up.
    controller().isHelpOnScreen = true;
    pressBack();
    EXPECT_TRUE(windows().empty());
    drive("pause\nresume");
    EXPECT_THAT(windows().names(), ElementsAre("p_Pause"));
}

}  // namespace
}  // namespace puffmere

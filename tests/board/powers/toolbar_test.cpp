/*
 * Checks the toolbar and the offers around it: unlocking, paying, refunding, the shop, tutorials,
 * free powers for videos and the combo power. Tests set the stock, press buttons through the
 * fixture and read the selection, the stock and the texts on screen. A power is paid for when it
 * is selected, and pressing its button again gives it back, except in a tutorial. Whether a press
 * selects, opens the shop or plays a video depends on the stock and the offers set up before it.
 */
#include "board/flow/hud.h"
#include "board/input_gate.h"
#include "board/powers/combo_power.h"
#include "board/powers/free_powers.h"
#include "board/powers/power_button.h"
#include "board/powers/power_lessons.h"
#include "board/powers/shop_roles.h"
#include "core/constants.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "platform/device.h"
#include "platform/local_device.h"
#include "powers_fixture.h"
#include "save/player_counters.h"
#include "services/adverts/ad_controller.h"
#include "services/session_manager.h"

namespace puffmere {
namespace {

using enum GameRewardType;

std::vector<GameRewardType> shownFromLeftToRight() {
    std::vector<GameRewardType> shown;
    for (const ToolbarPower& power : toolbarPowers) {
        if (powerBar().button(power.type).object().active()) shown.push_back(power.type);
    }
    // toolbarPowers says nothing about places on the screen, so the buttons in view are sorted by
    // their projected x.
    std::ranges::sort(shown, {}, [](GameRewardType power) { return screenPosition(powerBar().button(power)).x; });
    return shown;
}

TEST(Toolbar, APowerUnlocksInItsLevelAndALockedOneIgnoresPresses) {
    openLevel(boardText(calmBoard), 13);
    EXPECT_TRUE(powerBar().isUsable(Scissor));
    EXPECT_TRUE(powerBar().isUsable(Swap));
    EXPECT_EQ(textOf("btn2/disableBG/Level_bg/unlock-leveltxt"), "Level 24");

    const int bombs = stock(Wrap);
    waitForTouch();
    // The tap is handed to powers() directly and not through the button, so the refusal must come
    // from there. No shop window may open for a locked power either.
    powers().OnPowerTap(toolbarPower(Wrap).tag);
    EXPECT_FALSE(powers().selected());
    EXPECT_EQ(stock(Wrap), bombs);
    EXPECT_FALSE(gameData().game.getPowerStatus(Wrap));
    EXPECT_TRUE(windows().empty());
}

TEST(Toolbar, TheDartTakesThePlaceOfThePlusAgainstABoss) {
    buildBoard(calmBoard);
    EXPECT_EQ(shownFromLeftToRight(), (std::vector{Pluspower, Swap, Scissor, Wrap}));
    buildBoard(calmBoard, bossSettings + tag("bossHealth", "100"));
    // The dart replaces the plus in the set but not in position: the plus was leftmost, while the
    // dart stands at the right end.
    EXPECT_EQ(shownFromLeftToRight(), (std::vector{Wrap, Swap, Scissor, Dartpower}));
}

TEST(Toolbar, SelectingPaysAndPressingAgainRefunds) {
    openBoard(calmBoard);
    setStock(Pluspower, 1);
    setStock(Wrap, 2);

    pressPower(Pluspower);
    EXPECT_EQ(powers().selected(), Pluspower);
    // The only one in stock is gone as soon as the power is selected, before any target is chosen,
    // and the button stops showing a count.
    EXPECT_EQ(stock(Pluspower), 0);
    EXPECT_FALSE(powerBar().button(Pluspower).showsCount());
    EXPECT_EQ(score().specialScoreMultiplier, 2);
    EXPECT_EQ(textOf("P-powerInfo/HeaderText"), "Plus");
    EXPECT_TRUE(hasTween(pieceAt(3, 3)));

    // While one power is selected, the press on another neither switches to it nor takes from its
    // stock.
    pressPower(Wrap);
    EXPECT_EQ(powers().selected(), Pluspower);
    EXPECT_EQ(stock(Wrap), 2);

    // The wide screen shows the L- panel in place of the P- one, and the selection has to survive
    // the change.
    drive("resize 960 640\nwait 1");
    EXPECT_EQ(textOf("L-powerInfo/HeaderText"), "Plus");

    pressPower(Pluspower);
    EXPECT_FALSE(powers().selected());
    EXPECT_FALSE(controller().isPowerInUse);
    // The refund brings the count back to 1. The multiplier, the turned pieces, the dark
    // background and the info panel must all return to how they were before the selection.
    EXPECT_EQ(textOf("btn3/count"), "1");
    EXPECT_EQ(score().specialScoreMultiplier, 1);
    EXPECT_EQ(pieceAt(3, 3)->object().rotation, 0);
    EXPECT_FALSE(Object::findActive("BlackBg"));
    EXPECT_FALSE(Object::findActive("L-powerInfo"));
}

class FakePowerShop : public PowerShop {
public:
    // The popup makes its own instance from the template, so the offer is kept in a static where
    // the test can read it. The reset below keeps one test's offer from being taken for another's.
    static inline std::optional<GameRewardType> offered;
    static inline const StartsOver startsOver{[] { offered.reset(); }, Reach::Process};
    void offer(GameRewardType powerId) override { offered = powerId; }
};
// Registering the class lets the template in the test below name it as an element.
REGISTER_COMPONENT(FakePowerShop);

TEST(Toolbar, AnEmptyButtonOpensItsShop) {
    // The popup's template has to be replaced before the press that opens it.
    defineTemplate("Prefabs/Popups/PowerPurchase", R"(<Object template="Kit/Popup"><FakePowerShop/></Object>)");
    openBoard(calmBoard);
    setStock(Swap, 0);
    pressPower(Swap);
    EXPECT_EQ(FakePowerShop::offered, Swap);
    EXPECT_FALSE(powers().selected());
}

TEST(Toolbar, ATutorialPaysOnlyOnceAndItsSkipRefundsNothing) {
    openBoard(calmBoard);
    setStock(Wrap, 3);
    inputGate().DisableGameInput();
    // The first play takes the stock from 3 to 2, and the second must leave it at 2.
    for (int play = 0; play < 2; ++play) {
        powerLessons().awaitedPress = Wrap;
        powers().TriggerPower(Wrap);
        EXPECT_EQ(stock(Wrap), 2);
        pressPower(Wrap);
        EXPECT_EQ(powers().selected(), Wrap) << "the player cannot take the tutorial's selection back";
        // Passing true ends the selection. Unlike a second press on the toolbar, it does not give
        // the power back.
        powers().TriggerPower(Wrap, true);
        EXPECT_FALSE(powers().selected());
        EXPECT_EQ(stock(Wrap), 2);
    }
}

TEST(Toolbar, OnlyAnOwnedPowerShines) {
    openBoard(calmBoard);
    // Only Swap is in stock, so btn7 is the one button that may shine.
    for (const ToolbarPower& power : toolbarPowers) setStock(power.type, power.type == Swap ? 1 : 0);
    powerBar().StartHighlightingPower();
    ASSERT_TRUE(runUntil([] { return bool(Object::findActive("power_highlight")); }));
    EXPECT_TRUE(Object::findActive("btn7/power_highlight"));
    powerBar().StopHighlightingPower();
    // Here the wait is meant to run out: for ten seconds after the stop no highlight may appear.
    EXPECT_FALSE(runUntil([] { return bool(Object::findActive("power_highlight")); }, 10));
}

TEST(FreePowers, OnlyAPoorAndStuckPlayerIsOfferedThem) {
    openBoard(calmBoard);
    struct Case {
        int coins, retries, bestScore, bombs, swaps;
        bool offered;
        // A score that the level sync made up is no win of the player's.
        bool madeUp = false;
    };
    // The first player is just poor and stuck enough, with 10 coins and 3 retries. The others
    // change one thing each: 11 coins, 2 retries, a best score or a bomb in stock ends the offer,
    // while a made-up score does not.
    for (const Case& player :
         {Case{10, 3, 0, 0, 2, true}, Case{11, 3, 0, 0, 2, false}, Case{10, 2, 0, 0, 2, false},
          Case{10, 3, 900, 0, 2, false}, Case{10, 3, 900, 0, 2, true, true}, Case{10, 3, 0, 1, 2, false}}) {
        for (const ToolbarPower& power : toolbarPowers) setStock(power.type, 0);
        // Neither these nine darts nor the first player's two swaps stand in the way of the offer.
        setStock(Dartpower, 9);  // it is not on this level's toolbar
        setStock(Wrap, player.bombs);
        setStock(Swap, player.swaps);
        profile().Coins = player.coins;
        LevelData& progress = *gameData().levels.getlevelNode(testLevelNo);
        progress.LevelRetry = player.retries;
        progress.LevelScore = player.bestScore;
        progress.Substitute = player.madeUp;
        EXPECT_EQ(freePowers().CheckForWatchVideo(), player.offered)
            << player.coins << " coins, " << player.retries << " retries";
    }
}

TEST(FreePowers, AVideoGrantsItsOwnPowerAndLeavesTheOtherOffers) {
    openBoard(calmBoard);
    setStock(Wrap, 0);
    setStock(Swap, 0);
    freePowers().UpdatePowerCountWatchVideo();

    // A finished video of another placement must not pay out a power.
    AdMobController::OnAdVideoCompleted.raise(AdPlacement::Rescue);
    EXPECT_EQ(stock(Wrap), 0);

    // The press plays a video only once one is ready, so the test waits for that first.
    ASSERT_TRUE(runUntil([] { return ads().IsAdAvailable(AdPlacement::power1); }));
    pressPower(Wrap);
    runFor(10);
    EXPECT_EQ(textOf("btn2/count"), "1");
    EXPECT_FALSE(freePowers().isOffered(Wrap));
    EXPECT_TRUE(freePowers().isOffered(Swap));
    EXPECT_TRUE(freePowers().othervideowatched);
    EXPECT_FALSE(Object::findActive("FreePowerRewardGamePlay"));
}

TEST(ComboPower, TheFirstOneIsFreeButNeedsAConnection) {
    openBoard(calmBoard);
    hud().comboPower().show();
    comboPower().offer(true);

    // Without a connection the press brings up a message and leaves the combo unused, so the same
    // button still works once the connection is back.
    DevicePort::local().reachable = false;
    tapButton("ComboPower");
    EXPECT_FALSE(comboPower().combopowerused);
    tapButton("btn-ok");

    DevicePort::local().reachable = true;
    tapButton("ComboPower");
    ASSERT_TRUE(runUntil([] { return score().levelScore > 0; })) << "the bomb never went off";
    waitForPowerToEnd();
    // The combo adds 5 to the starting 25 moves, and its bomb takes none of them.
    EXPECT_EQ(moves().moveCounter, 30);
    EXPECT_EQ(sessionManager().ComboCount, 2);
    EXPECT_FALSE(hud().comboPower().activeSelf());
}

TEST(PowerUnlockPopup, ShowsItsPowerAndCloses) {
    bootGame();
    drive("popup p_PowerUnlock\nwait 2");
    EXPECT_TRUE(Object::findActive("img-Power_bomb"));
    EXPECT_FALSE(Object::findActive("img-Power_swap"));
    tapButton("btn-close_powerUnlock");
    EXPECT_TRUE(windows().empty());
}

}  // namespace
}  // namespace puffmere

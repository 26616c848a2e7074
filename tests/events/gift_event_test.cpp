/*
 * Runs the gift event from its start or restoration through winning and claiming boxes to its
 * deadline, and also covers the free gifts on the map. The event lives in three stored
 * preferences, for levels, rewards and end, which many tests write directly before having the
 * event read them again. A claimed box is stored as level 0, and an event that is over or cannot
 * be read is cleared. Where a test stands on the track is set through LastUnlockedLevel, which
 * decides which boxes count as won.
 */
#include "events/gift/gift_event.h"
#include "core/profile.h"

#include "backend/records/purchase_records.h"
#include "core/constants.h"
#include "core/date_time.h"
#include "core/level_track.h"
#include "core/lives.h"
#include "core/window_stack.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "map/episode_screen_manager.h"
#include "map/gifts/free_gift.h"
#include "map/gifts/gift_button.h"
#include "map/gifts/gift_popups.h"
#include "map/scroll/episode_scroll_manager.h"
#include "support/game.h"
#include "support/kills.h"

namespace puffmere {
namespace {

// Levels are stored counting from 0, one less than the screens show: 11 reads as "Level 12".
const StringPref storedLevels{"GiftEventLevels"};
// Semicolons part the boxes and commas the prizes within one box, in the order of the stored
// levels.
const StringPref storedRewards{"GiftEventRewards"};
const StringPref storedEnd{"GiftEventCompleteUnbiased"};

// Stores an event and lets the game read it back, as after a restart. Negative hours give one
// whose time has already run out.
void restore(std::string levels, int hoursLeft, std::string rewards = "Coin_1;Coin_10;Coin_100") {
    storedLevels.set(std::move(levels));
    storedRewards.set(std::move(rewards));
    storedEnd.set(generalDateTimeText(utcNow() + hoursLeft * secondsPerHour));
    giftEvent().InitLevelGiftEvent();
}

// Opens the winner popup as the map would, and gives the coins that it brought.
int claimDueBox() {
    // The winner popup is opened here by hand, so a box must already be due. With two boxes due, a
    // second call claims the next one.
    EXPECT_TRUE(giftEvent().doShowRewardScreen);
    const int before = profile().Coins;
    windows().open(giftPopups::winner);
    tapButton("btn-claim");
    return profile().Coins - before;
}

GiftEventOffer serverOffer() {
    // The three pairs are ranges for the boxes' levels, and their two numbers must be joined by an
    // underscore to be read.
    return {{"2_3", "8_9", "15_16"}, "Coin_1;Coin_10;Coin_100", isoDateTimeText(utcNow() + 3 * secondsPerHour), 7, 3};
}

TEST(GiftEvent, TheLocalOneRunsOnceFromItsStartToItsDeadline) {
    bootGame();
    profile().LastUnlockedLevel = 10;
    giftEvent().startLocalEvent();
    // The first two boxes are fixed for this player, while the third may fall on any of three
    // levels.
    EXPECT_THAT(storedLevels.get(), testing::MatchesRegex("11,19,2[567]"));
    windows().open(giftPopups::start);
    EXPECT_EQ(textOf("Wood/Text-level"), "Level 12");
    // A second may pass between the start and the reading of the timer.
    EXPECT_THAT(textOf("Timer/Time"), testing::AnyOf("96:00:00", "95:59:59"));
    tapButton("btn-ok");

    // Puts the boxes on the canvas without opening the map, so that the checks below can see them
    // go.
    for (const auto& box : giftEvent().lstLevelGiftDetails)
        LevelGiftButton::place(box, *controller().UICanvas).SetIdleAnimation();
    giftEvent().CheckIfGiftLevelCompleted(11);
    claimDueBox();
    EXPECT_NEAR(lives().GetInfinteEnergyEndTime(), 2 * secondsPerHour, 5);
    EXPECT_FALSE(Object::findActive("LevelGiftBox_Wood-11"));
    EXPECT_TRUE(Object::findActive("LevelGiftBox_Silver-19"));

    // Moves the clock by the event's whole length of 96 hours; the wait gives the running game
    // time to notice.
    drive(fmt::format("clock {}\nwait 2", 96 * secondsPerHour));
    EXPECT_FALSE(Object::findActive("LevelGiftBox_Silver-19"));
    ASSERT_TRUE(giftEvent().doShowCloseScreen);
    windows().open(giftPopups::over);
    EXPECT_TRUE(Object::findActive("Wood/Image-Check"));
    EXPECT_EQ(textOf("Silver/Text-level"), "Level 20");
    EXPECT_EQ(prefs::CompletedGifts.get(), 0);

    // A second start does nothing, since the local event has had its one run.
    giftEvent().startLocalEvent();
    EXPECT_EQ(storedLevels.get(), "");
}

TEST(GiftEvent, AClaimPaysOnceAndInFullWheneverTheGameIsKilled) {
    namespace fs = std::filesystem;
    drive("progress 4");
    bootGame();
    restore("3,33,40", 5, "Coin_7,InfiniteLife_1,Coin_20;Coin_1;Coin_1");
    // Puts the unclaimed event and the coins on disk first, so that each copy taken during the
    // claim has a complete state to start from.
    preferences().save();
    const int before = profile().Coins;

    DiskCopies kills;
    giftEvent().ClaimLevelGift();
    kills.stop();
    // Fewer than two copies would not show the disk at different points of the claim.
    ASSERT_GE(kills.folders().size(), 2u);

    // Starts the program on each copy. The replies follow the commands, so 1 is the state and 2
    // the stored levels. A box marked claimed must have brought its 7 + 20 coins, and an unclaimed
    // one none; either mix would mean a prize lost or paid twice.
    for (const fs::path& folder : kills.folders()) {
        const auto said = driveProgram(folder, "wait 1\nstate\npref GiftEventLevels");
        const bool claimed = said[2]["value"] == "0,33,40";
        EXPECT_EQ(said[1]["coins"], before + (claimed ? 27 : 0)) << folder.filename();
    }
}

TEST(GiftEvent, EveryWonBoxIsOfferedInTurnBeforeTheEnd) {
    bootGame();
    profile().LastUnlockedLevel = 34;
    // The event ended an hour ago with levels 25 and 33 passed and 40 not. Both won boxes are
    // offered, for 1 and then 10 coins, before the closing screen becomes due.
    restore("25,33,40", -1);
    EXPECT_EQ(claimDueBox(), 1);
    EXPECT_EQ(storedLevels.get(), "0,33,40");
    EXPECT_FALSE(giftEvent().doShowCloseScreen);
    EXPECT_EQ(claimDueBox(), 10);
    EXPECT_FALSE(giftEvent().doShowRewardScreen);
    EXPECT_TRUE(giftEvent().doShowCloseScreen);
}

TEST(GiftEvent, TwoBoxesOnOneLevelBothPay) {
    bootGame();
    profile().LastUnlockedLevel = 33;
    restore("0,33,33", 100);
    // 100 hours were stored, but the remaining time is held to the event's 96.
    EXPECT_NEAR(giftEvent().RemainingTime(), 96 * secondsPerHour, 1);
    giftEvent().CheckIfGiftLevelCompleted(33);
    // The win unlocks the next level, by which a resume of the event finds both boxes won.
    profile().LastUnlockedLevel = 34;
    EXPECT_EQ(claimDueBox(), 10);
    EXPECT_EQ(claimDueBox(), 100);
    // The last claim leaves no box open, which ends the event before its deadline.
    EXPECT_EQ(storedLevels.get(), "");
    EXPECT_EQ(giftEvent().RemainingTime(), 0);
}

// The screen's horizontal extent of an object and everything below it, from the driver's tree.
std::pair<int, int> acrossOf(const Json& node) {
    // An empty span, left above right, which any real one replaces in the min and max below. A
    // node with no rectangle anywhere returns it unchanged, and the caller's check that left is
    // less than right then fails.
    std::pair<int, int> across{INT_MAX, INT_MIN};
    // A rectangle is read as x first and width third: x 100 and width 50 span 100 to 150, and a
    // child from 90 to 110 widens that to 90 to 150.
    if (node.contains("rect")) across = {node["rect"][0], node["rect"][0].get<int>() + node["rect"][2].get<int>()};
    if (node.contains("children"))
        for (const Json& child : node["children"]) {
            const auto [from, to] = acrossOf(child);
            across = {std::min(across.first, from), std::max(across.second, to)};
        }
    return across;
}

// By a button at either side of the map, a chest's timer leaves clear the columns of event buttons that the map
// scrolls under, in portrait and in landscape.
TEST(GiftEvent, AChestsTimerStaysClearOfTheMapsSideButtons) {
    bootGame();
    drive("progress 30");
    // Levels 36 and 44 stand at the map's left side, level 40 at its right.
    restore("35,39,43", 10);
    tapButton("btn-play");
    drive("wait 6");
    // Popups that greet the player would cover the map. They are closed from the top, the name
    // window by its own skip button, and the limit of 15 keeps one that will not close from
    // hanging the test.
    for (int tries = 0; tries < 15 && !drive("state")["popups"].empty(); ++tries)
        drive(drive("state")["popups"].back() == "TournamentSetName" ? "tap btn-skip\nwait 3" : "close\nwait 3");
    for (const char* size : {"640 960", "1280 720"}) {
        drive(fmt::format("resize {}\nwait 2", size));
        // A box is named by its stored level, one less than the level to scroll to.
        for (const auto& [box, level] : {std::pair{"LevelGiftBox_Wood-35", 36}, std::pair{"LevelGiftBox_Silver-39", 40},
                                         std::pair{"LevelGiftBox_Gold-43", 44}}) {
            SCOPED_TRACE(fmt::format("{} at {}", box, size));
            EpisodeScreenManager::instance->scrollMap()->MoveEpisodeToLevel1(level);
            drive("wait 1");
            const Json tree = drive(fmt::format("tree 3 {}", box))["tree"]["children"];
            const auto timer =
                std::ranges::find_if(tree, [](const Json& node) { return node["name"] == "timerObject"; });
            ASSERT_NE(timer, tree.end()) << tree.dump();
            const auto [left, right] = acrossOf(*timer);
            ASSERT_LT(left, right) << "the timer is on the screen: " << timer->dump();
            int sideButtons = 0;
            // Kept in a variable because the loop walks a part of it; a temporary reply could be
            // gone before the loop ends.
            const Json ui = drive("ui");
            for (const Json& button : ui["buttons"]) {
                const std::string path = button["path"];
                const auto has = [&](std::string_view part) { return path.find(part) != std::string::npos; };
                // Keeps the event buttons in the side columns and passes over the lives and coins
                // displays.
                if (!has("Column/") || has("EnergyRoot") || has("btn-Coins")) continue;
                ++sideButtons;
                const int from = button["rect"][0], to = from + button["rect"][2].get<int>();
                // Two spans are apart when one ends before the other begins; touching edges are
                // allowed.
                EXPECT_TRUE(to <= left || from >= right)
                    << path << " spans " << from << " to " << to << ", the timer " << left << " to " << right;
            }
            // Without enough buttons compared, the loop above would pass while proving nothing.
            EXPECT_GT(sideButtons, 2);
            // Pictures are taken just when the variable names a folder for them.
            if (const char* folder = std::getenv("PUFFMERE_SHOTS"))
                drive(fmt::format("shot {}/chest-timer-{}-{}.png", folder, level,
                                  size[0] == '6' ? "portrait" : "landscape"));
        }
    }
}

TEST(GiftEvent, IsPickedUpAtTheStart) {
    storedLevels.set("0,33,40");
    storedRewards.set("Coin_1;Coin_10;Coin_100");
    storedEnd.set(generalDateTimeText(utcNow() + secondsPerHour));
    bootGame();
    // The event is stored before the boot, which has to find it; the box already claimed, level 0,
    // is not listed.
    EXPECT_EQ(giftEvent().lstLevelGiftDetails.size(), 2u);
    EXPECT_NEAR(giftEvent().RemainingTime(), secondsPerHour, 10);
}

// A purchase on one of the event's levels is recorded under the event while it runs.
TEST(GiftEvent, APurchaseOnOneOfItsLevelsIsRecordedUnderIt) {
    bootGame();
    endShippedEvents();
    restore("0,33,40", 1);
    profile().LastUnlockedLevel = 33;
    EXPECT_EQ(GetCurrentEventName(), "Gift");
    profile().LastUnlockedLevel = 34;
    EXPECT_EQ(GetCurrentEventName(), "Regular") << "not one of its levels";
    // Level 40 is one of the event's, so the passed deadline alone makes the purchase a regular
    // one.
    profile().LastUnlockedLevel = 40;
    drive(fmt::format("clock {}\nwait 2", 2 * secondsPerHour));
    EXPECT_EQ(GetCurrentEventName(), "Regular") << "its time is over";
}

TEST(GiftEvent, AGarbledStoredOneIsCleared) {
    // Broken in turn are the rewards, their number against three boxes, a negative amount and a
    // level that is no number. One bad part discards the whole event.
    const std::pair<const char*, const char*> cases[] = {{"25,33,40", ""},
                                                         {"25,33,40", "Coin_1;Coin_2"},
                                                         {"25,33,40", "Coin_1;Coin_-2;Coin_3"},
                                                         {"25,x,40", "Coin_1;Coin_2;Coin_3"}};
    for (const auto& [levels, rewards] : cases) {
        restore(levels, 5, rewards);
        EXPECT_EQ(storedLevels.get(), "") << levels << " " << rewards;
        EXPECT_FALSE(giftEvent().doShowRewardScreen);
    }
}

TEST(GiftEvent, AServersOfferMustSuitThePlayer) {
    const auto levelsAt = [](int level, const GiftEventOffer& offer) {
        // Ends the event left by the previous call, so that the result comes from this offer
        // alone.
        giftEvent().CallOnGiftTimerComplete();
        profile().LastUnlockedLevel = level;
        giftEvent().AssignLevelGiftEvent(offer);
        return storedLevels.get();
    };
    EXPECT_EQ(levelsAt(20, serverOffer()), "");
    EXPECT_EQ(levelsAt(21, serverOffer()), "23,31,36");
    // The third box lies at least 15 levels ahead, which is too far for a player this close to the
    // last level.
    EXPECT_EQ(levelsAt(levelWorld().TOTAL_LEVELS - 15, serverOffer()), "");

    GiftEventOffer late = serverOffer(), garbled = serverOffer();
    // One hour and 59 minutes left is too little, where the unchanged offer's 3 hours are enough.
    late.EndDate = isoDateTimeText(utcNow() + 2 * secondsPerHour - 60);
    garbled.Level_CapLimits[1] = "8";
    EXPECT_EQ(levelsAt(50, late), "");
    EXPECT_EQ(levelsAt(50, garbled), "");
}

TEST(FreeGifts, ComeOnceAtTheirLevelsAndOnlyTheFirstPays) {
    bootGame();
    Object& levelButton = Object::create("Level-4", controller().UICanvas);
    FreeCoinsGift_Box::placeOn(levelButton);
    ASSERT_TRUE(levelButton.find("FreeGiftBox"));

    const int coins = profile().Coins;
    std::vector<int> shownAt;
    for (int level = 1; level <= 40; ++level) {
        profile().LastUnlockedLevel = level;
        // Passes through the levels in order, as a player would. Opening the popup settles the
        // gift, so it is no longer due on the same level.
        if (!FreeGiftRewardPopup::isDue()) continue;
        shownAt.push_back(level);
        FreeGiftRewardPopup::open(levelButton);
        tapButton("btn-ok");
        EXPECT_FALSE(FreeGiftRewardPopup::isDue());
    }
    EXPECT_THAT(shownAt, testing::ElementsAre(4, 6, 11, 18, 30));
    // Five gifts were shown, yet the total rises by 20 coins.
    EXPECT_EQ(profile().Coins, coins + 20);
    EXPECT_FALSE(levelButton.find("FreeGiftBox"));
}

}  // namespace
}  // namespace puffmere

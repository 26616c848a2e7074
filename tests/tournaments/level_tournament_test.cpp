/*
 * Checks the level tournament from its stored text up to its popups. The first tests take the
 * plain functions that turn rows and saved texts into records and decide on repeats and late
 * joins. A fixture then boots a game at level 31 and leads the shared manager through start,
 * restore, completion, rest and repeat by moving the clock, and reads its state, the registry of
 * active tournaments, the preferences and the raised events. The order there matters:
 * CompleteTournament pays, AfterCompletion begins the rest, and a later tick starts the repeat.
 * Popups, killed games and the debug panel come last.
 */
#include "tournaments/level_tournament_manager.h"

#include "core/date_time.h"
#include "core/game_controller.h"
#include "core/game_editor.h"
#include "core/profile.h"
#include "core/screen_roles.h"
#include "core/window_stack.h"
#include "engine/core/paths.h"
#include "engine/render/text.h"
#include "engine/storage/preferences.h"
#include "engine/storage/safe_file.h"
#include "engine/ui/text_field.h"
#include "locale/locale_manager.h"
#include "platform/cloud_fixture.h"
#include "platform/embedded_cloud.h"
#include "platform/local_device.h"
#include "platform/object_store.h"
#include "platform/table_store.h"
#include "save/event_clock.h"
#include "save/game_data_manager.h"
#include "save/ip_address_manager.h"
#include "support/folders.h"
#include "support/game.h"
#include "support/kills.h"
#include "tournaments/countdowns.h"
#include "tournaments/level/event_run.h"
#include "tournaments/level/level_tournament_keys.h"
#include "tournaments/tournament_manager.h"

namespace puffmere {
namespace {

using namespace level_tournament;

// Kind, number of levels, slot, start and end, parted by colons. Each time holds two colons of its
// own, so a plain split gives nine pieces, not five. The rewards are not in this text and are
// handed to decodeDetails separately.
constexpr std::string_view exampleDetails = "Level_10:10:2_3:2021-05-01 10:00:00:2021-05-08 10:00:00";

// Encoding the decoded record must give the very same text, so a change to the format has to be
// made in both functions.
TEST(LevelTournamentRecord, TheDetailsTextReadsBackAsItWasStored) {
    const std::optional<LevelTournament> read = decodeDetails(exampleDetails, "Coin_50,InfiniteLife_2");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->tournamentType, TournamentTypes::Level_10);
    EXPECT_EQ(read->totalLevels, 10);
    EXPECT_EQ(read->levelSlot, "2_3");
    EXPECT_EQ(read->startTime, "2021-05-01 10:00:00");
    EXPECT_EQ(read->endTime, "2021-05-08 10:00:00");
    EXPECT_EQ(read->rewards, (RewardList{{GameRewardType::Coin, 50}, {GameRewardType::InfiniteLife, 2}}));
    EXPECT_EQ(encodeDetails(*read), exampleDetails);
    // Band 2, slot 3: the documents "Level-N_10-p3-s2".
    const std::optional<SlotIds> ids = parseLevelSlot(read->levelSlot);
    // The number before the underscore is read into slot and the one after it into part; swapping
    // them would name other documents.
    ASSERT_TRUE(ids);
    EXPECT_EQ(std::pair(ids->slot, ids->part), std::pair(2, 3));

    // The general date text that a repeat stores holds two colons as well.
    LevelTournament repeat = *read;
    repeat.endTime = "5/8/2021 10:00:00 AM";
    EXPECT_EQ(decodeDetails(encodeDetails(repeat), "Coin_1")->endTime, repeat.endTime);
}

// Apart from the short one, each case spoils one field of a record that would otherwise be read.
// One bad entry refuses the whole reward list, as Coin_5,Diamond_5 shows: the good coins are not
// kept alone.
TEST(LevelTournamentRecord, GarbledTextsAreRefused) {
    const struct {
        std::string_view details, rewards;
    } cases[] = {
        {"Level_10:10:2_3", "Coin_1"},                                                  // short
        {"Level_7:10:2_3:2021-05-01 10:00:00:2021-05-08 10:00:00", "Coin_1"},           // unknown kind
        {"Level_5:10:2_3:2021-05-01 10:00:00:2021-05-08 10:00:00", "Coin_1"},           // count of the other kind
        {"Level_5:5:0_3:2021-05-01 10:00:00:2021-05-08 10:00:00", "Coin_1"},            // no band
        {"Level_5:5:2-3:2021-05-01 10:00:00:2021-05-08 10:00:00", "Coin_1"},            // no slot
        {"Level_5:5:2_3:2021-15-01 10:00:00:2021-05-08 10:00:00", "Coin_1"},            // no date
        {"Level_5:5:2_3:2021-05-01 10:00:00:2021-05-08 10:00:00", ""},                  // no reward
        {"Level_5:5:2_3:2021-05-01 10:00:00:2021-05-08 10:00:00", "Coin_0"},            // takes coins away
        {"Level_5:5:2_3:2021-05-01 10:00:00:2021-05-08 10:00:00", "Coin_5,Diamond_5"},  // unknown reward
    };
    for (const auto& [details, rewards] : cases)
        EXPECT_FALSE(decodeDetails(details, rewards)) << details << " / " << rewards;
}

// A row may leave the kind open with Random. The second argument of rowType then decides: 0 gives
// Level_5 and 1 gives Level_10.
TEST(LevelTournamentRecord, ARowStartsOnlyWithAKnownKindDatesAndGoodRewards) {
    const LevelTournamentDetails good{.EventType = "Random",
                                      .StartDate = "2026-03-10 10:00:00",
                                      .EndDate = "2026-03-12 10:00:00",
                                      .Rewards = "Coin_50"};
    EXPECT_TRUE(isValidRow(good));
    EXPECT_EQ(rowType(good, 0), TournamentTypes::Level_5);
    EXPECT_EQ(rowType(good, 1), TournamentTypes::Level_10);
    const std::function<void(LevelTournamentDetails&)> spoilers[] = {
        [](LevelTournamentDetails& row) { row.EventType = "Blast"; },
        [](LevelTournamentDetails& row) { row.EndDate = "soon"; },
        [](LevelTournamentDetails& row) { row.Rewards = "Coin_-5"; },
        [](LevelTournamentDetails& row) { row.Rewards = "Coin"; },
    };
    // Each spoiler works on a fresh copy, so one wrong field must be enough for a refusal.
    for (const auto& spoil : spoilers) {
        LevelTournamentDetails bad = good;
        spoil(bad);
        EXPECT_FALSE(isValidRow(bad)) << bad.EventType << " " << bad.EndDate << " " << bad.Rewards;
    }
}

// These rules take plain numbers and no clock, so their limits can be tested to the second.
TEST(LevelTournamentRules, RepeatsNeedTimeAndStopAfterThree) {
    // The first number is the seconds left of the event, the second the repeats already made. A
    // repeat needs more than 16200 seconds, which is four and a half hours; exactly that many is
    // too few.
    EXPECT_TRUE(mayRepeat(5 * 3600, 0));
    EXPECT_TRUE(mayRepeat(16201, 2));
    EXPECT_FALSE(mayRepeat(16200, 0));
    EXPECT_FALSE(mayRepeat(5 * 3600, 3));

    // Here the numbers are the seconds left of the event and of the rest. A rest at or below zero
    // is over, and the repeat starts if more than 900 seconds of the event remain; at exactly 900
    // the tournament ends.
    EXPECT_EQ(repeatStep(3600, 0), RepeatStep::Start);
    EXPECT_EQ(repeatStep(3600, 10), RepeatStep::Wait);
    EXPECT_EQ(repeatStep(900, 0), RepeatStep::End);
    EXPECT_EQ(repeatStep(901, -5), RepeatStep::Start);

    // Two hours are just enough for a player, and a minute less is not. The flag lifts that limit,
    // but not the need for some time to be left.
    EXPECT_FALSE(hasTimeToJoin(2 * 3600 - 60, false));
    EXPECT_TRUE(hasTimeToJoin(2 * 3600 - 60, true));
    EXPECT_TRUE(hasTimeToJoin(2 * 3600, false));
    EXPECT_FALSE(hasTimeToJoin(0, true));
}

// Each pair maps its first number to its second, so 1_3 gives 3 for level 1.
TEST(LevelTournamentRules, TheRandomOrderReadsBackLevelByLevel) {
    EXPECT_EQ(parseRandomLevels("1_3 : 2_1 : 3_5 : 4_2 : 5_4"),
              (std::map<int, int>{{1, 3}, {2, 1}, {3, 5}, {4, 2}, {5, 4}}));
    // A piece that is no pair is dropped and the rest are kept, so level 2 has no entry here and a
    // lookup must allow for that.
    EXPECT_EQ(parseRandomLevels("1_3 : x : 3_5"), (std::map<int, int>{{1, 3}, {3, 5}}));
}

// The whole manager, on the test's clocks.
class LevelTournamentLife : public testing::Test {
protected:
    // Level 31 is the first at which a row starts. The user is set to Live because a Local one is
    // let in with less than two hours left, which would hide that rule. Starts and ends are noted
    // as the kind's name and true or false.
    void SetUp() override {
        bootGame();
        drive("progress 31");
        IpAddressManager::Instance().gameUserType = GameUser::Live;
        LevelTournamentManager::OnTournamentStartEvent.subscribe(&watcher, [this](TournamentTypes type, bool started) {
            events.push_back(fmt::format("{}:{}", tournamentName(type), started));
        });
    }

    // A valid row that began an hour ago. The hours may be a fraction: 1.98 gives 7128 seconds,
    // just under the two hours that a player needs.
    static LevelTournamentDetails row(double hoursLeft, std::string kind = "Level_5") {
        return {.Id = 4,
                .EventType = std::move(kind),
                .StartDate = isoDateTimeText(utcNow() - 3600),
                .EndDate = isoDateTimeText(utcNow() + static_cast<UnixTime>(hoursLeft * 3600)),
                .Rewards = "Coin_50,Bombstripe_2"};
    }

    // Moves the clock and then runs the game for a little over a second, so that the countdowns
    // notice the jump. With 0 it just lets them tick.
    static void passTime(double seconds) { drive(fmt::format("clock {}\nwait 1.1", seconds)); }

    const Tracked watcher;
    std::vector<std::string> events;
};

TEST_F(LevelTournamentLife, ARowStartsARunThatARestartRestores) {
    LevelTournamentManager& manager = levelTournament();
    // The same row is refused at level 30 and taken at 31, so the level alone makes the
    // difference.
    profile().LastUnlockedLevel = 30;
    manager.StartLevelTournament(row(10));
    EXPECT_EQ(manager.state(), LevelTournamentState::None);

    profile().LastUnlockedLevel = 31;
    manager.StartLevelTournament(row(10));
    EXPECT_EQ(manager.state(), LevelTournamentState::Running);
    EXPECT_EQ(events, (std::vector<std::string>{"Level_5:true"}));
    EXPECT_EQ(manager.CurrentTournamentDetails.levelSlot, "1_1");
    EXPECT_EQ(prefs::LevelTournamentDetails.get().substr(0, 12), "Level_5:5:1_");
    EXPECT_TRUE(TournamentManager::Instance().isActive(TournamentTypes::Level_5));
    EXPECT_NEAR(levelTournamentTimer().RemainingTime, 10 * 3600, 2);

    // What the store restores at launch.
    manager.CurrentTournamentDetails = {};
    TournamentManager::Instance().CurrentActiveTournaments.clear();
    manager.InitLevelTournament();
    EXPECT_EQ(manager.state(), LevelTournamentState::Running);
    EXPECT_EQ(manager.CurrentTournamentDetails.rewards.size(), 2U);
    EXPECT_TRUE(TournamentManager::Instance().isActive(TournamentTypes::Level_5));
}

// A start counts the player on their profile under the kind's name, and the row's players.
TEST_F(LevelTournamentLife, AStartCountsThePlayerAndTheRow) {
    // The cloud gets a folder of this test's own, so the counts start from nothing and 1 is the
    // exact number expected.
    const engine::TemporaryFolder cloud;
    const RestoredFolders restored;
    setCloudFolder(cloud.path());
    prefs::GDPRComply.set(1);
    profile().UniqueId = "player-7";
    levelTournament().StartLevelTournament(row(10));
    // Gives an empty item for a row that is not there yet, so the waits below can ask again until
    // the write has arrived.
    const auto rowOf = [](std::string table, Item key) {
        return CloudCalls(tableStore(), objectStore()).get({std::move(table), std::move(key)}).item.value_or(Item{});
    };
    ASSERT_TRUE(runUntilAnswered([&] { return rowOf("pf_level_tournament", {{"Id", 4}}).contains("TotalUsers"); }));
    EXPECT_EQ(rowOf("pf_level_tournament", {{"Id", 4}}).at("TotalUsers"), 1);
    // The key is an attribute of the item too, so a size above 1 means that something besides the
    // key has been written.
    ASSERT_TRUE(runUntilAnswered([&] { return rowOf("pf_userprofile", {{"Unique_Id", "player-7"}}).size() > 1; }));
    EXPECT_EQ(rowOf("pf_userprofile", {{"Unique_Id", "player-7"}}).at("Level_5_Tournament"), 1);
    profile().UniqueId.clear();
}

TEST_F(LevelTournamentLife, AGarbledRowOrOneWithTooLittleTimeChangesNothing) {
    LevelTournamentManager& manager = levelTournament();
    // A run of ten is held first. The bad rows differ from it in kind or rewards, so any trace of
    // them would show in the stored text, the kind or the events.
    manager.StartLevelTournament(row(10, "Level_10"));
    const std::string stored = prefs::LevelTournamentDetails.get();
    events.clear();

    LevelTournamentDetails garbled = row(10);
    garbled.Rewards = "Coin_0";
    manager.StartLevelTournament(garbled);
    garbled = row(10, "Blast");
    manager.StartLevelTournament(garbled);
    EXPECT_EQ(prefs::LevelTournamentDetails.get(), stored);
    EXPECT_EQ(manager.CurrentTournamentDetails.tournamentType, TournamentTypes::Level_10);
    EXPECT_TRUE(events.empty());

    // A player who is no tester needs two hours.
    prefs::LevelTournamentDetails.erase();
    manager.CurrentTournamentDetails = {};
    manager.StartLevelTournament(row(1.98));
    EXPECT_TRUE(manager.CurrentTournamentDetails.empty());
    IpAddressManager::Instance().gameUserType = GameUser::Local;
    manager.StartLevelTournament(row(1.98));
    EXPECT_FALSE(manager.CurrentTournamentDetails.empty());
}

// The row has 100 hours left and four days are 96. The cut is made by the restore, and the stored
// end moves with it, so that the next launch does not read the longer time again.
TEST_F(LevelTournamentLife, ARestoreNeverRunsLongerThanFourDays) {
    LevelTournamentManager& manager = levelTournament();
    manager.StartLevelTournament(row(100));
    manager.CurrentTournamentDetails = {};
    manager.InitLevelTournament();
    EXPECT_NEAR(manager.RemainingTime(), restoreCap, 2);
    EXPECT_NEAR(static_cast<double>(*parseDateTime(prefs::LevelEventCompleteUnbiased.get()) - GetCurrentTime()),
                restoreCap, 2);
}

TEST_F(LevelTournamentLife, ACompletedRunRepeatsAfterItsRestAtMostThreeTimes) {
    LevelTournamentManager& manager = levelTournament();
    TournamentManager& registry = TournamentManager::Instance();
    // Thirty hours leave ample time for the repeats, so it is their number that stops the run.
    manager.StartLevelTournament(row(30));
    const int coins = profile().Coins;

    for (int repeat = 1; repeat <= maxRepeats; ++repeat) {
        // True means that a repeat will follow. The second call finds the run already completed
        // and must not pay, so the coins grow by 50 a round: 50, 100, 150.
        EXPECT_TRUE(manager.CompleteTournament()) << repeat;
        EXPECT_FALSE(manager.CompleteTournament()) << "pays once";
        EXPECT_EQ(profile().Coins, coins + 50 * repeat);
        manager.AfterCompletion();
        EXPECT_EQ(manager.state(), LevelTournamentState::WaitingForRepeat);
        EXPECT_NEAR(levelTournamentTimer_Repeat().RemainingTime_Repeat, repeatRest, 2);

        // The repeat is started by the tick after the rest, not by a call. It counts itself in the
        // registry and plays in the same slot, so RepeatModeCount is what tells the rounds apart.
        passTime(repeatRest);
        EXPECT_EQ(manager.state(), LevelTournamentState::Running) << repeat;
        EXPECT_TRUE(registry.isRepeatMode);
        EXPECT_EQ(registry.RepeatModeCount, repeat);
        EXPECT_EQ(manager.CurrentTournamentDetails.levelSlot, "1_1");
    }
    // The fourth completion ends it.
    EXPECT_FALSE(manager.CompleteTournament());
    manager.AfterCompletion();
    EXPECT_EQ(manager.state(), LevelTournamentState::None);
    EXPECT_FALSE(registry.isLevelTournamentRunning());
    EXPECT_EQ(registry.RepeatModeCount, 0);
}

// A launch during a repeat reads the repeat's number before it restores the run, so the run plays the harder documents.
TEST_F(LevelTournamentLife, ARestartDuringARepeatPlaysTheRepeatsDocuments) {
    LevelTournamentManager& manager = levelTournament();
    TournamentManager& registry = TournamentManager::Instance();
    manager.StartLevelTournament(row(30));
    ASSERT_TRUE(manager.CompleteTournament());
    manager.AfterCompletion();
    passTime(repeatRest);
    ASSERT_EQ(registry.RepeatModeCount, 1);

    // What a new launch has before the store is read.
    registry.isRepeatMode = false;
    registry.RepeatModeCount = 0;
    registry.CurrentActiveTournaments.clear();
    manager.CurrentTournamentDetails = {};
    manager.InitLevelTournament();
    EXPECT_EQ(manager.state(), LevelTournamentState::Running);
    EXPECT_EQ(registry.RepeatModeCount, 1);
    EXPECT_TRUE(registry.isRepeatMode);
}

TEST_F(LevelTournamentLife, AVideoSkipsTheRestAndTooLittleTimeEndsTheTournament) {
    LevelTournamentManager& manager = levelTournament();
    // Five hours are more than the four and a half that a repeat needs, so the first completion
    // still leads to one.
    manager.StartLevelTournament(row(5));
    ASSERT_TRUE(manager.CompleteTournament());
    manager.AfterCompletion();
    // No clock is moved after the video, so the start cannot come from the rest running out. The
    // preference is back at 0 afterwards, so one video skips one rest.
    manager.UnlockRepeatByVideo();
    passTime(0);
    EXPECT_EQ(manager.state(), LevelTournamentState::Running);
    EXPECT_EQ(prefs::LevelTournament_repeat_watchVideo.get(), 0);

    // With 4 h left a completion ends the tournament instead.
    passTime(3600);
    EXPECT_FALSE(manager.CompleteTournament());
    EXPECT_EQ(manager.state(), LevelTournamentState::None);
}

TEST_F(LevelTournamentLife, ARepeatThatCannotBeginEndsTheTournamentAndSaysSo) {
    LevelTournamentManager& manager = levelTournament();
    // 4.6 hours are 16560 seconds, just above the 16200 that a repeat needs when the run is
    // completed.
    manager.StartLevelTournament(row(4.6));
    ASSERT_TRUE(manager.CompleteTournament());
    manager.AfterCompletion();
    events.clear();

    // A restart finds the rest over and little of the event left.
    passTime(4.6 * 3600 - 600);
    EXPECT_EQ(manager.state(), LevelTournamentState::None);
    EXPECT_EQ(events, (std::vector<std::string>{"Level_5:false"}));
    EXPECT_FALSE(TournamentManager::Instance().isLevelTournamentRunning());
    EXPECT_FALSE(prefs::LevelTournamentDetails_Repeat.exists());
    EXPECT_FALSE(manager.CompleteTournament());
}

TEST_F(LevelTournamentLife, TheCountdownFollowsTheClocksAndClosesAtTheEnd) {
    LevelTournamentManager& manager = levelTournament();
    manager.StartLevelTournament(row(3));
    std::string shown;
    LevelTournamentManager::OnLevelTournamentTimerUpdateEvent.subscribe(&watcher,
                                                                        [&](const std::string& text) { shown = text; });
    // Five seconds paused and about one after it take six from 03:00:00, so the time in the pause
    // counts too.
    drive("pause\nwait 5\nresume\nwait 1.1");
    EXPECT_EQ(shown, "02:59:54");
    // The jump goes past the end, and both the text and RemainingTime stop at zero instead of
    // going below it. The end is announced as the last event.
    passTime(3 * 3600);
    EXPECT_EQ(shown, "00:00:00");
    EXPECT_EQ(levelTournamentTimer().RemainingTime, 0);
    EXPECT_EQ(events.back(), "Level_5:false");
}

TEST_F(LevelTournamentLife, AnAbandonedLevelOfARunOfFiveCostsTheRun) {
    LevelTournamentManager& manager = levelTournament();
    manager.StartLevelTournament(row(10));
    manager.StartTournamentLevels();
    gameData().eventLevels.CreateNode(1, 1, true);
    gameData().eventLevels.CreateNode(2, 1, true);
    manager.SetLevelStatus(2, true);
    // Level 3 is left with the status false, and the next StartTournamentLevels takes that as
    // abandoned: the records of the run of five are cut to one at most.
    manager.SetLevelStatus(3, false);
    TournamentManager::Instance().IsTournamentLevelRunning = false;
    manager.StartTournamentLevels();
    EXPECT_TRUE(gameData().eventLevels.LevelDetails("Level_5").size() <= 1);

    // The counterpart: with the status true for level 3 the same call wipes nothing, and the
    // record added for level 2 stays.
    manager.SetLevelStatus(3, true);
    gameData().eventLevels.CreateNode(2, 1, true);
    manager.StartTournamentLevels();
    EXPECT_EQ(gameData().eventLevels.LevelDetails("Level_5").size(), 2U);
}

}  // namespace
}  // namespace puffmere

namespace puffmere {
namespace {

// The completion grants as it opens; its coins count up on its own counter as they land, and the life lands last.
TEST_F(LevelTournamentLife, TheCompletionFliesItsCoinsAndItsLifeHome) {
    // Five kinds of reward, with the life last. The coins are 25, more than the ten that fly, so
    // the counting by landed coins can be told from the final sum.
    LevelTournamentDetails won = row(30);
    won.Rewards = "Coin_25,Bombstripe_2,Swap_1,Dartboost_1,InfiniteLife_2";
    levelTournament().StartLevelTournament(won);
    drive("close");
    const int coins = profile().Coins;
    windows().open("Prefabs/Popups/LevelTournament_5_Complete");
    runFrames(2);
    EXPECT_EQ(profile().Coins, coins + 25) << "granted as it opens";
    EXPECT_FLOAT_EQ(Object::findActive("background/Rewards")->scale.x, 0.78f) << "five rewards";
    EXPECT_EQ(textOf("Rewards/InfiniteLife/Amount"), "2 hrs");
    // The profile already has the 25 coins, while the counter still shows the old number. Only the
    // display waits for the flight, so closing the popup early cannot cost the player anything.
    EXPECT_EQ(textOf("btn-Coins/Amount"), std::to_string(coins));
    EXPECT_TRUE(isShown("EnergyRoot/NormalEnergy")) << "the lives count turns infinite when the heart lands";
    EXPECT_FALSE(isShown("EnergyRoot/img-heart/infinteEnergyIcon"));
    runFor(1.6f);
    // The five stand side by side across the middle of their row, the life last.
    const Object& row = *Object::findActive("background/Rewards");
    ASSERT_EQ(row.childCount(), 5);
    for (int item = 1; item < row.childCount(); ++item)
        EXPECT_LT(row.child(item - 1).worldRect().max.x, row.child(item).worldRect().min.x);
    // The row is centred when its left and right edges add up to twice its middle.
    EXPECT_NEAR(row.child(0).worldRect().min.x + row.child(4).worldRect().max.x, 2 * row.worldRect().centre().x, 0.01f);
    EXPECT_EQ(row.child(4).name, "InfiniteLife");
    EXPECT_FLOAT_EQ(row.child(0).scale.x, 1) << "the shrunk row keeps its width on the screen, where five fit whole";
    // Partway through the flight the counter has risen by one for each coin that has landed, so by
    // 10 at most. Once all are home it shows the full 25.
    const int shown = std::stoi(textOf("btn-Coins/Amount"));
    EXPECT_GT(shown, coins);
    EXPECT_LE(shown, coins + 10) << "one a coin, for ten coins";
    EXPECT_TRUE(isShown("EnergyRoot/NormalEnergy")) << "the heart is still on its way";
    runFor(2);
    EXPECT_EQ(textOf("btn-Coins/Amount"), std::to_string(coins + 25));
    EXPECT_TRUE(isShown("EnergyRoot/img-heart/infinteEnergyIcon"));
    EXPECT_FALSE(isShown("EnergyRoot/NormalEnergy"));
}

// The levels of a run of five that a saved event-levels document holds as won.
int wonRecords(const Json& document) {
    // A record belongs to the run by its Category alone; one without that attribute reads as empty
    // and is not counted.
    return static_cast<int>(std::ranges::count_if(document["children"], [](const Json& record) {
        return record["attributes"].value("Category", "") == "Level_5";
    }));
}

// Wherever the completion's writes are cut off, the run is either paid and gone, or still held with its levels won
// and nothing paid, to be completed again.
TEST_F(LevelTournamentLife, ACompletionPaysOnceWhereverTheGameIsKilled) {
    namespace fs = std::filesystem;
    levelTournament().StartLevelTournament(row(30));
    drive("close");
    // Gives the run its five won levels and has them written out before the copying begins.
    // Without the wait an early copy could lack them, and the check on held runs would fail for no
    // fault of the completion.
    for (int level = 1; level <= 5; ++level) gameData().eventLevels.Insert_EventLevel_Data(level, 5000, 1, "Level_5");
    engine::preferences().save();
    engine::finishWrites();
    const int coins = profile().Coins;

    DiskCopies kills;
    windows().open("Prefabs/Popups/LevelTournament_5_Complete");
    runFrames(3);
    // The writes must be finished before the copying stops, or the last states of the folder would
    // be missing from the copies.
    engine::finishWrites();
    kills.stop();
    ASSERT_EQ(profile().Coins, coins + 50);
    ASSERT_GE(kills.folders().size(), 2u);

    for (const fs::path& folder : kills.folders()) {
        SCOPED_TRACE(folder.filename().string());
        // Starts the game anew on each copy and asks three things, so three answers must come
        // back. It is given the present time, so that the tournament is still running there.
        const std::vector<Json> said = driveProgram(folder, "saved EventLevels.dat\nstate\npref LevelTournamentDetails",
                                                    fmt::format("--now {}", utcNow()));
        ASSERT_EQ(said.size(), 3u);
        // A stored details text means that the run is still held. Then the coins must be the old
        // number and all five records must be there; without it the 50 coins must have been paid.
        // Paid and held at once would pay twice.
        const bool held = said[2]["value"].is_string() && !said[2]["value"].get<std::string>().empty();
        EXPECT_EQ(said[1]["coins"], coins + (held ? 0 : 50));
        if (held) EXPECT_EQ(wonRecords(said[0]["document"]), 5) << "the levels won are kept: " << said[0]["text"];
    }
}

// Without a connection the share says so under its own title, and the popup stays.
TEST_F(LevelTournamentLife, AShareWithoutAConnectionShowsTheErrorMessage) {
    levelTournament().StartLevelTournament(row(30));
    drive("close");
    windows().open("Prefabs/Popups/LevelTournament_5_Complete");
    drive("wait 3");
    // The connection is cut just for the tap and is back before the first assertion, which could
    // leave the test early and keep later ones offline.
    DevicePort::local().reachable = false;
    tapButton("Bottom-Panel/btn-share");
    drive("wait 1");
    DevicePort::local().reachable = true;
    const Ref<Object> message = windows().PeekWindow();
    ASSERT_EQ(message->name, "p_CommonPopup");
    EXPECT_EQ(message->findDeep("txt-Title")->get<Text>().text(), GetLocaleString("txt_error"));
    EXPECT_EQ(message->findDeep("txt-main-msg")->get<Text>().text(), GetLocaleString("common_msg_1"));
    // The message lies on top, so the completion is looked for among all open windows, not as the
    // uppermost one.
    EXPECT_THAT(windows().names(), testing::Contains("LevelTournament_5_Complete"));
}

// The rematch shrinks a long row less than the status popups do: seven rewards to 0.7 where they would take 0.6.
TEST_F(LevelTournamentLife, TheRematchShowsTheRewardsOfTheNextRound) {
    LevelTournamentDetails won = row(30);
    won.Rewards = "Coin_25,Bombstripe_2,Swap_1,Dartboost_1,Movesplus_1,Plusbomb_1,InfiniteLife_2";
    levelTournament().StartLevelTournament(won);
    // The scale goes by the number of rewards, so all seven must have been read before it means
    // anything.
    ASSERT_EQ(levelTournament().CurrentTournamentDetails.rewards.size(), 7U);
    drive("close");
    windows().open("Prefabs/Popups/LevelTournament_5_Rewards");
    runFrames(2);
    EXPECT_FLOAT_EQ(Object::findActive("background/Rewards")->scale.x, 0.6f);
    drive("close");
    windows().open("Prefabs/Popups/LevelTournament_5_Rematch");
    runFrames(2);
    EXPECT_FLOAT_EQ(Object::findActive("background/Rewards")->scale.x, 0.7f);
}

// The booster screen of the newest event level marks it as not yet tried with boosters, once.
TEST(LevelTournamentBoostScreen, RemembersTheNewestEventLevelOnce) {
    const StringPref stored{"BoostDetailsForLevel"};
    // The text is a level and a mark, parted by a semicolon. Opening the newest level, 4, turns
    // 12;1 or an empty text into 4;0, but leaves 4;1 alone, so a mark once set survives a second
    // opening. Opening level 2 changes nothing, as it is not the newest.
    const struct {
        const char* before;
        int opened;
        const char* after;
    } cases[] = {{"4;0", 4, "4;0"}, {"4;1", 4, "4;1"}, {"12;1", 4, "4;0"}, {"", 4, "4;0"}, {"12;1", 2, "12;1"}};
    profile().Event_LastUnlokedLevel = 4;
    for (const auto& [before, opened, after] : cases) {
        stored.set(before);
        event_run::boostScreenOpened(opened);
        EXPECT_EQ(stored.get(), after) << before << " opening " << opened;
    }
}

// The number must be whole, at least 1 and at most the given limit, which itself is allowed. Other
// texts give no value; 1.5 is not rounded.
TEST(LevelTournamentDebugPanel, OnlyANumberWithinTheTableIsApplied) {
    using level_tournament::debugOverride;
    EXPECT_EQ(debugOverride("3", 3), 3);
    for (const std::string_view refused : {"0", "-2", "4", "", "two", "1.5"})
        EXPECT_FALSE(debugOverride(refused, 3)) << refused;

    bootGame();
    drive("progress 40\ntournament level 5");
    // What a creator build shows on the run's map.
    const Ref<Object> panel = controller().map->object().findDeep("LevelEventDebug");
    ASSERT_TRUE(panel);
    GameEditor::withCreator = true;
    panel->setActive(true);
    ASSERT_TRUE(isShown("LevelEventDebug/SlotPart_isActive"));
    // Fills in both fields, presses the button and gives back the panel's answer, so each try
    // shows the text together with what it did to the manager.
    const auto enter = [](std::string slot, std::string part) {
        Object::findActive("Txt_Slot")->get<TextField>().setValue(std::move(slot));
        Object::findActive("Txt_Part")->get<TextField>().setValue(std::move(part));
        tapButton("LevelEventDebug/SlotPart_isActive/btn-ok");
        return textOf("txtvalidtext");
    };
    // The slot is out of range and the part is not. The input is refused with a message, and the
    // slot in use stays 1.
    EXPECT_EQ(enter("-1", "2"), "ENTER A VALID VALUE ");
    EXPECT_EQ(levelTournament().currentSlotId, 1);
    EXPECT_EQ(enter("3", "2"), "YOUR VALUE IS SET");
    EXPECT_EQ(levelTournament().currentSlotId, 3);
    EXPECT_EQ(levelTournament().currentPartId, 2);
}

// The test above finds the panel on the map and switches it on by hand, so this one asks whether
// it is shown, not whether it exists.
TEST(LevelTournamentDebugPanel, IsNotThereOutsideCreatorBuilds) {
    bootGame();
    drive("progress 40\ntournament level 10");
    EXPECT_FALSE(isShown("LevelEventDebug"));
}

}  // namespace
}  // namespace puffmere

/*
 * Checks what the game keeps about its player: rewards, logged purchases, day and session
 * counters, the name and the ends of timed events. The tests act on shared objects such as
 * gameData(), profile() and the local device and push ports, and read the results from these or
 * from preferences. Where a value has to outlive the run, relaunch() comes between writing and
 * reading. The time zone and the social side are put back by the tests that change them.
 */
#include "core/lives.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/social_side.h"
#include "core/wallet.h"
#include "platform/local_device.h"
#include "platform/local_push_client.h"
#include "save/event_clock.h"
#include "save/ip_address_manager.h"
#include "save/player_counters.h"
#include "save/saved_files.h"
#include "services/messaging.h"
#include "services/session_manager.h"

namespace puffmere {
namespace {

using namespace PlayerCounters;

TEST(FreeRewards, EachKindReachesItsStockAndTheLevelsStatistics) {
    GameDataManager& data = gameData();
    int announced = 0;
    wallet().OnCurrencyUpdated.subscribe(forever(), [&](int) { ++announced; });
    data.UpdateCollectedRewards(GameRewardType::Coin, 20);
    data.UpdateCollectedRewards(GameRewardType::Swap, 3);
    data.UpdateCollectedRewards(GameRewardType{14}, 1);
    data.UpdateCollectedRewards(GameRewardType::InfiniteLife, 2, true);
    data.UpdateCollectedRewards(GameRewardType::InfiniteLife, 2);
    // Both grants count: 3600 and 7200 add up to 10800, so a later grant extends the time instead
    // of replacing it.
    EXPECT_EQ(lives().GetInfinteEnergyEndTime(), 3600 + 7200);
    EXPECT_EQ(announced, 1);

    const GameDataManager& saved = relaunch();
    EXPECT_EQ(profile().Coins, 35);
    EXPECT_EQ(prefs::FreeCoinStatus.get(), 35);
    EXPECT_EQ(saved.game.getPowerCount(GameRewardType::Swap), 6);
    EXPECT_FALSE(saved.game.getPowerStatus(GameRewardType::Swap));
    EXPECT_EQ(saved.levels.GetLevelData(1)->FreeCoins, 20);
    // Powers are counted together whatever their kind: 3 of Swap and 1 of kind 14 make 4, while
    // the infinite lives add nothing.
    EXPECT_EQ(saved.levels.GetLevelData(1)->FreePowers, 4);
}

TEST(PurchaseLog, ThePayingTypeFollowsTheNumberAndKindOfPurchases) {
    const std::pair<std::vector<std::string>, PayingType> cases[] = {
        {{}, PayingType::Normal},
        {{"coin1", "coin1"}, PayingType::BabyFish},
        {{"coin3"}, PayingType::Whale},
        {{"coin1", "coin2", "extratime"}, PayingType::Frequent},
        {{"coin1", "coin1", "payingsalecoins5"}, PayingType::Both},
    };
    PurchaseLog& log = gameData().purchases;
    for (const auto& [products, expected] : cases) {
        log.Delete_Purchase_Data();
        for (const std::string& name : products) {
            log.CreatePurchaseDetailsNode("com.wendlow.puffmere." + name, name == "coin3" ? "9.99" : "free", 0,
                                          reasonStorePurchase);
        }
        EXPECT_EQ(payingTypeName(log.PayingUserType), payingTypeName(expected));
    }
    // The 9.99 was paid in the third case, and the log has been emptied twice since: the highest
    // price outlives Delete_Purchase_Data().
    EXPECT_EQ(log.HighestInApp, 9.99f);
    // coin1 was logged with the price "free", which is not a number and reads as 0; a product
    // without a record gives 0.99 instead.
    EXPECT_EQ(log.GetInappPrise("com.wendlow.puffmere.coin1"), 0);
    EXPECT_EQ(log.GetInappPrise("never bought"), 0.99f);

    relaunch();
    runFor(3.2f);
    EXPECT_EQ(gameData().purchases.PayingUserType, PayingType::Both);
}

// What the device logs of a purchase is what it reads back at the next launch, field by field: the one-time upload
// and the paying record are made from that file.
TEST(PurchaseLog, EveryFieldOfALoggedPurchaseComesBackAfterARelaunch) {
    GameDataManager& data = gameData();
    profile().LastUnlockedLevel = 31;
    data.levels.CreateNode(31)->LevelRetry = 6;
    data.purchases.CreatePurchaseNodeFromAWS("OrderFromAWS", "0.99", 120, reasonCloudCoins);
    // Bought while signed in; the tests that follow in this process find the social side as it was.
    const SocialSide before = socialSide();
    socialSide().isUserLoggedIn = [] { return true; };
    data.purchases.CreatePurchaseDetailsNode("com.wendlow.puffmere.coin2", "4.99", 640, reasonStorePurchase);
    socialSide() = before;
    const auto fields = [](const PurchaseDetails& p) {
        return std::tuple(p.Id, p.Sku, p.Price, p.Purchase_Date, p.LevelNumber, p.Balance, p.Reason, p.FbLogin,
                          p.CurrentEpisode, p.LevelRetry);
    };
    const PurchaseDetails logged = data.purchases.all().back();
    // The date is compared with itself here, which leaves it to the check for emptiness below. The
    // Id is 2 because the cloud coins were logged first.
    ASSERT_EQ(fields(logged), std::tuple(2, std::string("com.wendlow.puffmere.coin2"), std::string("4.99"),
                                         logged.Purchase_Date, 31, 640, reasonStorePurchase, true, 3, 6));
    EXPECT_FALSE(logged.Purchase_Date.empty());

    const std::vector<PurchaseDetails> read = relaunch().purchases.all();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(fields(read.back()), fields(logged));
    EXPECT_EQ(read.front().Reason, reasonCloudCoins);
}

TEST(PurchaseLog, APayingPlayerFollowsOneTopicAtATime) {
    messaging().OnFirebaseInitialized();
    std::set<std::string>& topics = PushPort::local().topics;
    topics = {"Non_Paying"};
    // The counts have to rise from row to row, because the loop adds purchases to one log and
    // never removes any. 6 and 7 lie on either side of one boundary, 49 and 50 of another.
    const std::pair<int, const char*> tiers[] = {
        {2, "One_InApp"}, {6, "Three_InApp"}, {7, "Seven_Plus_InApp"}, {49, "Fifteen_Plus_InApp"}, {50, "Whale_InApp"}};
    PurchaseLog& log = gameData().purchases;
    for (const auto& [count, topic] : tiers) {
        while (log.GetTotalPurchase() < count) log.CreatePurchaseDetailsNode("sku", "1", 0, reasonStorePurchase);
        EXPECT_THAT(topics, testing::ElementsAre(topic)) << count;
    }
}

// The zone is the process's, so it goes back for the tests that follow.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        // Read before setenv() replaces it, and copied, since the text that getenv() points to may
        // not outlive that call.
        if (const char* before = std::getenv("TZ")) before_ = before;
        setenv("TZ", zone, 1);
        tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;
    ~TimeZone() {
        if (before_)
            setenv("TZ", before_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set, which is not the same as set to an empty text; the destructor
    // then unsets it.
    std::optional<std::string> before_;
};

TEST(PlayerCounters, TheDayNumberIgnoresTheTimeZoneAndIsAtLeastOne) {
    // In a POSIX zone text a plus sign means west of Greenwich, so local time is 8 hours behind
    // UTC.
    const TimeZone west("WEST+8");
    gameData();
    // Hours from testEpoch and the day expected: 25 hours hold one whole day, which gives day 2,
    // and a clock set back by 100 hours still gives 1.
    const std::pair<int, int> days[] = {{0, 1}, {1, 1}, {23, 1}, {25, 2}, {-100, 1}};
    for (const auto& [hours, day] : days) {
        Time::setWall(testEpoch + hours * secondsPerHour);
        EXPECT_EQ(GetPlayingDay(), day) << hours;
    }
    prefs::FirstDayTimeStamp.set("garbled");
    EXPECT_EQ(GetPlayingDay(), 1);

    Time::setWall(testEpoch);
    EXPECT_EQ(GetLevelStartDate(), "2026-03-10 04:00:00");
}

TEST(PlayerCounters, ALevelsCountersRunUntilItsFirstWin) {
    SessionManager::Instance().SessionCount = 3;
    SetLevelStartSession();
    UpdateMaxSessionCount(2);
    UpdateShopOpenCount();
    gameData().purchases.CreatePurchaseNodeFromAWS("OrderFromAWS", "0.99", 0, reasonCloudCoins);
    UpdateShopOpenCount();
    UpdateLevelRemainingObjective(40, "A");
    UpdateLevelRemainingObjective(40, "B");
    // The second opening came after a purchase and counts only in the total, which is 2 below.
    EXPECT_EQ(GetLevelShopOpenCount(), 1);

    SessionManager::Instance().SessionCount = 7;
    SetLevelEndSession();
    // From session 3 to session 7 is a difference of 4, which is more than the 2 noted before and
    // replaces it.
    EXPECT_EQ(GetMaxSessionCount(), 4);
    EXPECT_EQ(GetLevelShopOpenCount() + GetLevelPurchaseCount(), 0);
    EXPECT_EQ(GetShopOpenCount(), 2);
    EXPECT_EQ(GetLevelRemainigObjective(40), "A;B");
}

TEST(PlayerCounters, YouIsShownForANamelessPlayerButNeverStored) {
    SetUserName("Guest User");
    EXPECT_EQ(GetUserName(true, true), "You");
    SetUserName("Mira");
    SetUserName("You");
    EXPECT_EQ(GetUserName(true, true), "Mira");
}

TEST(EventClock, EventsIgnoreATamperedClock) {
    Time::setWall(testEpoch + secondsPerDay);
    DevicePort::local().clockTampering = secondsPerDay;
    EXPECT_EQ(GetCurrentTime(), testEpoch);

    const StringPref end{"End"};
    // A preference not set yet gives the present time, one that cannot be read gives earliestTime,
    // and a readable one decides over the date passed in.
    EXPECT_EQ(GetEventCompletionTime("1/1/2030", end), utcNow());
    end.set(generalDateTimeText(testEpoch + 60));
    EXPECT_EQ(GetEventCompletionTime("1/1/2030", end), testEpoch + 60);
    end.set("soon");
    EXPECT_EQ(GetEventCompletionTime("1/1/2030", end), earliestTime);
}

TEST(EventClock, ARestoredEndIsCutBackToTheLongestOnlyOnTheDevicesClock) {
    const StringPref end{"End"};
    const std::string farEnd = generalDateTimeText(GetCurrentTime() + 10 * secondsPerDay);
    end.set(farEnd);
    const RestoredEnd cut = restoredEnd(farEnd, end);
    EXPECT_EQ(cut.secondsLeft, restoreCap);
    EXPECT_EQ(cut.end, GetCurrentTime() + restoreCap);
    EXPECT_EQ(parseDateTime(end.get()), cut.end);

    // By the server's clock the end stands as it is.
    IpAddressManager::Instance().isLocalTimeUsed = false;
    // The call above wrote the cut end into the preference, so the far end has to be put back
    // first.
    end.set(farEnd);
    EXPECT_EQ(restoredEnd(farEnd, end).secondsLeft, 10 * secondsPerDay);
    EXPECT_EQ(end.get(), farEnd);
}

}  // namespace
}  // namespace puffmere
